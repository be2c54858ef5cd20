#pragma once

#include "crashhandler.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>

// Sets aside a plug-in library that crashed the launcher. The step a library's code runs in
// (load, prepare, init, start) is kept in memory only (CrashHandler::beginStep): a real
// crash (a fault or an abort) writes it to the crash record "plugins.crash" in the data
// folder, with the crash report's path; a normal end, a log-out (SIGTERM) or a kill leaves
// nothing. The next start reads the record and sets that library aside until its file
// changes (size or modification time), and keeps that in "plugins.json".
//
// The main window's library, as any earlier start found it, is never set aside: without it
// the launcher would run with nothing to show. After a crash in it, it is tried again and
// the user is told. Main thread only.
class PluginCrashGuard
{
public:
    PluginCrashGuard();

    // Reads the state file and takes the crash record of the last run.
    void load();
    // Why the library at path is set aside ("crashed the launcher during init"), or empty
    // when it may be loaded; a set-aside library whose file changed is forgotten here.
    QString setAsideReason(const QString& path);

    // Runs code, one step of the library at path, as a step a crash would name; the step's
    // time in milliseconds. step is a string literal.
    qint64 run(const QString& path, const char* step, const std::function<void()>& code);

    // The library the main window came from in this start; remembered for the next ones.
    void setMainWindowLibrary(const QString& path);

    // What the last run's crash recorded; empty when it did not crash.
    const CrashHandler::Record& lastCrash() const { return m_lastCrash; }
    // Whether the last run crashed in a step of the main window's library.
    bool mainWindowCrashed() const;

    // The set-aside libraries the user has not been told about yet.
    QStringList untold() const;
    // The user has seen the notice about these libraries.
    void setTold(const QStringList& libraries);

private:
    static QJsonObject fileIdentity(const QString& path);
    // A library that is gone (uninstalled, renamed) needs no place in the list.
    void forgetRemovedLibraries();
    void save() const;

    QString m_stateFile;
    QString m_recordFile;
    CrashHandler::Record m_lastCrash;
    QString m_mainWindowLibrary;
    QJsonObject m_setAside;  // library path -> {size, modified, step, report, told}
};
