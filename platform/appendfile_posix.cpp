/*
 * POSIX side of AppendFile: open takes a descriptor in append mode and keeps the file's device and
 * inode, currentSize compares them with what the name leads to now, and append writes until every
 * byte is out.
 */
#include "appendfile.h"

#include "plainfile_p.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void AppendFile::open()
{
    struct stat info {};
    const int fd = PlainFile::open(m_path, O_WRONLY | O_APPEND | O_CREAT, 0600, &info, &m_error);
    if (fd < 0)
        return;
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
    // Another device or inode means the name leads to a file made after a rotation, not the open
    // one.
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
        // A write cut off by a signal before writing anything is tried again; a short write loops
        // on for the rest.
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += wrote;
    }
    return true;
}
