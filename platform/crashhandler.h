#pragma once

#include "velmoraplatform_export.h"

#include <QString>

// Reports a crash of the process, for the user's bug report and for the next start.
//
// install() sets the handler for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT (Windows: an
// unhandled-exception filter and SIGABRT). A crash writes a report into the report folder,
// "<program>-<yyyyMMdd-HHmmss UTC>-<process id>.txt": the time, the program and its
// version, the signal, the step under way and its library, and a backtrace of the crashing
// thread. Where a record file was taken (takeRecord), the signal, the step, the library and
// the report's path go into it too. Then the crash goes on with the system's default
// action, so core dumps and the system's crash reporter still see it. The handler uses
// async-signal-safe calls only, on a stack of its own, into files and folders opened
// beforehand. A normal end, SIGTERM and SIGKILL write nothing.
class VELMORAPLATFORM_EXPORT CrashHandler
{
public:
    // What a crash left in the record file.
    struct Record
    {
        QString signal;   // "SIGABRT"
        QString step;     // empty when no step was under way
        QString library;  // the library of that step
        QString report;   // the crash report's path

        bool isEmpty() const { return signal.isEmpty(); }
    };

    // The newest reports are kept, the older ones removed now.
    static constexpr int kKeptReports = 20;

    // Once per process, early, from the main thread. Whether the handler is in place.
    static bool install(const QString& reportFolder, const QString& program, const QString& version);

    // Reads what a crash of an earlier run left in the record file at path (a plain file
    // only), empties it and keeps it open for this run's crash. Main thread.
    static Record takeRecord(const QString& path);

    // The step under way (a string literal such as "init") and the library it runs: a crash
    // until endStep() names them. Memory only, no system call: cheap enough for every step.
    static void beginStep(const char* step, const QString& library);
    static void endStep();
};
