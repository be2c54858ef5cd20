/*
 * Implements FileLock on Windows. The constructor opens or creates the file with read and write
 * sharing so that every process can open it. tryLock takes an exclusive lock on byte 0 without
 * waiting, and unlock releases it.
 */
#include "filelock.h"

#include <windows.h>

FileLock::FileLock(const QString& path)
{
    const std::wstring wide = QString(path).replace(QLatin1Char('/'), QLatin1Char('\\')).toStdWString();
    // OPEN_ALWAYS creates a missing file. On failure m_handle stays -1, so isValid() is false and
    // tryLock() always answers false.
    HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE)
        m_handle = reinterpret_cast<qintptr>(handle);
}

FileLock::~FileLock()
{
    if (m_handle != -1)
        CloseHandle(reinterpret_cast<HANDLE>(m_handle));  // releases the lock too
}

bool FileLock::tryLock()
{
    if (m_handle == -1)
        return false;
    if (!m_locked) {
        // A zeroed OVERLAPPED puts the locked range at offset 0.
        OVERLAPPED overlapped = {};
        m_locked = LockFileEx(reinterpret_cast<HANDLE>(m_handle), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1,
                              0, &overlapped) != 0;
    }
    return m_locked;
}

void FileLock::unlock()
{
    if (m_locked) {
        OVERLAPPED overlapped = {};
        UnlockFileEx(reinterpret_cast<HANDLE>(m_handle), 0, 1, 0, &overlapped);
    }
    m_locked = false;
}
