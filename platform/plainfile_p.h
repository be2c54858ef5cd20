#pragma once

#include <QString>

#ifdef Q_OS_WIN
#include <windows.h>

#include <string>
#else
#include <sys/stat.h>
#endif

// Opening a file only when it is a plain one: never through a symbolic link in the name's
// last part, never a folder, FIFO or device, and never waiting to open. Shared by the
// platform layer's readers and writers of files that others may tamper with.
namespace PlainFile {

#ifdef Q_OS_WIN
std::wstring nativePath(const QString& path);

// CreateFileW with the given access, sharing and disposition; a link is opened as itself and
// refused. INVALID_HANDLE_VALUE with the reason in *error when the file is not plain;
// otherwise *info describes it.
HANDLE open(const QString& path, DWORD access, DWORD share, DWORD disposition, BY_HANDLE_FILE_INFORMATION* info,
            QString* error);
#else
// open() with flags (O_NOFOLLOW, O_NONBLOCK and O_CLOEXEC added). -1 with the reason in
// *error when the file is not plain; otherwise *info describes it.
int open(const QString& path, int flags, mode_t mode, struct stat* info, QString* error);
#endif

} // namespace PlainFile
