/*
 * Implements NamedMutex on Windows with CreateMutexW asked for initial ownership.
 * ERROR_ALREADY_EXISTS tells a latecomer from the owner. The handle is kept in both cases, so
 * retry() closes it before asking again.
 */
#include "namedmutex.h"

#include <windows.h>

NamedMutex::NamedMutex(const QString& name)
    : m_name(name)
{
    acquire();
}

bool NamedMutex::retry()
{
    if (m_state == State::AlreadyExists) {
        close();  // the handle to the other owner's mutex
        acquire();
    }
    return m_state == State::Owned;
}

void NamedMutex::acquire()
{
    const std::wstring wide = m_name.toStdWString();
    // An empty name creates an unnamed mutex, which never already exists.
    HANDLE handle = CreateMutexW(nullptr, TRUE, m_name.isEmpty() ? nullptr : wide.c_str());
    if (!handle) {
        m_state = State::Failed;
        return;
    }
    m_handle = reinterpret_cast<qintptr>(handle);
    // The last error is read directly after CreateMutexW, before any other call can change it.
    m_state = GetLastError() == ERROR_ALREADY_EXISTS ? State::AlreadyExists : State::Owned;
}

NamedMutex::~NamedMutex()
{
    close();
}

void NamedMutex::close()
{
    if (m_handle != -1)
        CloseHandle(reinterpret_cast<HANDLE>(m_handle));
    m_handle = -1;
    m_state = State::Closed;
}
