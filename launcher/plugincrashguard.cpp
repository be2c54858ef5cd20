#include "plugincrashguard.h"

#include "hubcore.h"
#include "launcherlogging.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

namespace {

const QString kUnderWay = QStringLiteral("underWay");
const QString kSetAside = QStringLiteral("setAside");
const QString kLibrary = QStringLiteral("library");
const QString kStep = QStringLiteral("step");
const QString kTold = QStringLiteral("told");

} // namespace

PluginCrashGuard::PluginCrashGuard()
    : m_stateFile(Hubcore::instance()->dataFolderPath() + QStringLiteral("/plugins.json"))
{
}

void PluginCrashGuard::load()
{
    QFile file(m_stateFile);
    if (!QFileInfo(m_stateFile).isFile() || !file.open(QIODevice::ReadOnly))
        return;  // none yet, or not ours to read
    QJsonParseError error;
    const QJsonObject state = QJsonDocument::fromJson(file.read(1024 * 1024), &error).object();
    if (error.error != QJsonParseError::NoError) {
        qCWarning(lcPluginManager) << "[PluginManager] plug-in state unreadable, started afresh:" << m_stateFile;
        return;
    }
    m_setAside = state.value(kSetAside).toObject();
    const QJsonObject underWay = state.value(kUnderWay).toObject();
    const QString library = underWay.value(kLibrary).toString();
    if (library.isEmpty())
        return;
    QJsonObject entry = fileIdentity(library);
    entry.insert(kStep, underWay.value(kStep).toString());
    entry.insert(kTold, false);
    m_setAside.insert(library, entry);
    qCWarning(lcPluginManager) << "[PluginManager] the last run ended during" << underWay.value(kStep).toString() << "of" << library
               << "- set aside until it changes";
    save();
}

QString PluginCrashGuard::setAsideReason(const QString& path)
{
    if (!m_setAside.contains(path))
        return {};
    const QJsonObject entry = m_setAside.value(path).toObject();
    const QJsonObject now = fileIdentity(path);
    if (entry.value(QStringLiteral("size")) != now.value(QStringLiteral("size"))
        || entry.value(QStringLiteral("modified")) != now.value(QStringLiteral("modified"))) {
        qCInfo(lcPluginManager) << "[PluginManager]" << path << "has changed since it was set aside: tried again";
        m_setAside.remove(path);
        save();
        return {};
    }
    return QStringLiteral("crashed the launcher during %1").arg(entry.value(kStep).toString());
}

qint64 PluginCrashGuard::run(const QString& path, const QString& step, const std::function<void()>& code)
{
    QElapsedTimer clock;
    clock.start();
    write({{kSetAside, m_setAside}, {kUnderWay, QJsonObject{{kLibrary, path}, {kStep, step}}}});
    code();
    save();  // the step is over
    return clock.elapsed();
}

QStringList PluginCrashGuard::takeUntold()
{
    QStringList untold;
    for (auto it = m_setAside.begin(); it != m_setAside.end(); ++it) {
        QJsonObject entry = it.value().toObject();
        if (entry.value(kTold).toBool())
            continue;
        untold.append(it.key());
        entry.insert(kTold, true);
        it.value() = entry;
    }
    if (!untold.isEmpty())
        save();
    return untold;
}

QJsonObject PluginCrashGuard::fileIdentity(const QString& path)
{
    const QFileInfo info(path);
    return {{QStringLiteral("size"), double(info.size())},
            {QStringLiteral("modified"), info.lastModified().toUTC().toString(Qt::ISODateWithMs)}};
}

void PluginCrashGuard::save() const
{
    write({{kSetAside, m_setAside}});
}

void PluginCrashGuard::write(const QJsonObject& state) const
{
    // Replaced whole, so a crash while writing leaves the previous state.
    QSaveFile file(m_stateFile);
    QDir().mkpath(QFileInfo(m_stateFile).absolutePath());
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(state).toJson(QJsonDocument::Compact)) < 0
        || !file.commit())
        qCWarning(lcPluginManager) << "[PluginManager] cannot write the plug-in state" << m_stateFile;
}
