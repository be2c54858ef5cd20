#pragma once

#include "velmoraplatform_export.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// A file that several processes append to by name, each keeping it open: every append is
// one write at the end of the file, whole, and another process may meanwhile rename the file
// away (rotate it) and start a new one under the name. Only a plain file is opened, never a
// link, a FIFO or a device, and opening never waits. One thread at a time.
// POSIX: O_APPEND. Windows: FILE_APPEND_DATA, shared for reading, writing and renaming.
class VELMORAPLATFORM_EXPORT AppendFile
{
public:
    // Opens the file the name leads to, creating it when missing.
    explicit AppendFile(const QString& path);
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    QString path() const { return m_path; }
    bool isOpen() const { return m_handle != -1; }
    // Why the file could not be opened.
    QString errorString() const { return m_error; }

    // The size of the open file while the name still leads to it; -1 once it does not (the
    // file was renamed away or removed) or when nothing is open.
    qint64 currentSize() const;
    // Opens the file the name leads to now (created when missing) in place of the open one.
    bool reopen();
    // Appends bytes in one write; whether all of them were written.
    bool append(const QByteArray& bytes);

private:
    void open();
    void close();

    QString m_path;
    QString m_error;
    qintptr m_handle = -1;  // HANDLE on Windows, file descriptor elsewhere
    // The open file's identity, to tell whether the name still leads to it.
    quint64 m_device = 0;
    quint64 m_inode = 0;
};
