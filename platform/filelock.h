#pragma once

#include "velmoraplatform_export.h"

#include <QString>
#include <QtGlobal>

// An exclusive lock between processes on a lock file, for the rare step of a file that
// several processes share (a log's rotation). tryLock() never waits: a lock another process
// holds (however long, even a stopped one) is simply not taken. The system releases it when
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
    // Takes the lock if no other process holds it; whether it is held now.
    bool tryLock();
    void unlock();

private:
    qintptr m_handle = -1;  // HANDLE on Windows, file descriptor elsewhere
    bool m_locked = false;
};
