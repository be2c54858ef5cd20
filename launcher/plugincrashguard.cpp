/*
 * Keeps the set-aside list and the main-window library in a JSON state file, and reads the
 * previous run's crash record in load(). load() must run before setAsideReason(), lastCrash() or
 * mainWindowCrashed() give meaningful answers. run() brackets each plug-in step with
 * CrashHandler's begin and end calls, so a crash names that step and library. Every change to the
 * list or to the main-window library goes through save(), which rewrites the whole file.
 */
#include "plugincrashguard.h"

#include "hubcore.h"
#include "launcherlogging.h"
#include "platform.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

namespace {

const QString kSetAside = QStringLiteral("setAside");
const QString kMainWindowLibrary = QStringLiteral("mainWindowLibrary");
const QString kStep = QStringLiteral("step");
const QString kReport = QStringLiteral("report");
const QString kTold = QStringLiteral("told");
const QString kSize = QStringLiteral("size");
const QString kModified = QStringLiteral("modified");

} // namespace

PluginCrashGuard::PluginCrashGuard()
    : m_stateFile(Hubcore::instance()->dataFolderPath() + QStringLiteral("/plugins.json"))
    , m_recordFile(Hubcore::instance()->dataFolderPath() + QStringLiteral("/plugins.crash"))
{
}

void PluginCrashGuard::load()
{
    // Creates the data folder so that later save() calls can write the file.
    QDir().mkpath(QFileInfo(m_stateFile).absolutePath());
    QString error;
    const QByteArray content = Platform::readPlainFile(m_stateFile, 1024 * 1024, &error);
    // When nothing is read, the guard starts with no set-aside libraries; an unparsable file is
    // likewise ignored and is only replaced at the next save().
    if (!content.isEmpty()) {
        QJsonParseError parsed;
        const QJsonObject state = QJsonDocument::fromJson(content, &parsed).object();
        if (parsed.error == QJsonParseError::NoError) {
            m_setAside = state.value(kSetAside).toObject();
            m_mainWindowLibrary = state.value(kMainWindowLibrary).toString();
            forgetRemovedLibraries();
        } else {
            qCWarning(lcPluginManager) << "[PluginManager] plug-in state unreadable, started afresh:" << m_stateFile;
        }
    }

    m_lastCrash = CrashHandler::takeRecord(m_recordFile);
    if (m_lastCrash.library.isEmpty())
        return;  // no crash, or none in a plug-in's step
    // Compared with the main-window library remembered by an earlier start, which is never set
    // aside.
    if (m_lastCrash.library == m_mainWindowLibrary) {
        qCWarning(lcPluginManager) << "[PluginManager] the last run crashed during" << m_lastCrash.step << "of the main window"
                                   << m_lastCrash.library << "- tried again";
        return;
    }
    // The file's current size and time are what setAsideReason() later compares against, so any
    // later replacement of the file lifts the set-aside.
    QJsonObject entry = fileIdentity(m_lastCrash.library);
    entry.insert(kStep, m_lastCrash.step);
    entry.insert(kReport, m_lastCrash.report);
    // Starts as not told, so untold() lists it until a notice has been shown.
    entry.insert(kTold, false);
    m_setAside.insert(m_lastCrash.library, entry);
    qCWarning(lcPluginManager) << "[PluginManager] the last run crashed during" << m_lastCrash.step << "of"
                               << m_lastCrash.library << "- set aside until it changes";
    save();
}

void PluginCrashGuard::forgetRemovedLibraries()
{
    // Takes a copy of the keys, so removing entries does not disturb the loop.
    const QStringList libraries = m_setAside.keys();
    bool removed = false;
    for (const QString& library : libraries) {
        if (!QFileInfo::exists(library)) {
            m_setAside.remove(library);
            removed = true;
        }
    }
    if (removed)
        save();
}

QString PluginCrashGuard::setAsideReason(const QString& path)
{
    if (!m_setAside.contains(path))
        return {};
    const QJsonObject entry = m_setAside.value(path).toObject();
    const QJsonObject now = fileIdentity(path);
    // For example, a library set aside at 204800 bytes that an update makes 210944 bytes, or whose
    // time alone changes, loses its entry and gets an empty answer, so it is loaded.
    if (entry.value(kSize) != now.value(kSize) || entry.value(kModified) != now.value(kModified)) {
        qCInfo(lcPluginManager) << "[PluginManager]" << path << "has changed since it was set aside: tried again";
        m_setAside.remove(path);
        save();
        return {};
    }
    // For example, step "init" with an empty report gives "crashed the launcher during init".
    QString reason = QStringLiteral("crashed the launcher during %1").arg(entry.value(kStep).toString());
    const QString report = entry.value(kReport).toString();
    if (!report.isEmpty())
        reason += QStringLiteral(" (crash report %1)").arg(report);
    return reason;
}

qint64 PluginCrashGuard::run(const QString& path, const char* step, const std::function<void()>& code)
{
    QElapsedTimer clock;
    clock.start();
    // If code crashes, endStep() is never reached, and the crash record names this step and path.
    CrashHandler::beginStep(step, path);
    code();
    CrashHandler::endStep();
    return clock.elapsed();
}

void PluginCrashGuard::setMainWindowLibrary(const QString& path)
{
    if (path == m_mainWindowLibrary)
        return;
    m_mainWindowLibrary = path;
    save();
}

bool PluginCrashGuard::mainWindowCrashed() const
{
    // False when the last run did not crash in a plug-in step, because the recorded library is
    // then empty, even if no main-window library is known either.
    return !m_lastCrash.library.isEmpty() && m_lastCrash.library == m_mainWindowLibrary;
}

QStringList PluginCrashGuard::untold() const
{
    QStringList libraries;
    for (auto it = m_setAside.begin(); it != m_setAside.end(); ++it) {
        if (!it.value().toObject().value(kTold).toBool())
            libraries.append(it.key());
    }
    return libraries;
}

void PluginCrashGuard::setTold(const QStringList& libraries)
{
    for (const QString& library : libraries) {
        QJsonObject entry = m_setAside.value(library).toObject();
        entry.insert(kTold, true);
        m_setAside.insert(library, entry);
    }
    if (!libraries.isEmpty())
        save();
}

QJsonObject PluginCrashGuard::fileIdentity(const QString& path)
{
    const QFileInfo info(path);
    // Size is stored as a double because JSON numbers are doubles; time is in UTC with
    // milliseconds, so a time-zone change does not count as a change.
    return {{kSize, double(info.size())}, {kModified, info.lastModified().toUTC().toString(Qt::ISODateWithMs)}};
}

void PluginCrashGuard::save() const
{
    // Replaced whole, so a crash while writing leaves the previous state. Written only when
    // something changed: after a crash, a notice or a new main-window library.
    QSaveFile file(m_stateFile);
    const QJsonObject state{{kSetAside, m_setAside}, {kMainWindowLibrary, m_mainWindowLibrary}};
    // If open or write fails, commit() is never reached, and QSaveFile discards its temporary
    // file, leaving the old state in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(state).toJson(QJsonDocument::Compact)) < 0
        || !file.commit())
        qCWarning(lcPluginManager) << "[PluginManager] cannot write the plug-in state" << m_stateFile;
}
