#include "appendfile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void AppendFile::open()
{
    // O_NOFOLLOW: never through a link; O_NONBLOCK: a FIFO without a reader fails at once
    // instead of waiting, and is refused below like any other file that is not plain.
    const int fd = ::open(QFile::encodeName(m_path).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        m_error = errno == ELOOP ? QStringLiteral("a symbolic link") : QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        m_error = QStringLiteral("not a plain file");
        ::close(fd);
        return;
    }
    m_handle = fd;
    m_device = quint64(info.st_dev);
    m_inode = quint64(info.st_ino);
    m_error.clear();
}

void AppendFile::close()
{
    if (m_handle != -1)
        ::close(int(m_handle));
    m_handle = -1;
}

qint64 AppendFile::currentSize() const
{
    struct stat info {};
    if (m_handle == -1 || ::lstat(QFile::encodeName(m_path).constData(), &info) != 0)
        return -1;
    if (quint64(info.st_dev) != m_device || quint64(info.st_ino) != m_inode)
        return -1;
    return qint64(info.st_size);
}

bool AppendFile::append(const QByteArray& bytes)
{
    if (m_handle == -1)
        return false;
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(int(m_handle), bytes.constData() + done, size_t(bytes.size() - done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += wrote;
    }
    return true;
}
