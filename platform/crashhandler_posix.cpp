#include "crashhandler.h"

#include "crashhandler_p.h"
#include "plainfile_p.h"

#include <csignal>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace CrashHandlerPrivate {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

int g_folder = -1;  // the report folder, opened beforehand
int g_record = -1;  // the record file, likewise

const char* signalName(int signal)
{
    switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    }
    return "?";
}

void writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t wrote = ::write(fd, data, size);
        if (wrote <= 0)
            return;
        data += wrote;
        size -= std::size_t(wrote);
    }
}

// Async-signal-safe from here on: no allocation, no lock, no stdio.
void onCrash(int signal, siginfo_t*, void*)
{
    const std::int64_t now = std::int64_t(::time(nullptr));
    const std::uint64_t processId = std::uint64_t(::getpid());
    CrashText name;
    composeReportName(name, now, processId);
    CrashText reportPath;
    reportPath.add(state().reportFolder).add("/").add(name.data(), name.size());

    const int report = g_folder < 0 ? -1 : ::openat(g_folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (report >= 0) {
        CrashText head;
        composeReportHead(head, signalName(signal), now, processId);
        writeAll(report, head.data(), head.size());
        void* frames[64];
        const int count = ::backtrace(frames, 64);
        ::backtrace_symbols_fd(frames, count, report);
        ::close(report);
    }
    if (g_record >= 0) {
        CrashText record;
        composeRecord(record, signalName(signal), report >= 0 ? reportPath.c_str() : "");
        if (::lseek(g_record, 0, SEEK_SET) == 0)
            writeAll(g_record, record.data(), record.size());
    }
    // SA_RESETHAND has put the default action back: the signal, blocked while this runs,
    // ends the process as soon as the handler returns.
    ::raise(signal);
}

} // namespace

bool installSystemHandler()
{
    g_folder = ::open(state().reportFolder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // backtrace() loads its unwinder on first use, which allocates: not in the handler.
    void* warmUp[1];
    ::backtrace(warmUp, 1);

    // A stack overflow leaves no stack to run the handler on.
    static char alternateStack[64 * 1024];
    stack_t stack {};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    ::sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_sigaction = &onCrash;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    bool installed = g_folder >= 0;
    for (const int signal : kSignals)
        installed = ::sigaction(signal, &action, nullptr) == 0 && installed;
    return installed;
}

bool openRecordFile(const QString& path)
{
    if (g_record >= 0)
        ::close(g_record);
    struct stat info {};
    QString error;
    g_record = PlainFile::open(path, O_RDWR | O_CREAT, 0600, &info, &error);
    if (g_record < 0)
        return false;
    if (info.st_size > 0 && ::ftruncate(g_record, 0) != 0)
        return false;
    return true;
}

} // namespace CrashHandlerPrivate
