#pragma once

#include "velmoraplatform_export.h"

#include <QString>
#include <QtGlobal>

// An exclusive lock between processes on a lock file, for files several processes append
// to and rotate. lock() waits until no other process holds it; the system releases it when
// its holder ends, however it ends. Advisory: only processes that ask for it are held back.
// POSIX: flock on the file. Windows: LockFileEx on its first byte. One thread at a time.
class VELMORAPLATFORM_EXPORT FileLock
{
public:
    // Creates the file when it is missing; a lock that cannot open it never locks.
    explicit FileLock(const QString& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool isValid() const { return m_handle != -1; }
    // Whether the lock is held now.
    bool lock();
    void unlock();

private:
    qintptr m_handle = -1;  // HANDLE on Windows, file descriptor elsewhere
    bool m_locked = false;
};
