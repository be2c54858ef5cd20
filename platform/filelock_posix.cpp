#include "filelock.h"

#include "platformlogging_p.h"

#include <QDebug>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

FileLock::FileLock(const QString& path)
{
    // O_NOFOLLOW: the lock file is the program's own, never a link planted in its place.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        qCWarning(lcPlatform) << "[platform] cannot open lock file" << path << std::strerror(errno);
    m_handle = fd;
}

FileLock::~FileLock()
{
    if (m_handle != -1)
        ::close(int(m_handle));  // releases the lock too
}

bool FileLock::tryLock()
{
    if (m_handle == -1)
        return false;
    while (!m_locked) {
        if (::flock(int(m_handle), LOCK_EX | LOCK_NB) == 0)
            m_locked = true;
        else if (errno != EINTR)
            return false;  // EWOULDBLOCK: another process holds it
    }
    return true;
}

void FileLock::unlock()
{
    if (m_locked)
        ::flock(int(m_handle), LOCK_UN);
    m_locked = false;
}
