#pragma once

#include "crashtext_p.h"

#include <QString>

#include <atomic>
#include <cstdint>

// What the crash handler's system-independent part shares with its system calls
// (crashhandler_posix.cpp, crashhandler_win.cpp). Filled before the handler is installed;
// the handler only reads it.
namespace CrashHandlerPrivate {

struct State
{
    char program[128] = {};
    char version[64] = {};
    char reportFolder[4096] = {};  // in the file system's encoding
    std::atomic<const char*> step{nullptr};
    std::atomic<bool> libraryValid{false};
    char library[4096] = {};
};

State& state();

// "<program>-20261213-101500-1234.txt"
void composeReportName(CrashText& name, std::int64_t now, std::uint64_t processId);
// The report up to its backtrace.
void composeReportHead(CrashText& text, const char* signalName, std::int64_t now, std::uint64_t processId);
// The record file's content: "velmora-crash", the signal, the step, the library and the
// report's path, each ended by a zero byte.
void composeRecord(CrashText& text, const char* signalName, const char* reportPath);

// System calls: the handler itself, and the record file kept open for it.
bool installSystemHandler();
bool openRecordFile(const QString& path);

} // namespace CrashHandlerPrivate
