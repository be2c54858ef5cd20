/*
 * Windows system part of the crash handler: an unhandled-exception filter and a SIGABRT handler
 * both go through report, which writes a report named from the time and process id into the report
 * folder, holding the head and the raw addresses of up to 64 frames, then overwrites the kept
 * record file from its start.
 */
#include "crashhandler.h"

#include "crashhandler_p.h"
#include "plainfile_p.h"

#include <windows.h>

#include <csignal>
#include <ctime>

namespace CrashHandlerPrivate {

namespace {

HANDLE g_record = INVALID_HANDLE_VALUE;

const char* exceptionName(DWORD code)
{
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION: return "EXCEPTION_ACCESS_VIOLATION";
    case EXCEPTION_STACK_OVERFLOW: return "EXCEPTION_STACK_OVERFLOW";
    case EXCEPTION_ILLEGAL_INSTRUCTION: return "EXCEPTION_ILLEGAL_INSTRUCTION";
    case EXCEPTION_INT_DIVIDE_BY_ZERO: return "EXCEPTION_INT_DIVIDE_BY_ZERO";
    case EXCEPTION_IN_PAGE_ERROR: return "EXCEPTION_IN_PAGE_ERROR";
    }
    // Codes not listed are reported under this text, which also goes into the record as the
    // signal.
    return "an unhandled exception";
}

void writeAll(HANDLE file, const char* data, std::size_t size)
{
    DWORD wrote = 0;
    WriteFile(file, data, DWORD(size), &wrote, nullptr);
}

// Writes the report and the record; no allocation, as the heap may be what broke.
void report(const char* what)
{
    const std::int64_t now = std::int64_t(std::time(nullptr));
    const std::uint64_t processId = GetCurrentProcessId();
    CrashText name;
    composeReportName(name, now, processId);
    CrashText path;
    path.add(state().reportFolder).add("\\").add(name.data(), name.size());
    // CREATE_NEW fails when a file of that name exists, so a second crash in the same second and
    // process writes no report over the first.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CrashText text;
        composeReportHead(text, what, now, processId);
        void* frames[64];
        const USHORT count = CaptureStackBackTrace(0, 64, frames, nullptr);
        for (USHORT i = 0; i < count; ++i)
            text.add("  0x").addNumber(reinterpret_cast<std::uintptr_t>(frames[i]), 1, 16).add("\n");
        writeAll(file, text.data(), text.size());
        CloseHandle(file);
    }
    if (g_record != INVALID_HANDLE_VALUE) {
        CrashText record;
        // An empty report path tells the next start that no report could be written.
        composeRecord(record, what, file != INVALID_HANDLE_VALUE ? path.c_str() : "");
        SetFilePointer(g_record, 0, nullptr, FILE_BEGIN);
        writeAll(g_record, record.data(), record.size());
    }
}

LONG WINAPI onUnhandledException(EXCEPTION_POINTERS* exception)
{
    report(exceptionName(exception->ExceptionRecord->ExceptionCode));
    return EXCEPTION_CONTINUE_SEARCH;  // on to the system's crash reporter
}

void onAbort(int)
{
    report("SIGABRT");
    // The default action is put back before raising again, so this SIGABRT ends the process
    // instead of coming back into this handler.
    std::signal(SIGABRT, SIG_DFL);
    std::raise(SIGABRT);
}

} // namespace

bool installSystemHandler()
{
    SetUnhandledExceptionFilter(&onUnhandledException);
    return std::signal(SIGABRT, &onAbort) != SIG_ERR;
}

bool openRecordFile(const QString& path)
{
    if (g_record != INVALID_HANDLE_VALUE)
        CloseHandle(g_record);
    BY_HANDLE_FILE_INFORMATION info = {};
    QString error;
    // Only read sharing: another process may read the record while this one holds it, but not
    // write to it.
    g_record = PlainFile::open(path, GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS, &info, &error);
    if (g_record == INVALID_HANDLE_VALUE)
        return false;
    return SetEndOfFile(g_record) != 0;  // at its start: empties it
}

} // namespace CrashHandlerPrivate
