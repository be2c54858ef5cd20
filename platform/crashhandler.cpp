/*
 * Holds the crash state shared with the system handlers and builds the text they write: the
 * report's name, its head and the zero-separated record. install fills the state's fixed buffers
 * and trims old reports before the system handler goes in; takeRecord reads what an earlier run's
 * crash left and empties the file; beginStep and endStep mark the step under way so a crash can
 * name it.
 */
#include "crashhandler.h"

#include "crashhandler_p.h"
#include "platform.h"
#include "platformlogging_p.h"

#include <QDebug>
#include <QDir>
#include <QFile>

#include <cstring>

namespace CrashHandlerPrivate {

namespace {

const char kRecordMagic[] = "velmora-crash";

void copyInto(char* buffer, std::size_t capacity, const QByteArray& text)
{
    // Cut to fit with room for the ending zero: a 200-byte name in the 128-byte program buffer
    // keeps its first 127 bytes.
    const std::size_t length = qMin(std::size_t(text.size()), capacity - 1);
    std::memcpy(buffer, text.constData(), length);
    buffer[length] = '\0';
}

} // namespace

State& state()
{
    static State instance;
    return instance;
}

void composeReportName(CrashText& name, std::int64_t now, std::uint64_t processId)
{
    name.add(state().program).add("-").addTime(now, true).add("-").addNumber(processId).add(".txt");
}

void composeReportHead(CrashText& text, const char* signalName, std::int64_t now, std::uint64_t processId)
{
    const State& crash = state();
    const bool hasLibrary = crash.libraryValid.load();
    const char* step = crash.step.load();
    text.add("crash report\ntime: ").addTime(now).add("\nprogram: ").add(crash.program).add(" ").add(crash.version);
    text.add("\nprocess: ").addNumber(processId).add("\nsignal: ").add(signalName);
    // The library is named only while flagged valid and a step is under way, since beginStep
    // lowers the flag while it rewrites the buffer.
    text.add("\nstep: ").add(step ? step : "none").add("\nlibrary: ").add(hasLibrary && step ? crash.library : "none");
    text.add("\nbacktrace of the crashing thread:\n");
}

void composeRecord(CrashText& text, const char* signalName, const char* reportPath)
{
    const State& crash = state();
    const char* step = crash.step.load();
    const bool hasLibrary = crash.libraryValid.load() && step;
    text.add(kRecordMagic).addZero().add(signalName).addZero().add(step ? step : "").addZero();
    text.add(hasLibrary ? crash.library : "").addZero().add(reportPath).addZero();
}

} // namespace CrashHandlerPrivate

using namespace CrashHandlerPrivate;

namespace {

void removeOldReports(const QString& folder)
{
    // The names begin with the program and the time, so the newest sort last.
    const QStringList reports = QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    // With 25 reports and kKeptReports 20 the first 5 in name order go; with 20 or fewer none do.
    for (int i = 0; i < reports.size() - CrashHandler::kKeptReports; ++i)
        QFile::remove(folder + QLatin1Char('/') + reports.at(i));
}

} // namespace

bool CrashHandler::install(const QString& reportFolder, const QString& program, const QString& version)
{
    if (!QDir().mkpath(reportFolder)) {
        qCWarning(lcPlatform) << "[platform] cannot create the crash report folder" << reportFolder;
        return false;
    }
    removeOldReports(reportFolder);
    State& crash = state();
    copyInto(crash.program, sizeof crash.program, QFile::encodeName(program));
    copyInto(crash.version, sizeof crash.version, version.toUtf8());
    copyInto(crash.reportFolder, sizeof crash.reportFolder, QFile::encodeName(QDir(reportFolder).absolutePath()));
    return installSystemHandler();
}

CrashHandler::Record CrashHandler::takeRecord(const QString& path)
{
    QString error;
    const QByteArray content = Platform::readPlainFile(path, 64 * 1024, &error);
    Record record;
    const QList<QByteArray> parts = content.split('\0');
    // Five zero-ended fields split into six parts, the last empty; fewer than five parts or
    // another first part leave the record empty.
    if (parts.size() >= 5 && parts.at(0) == kRecordMagic) {
        record = {QString::fromUtf8(parts.at(1)), QString::fromUtf8(parts.at(2)), QFile::decodeName(parts.at(3)),
                  QFile::decodeName(parts.at(4))};
    } else if (!content.isEmpty()) {
        qCWarning(lcPlatform) << "[platform] crash record unreadable, ignored:" << path;
    }
    // The file is reopened and emptied even when its content could not be read, so this run's
    // crash writes into an empty file.
    if (!openRecordFile(path))
        qCWarning(lcPlatform) << "[platform] cannot open the crash record" << path;
    return record;
}

void CrashHandler::beginStep(const char* step, const QString& library)
{
    State& crash = state();
    // The flag is down while the buffer is rewritten, so a crash in between names no library
    // rather than a half-copied one; the step is set last for the same reason.
    crash.libraryValid = false;
    copyInto(crash.library, sizeof crash.library, QFile::encodeName(library));
    crash.libraryValid = true;
    crash.step = step;
}

void CrashHandler::endStep()
{
    state().step = nullptr;
}
