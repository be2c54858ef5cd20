#pragma once

#include "hubcore_export.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QString>

#include <atomic>
#include <memory>

class AppendFile;
class FileLock;

// The process log. start() routes every Qt message, from any thread, to
// <data folder>/logs/<application name>.log, one line each, with the message's logging
// category ("default" for Qt's uncategorised messages):
//   2026-12-11 12:00:00.123 info [main] velmora.channel: text
// When the file would grow past maxFileSize() it becomes "<name>.log.1" (replacing the
// previous one) and a new file begins, so the log stays near twice that size at most.
// Every process of the program (a second instance too) writes to the same file: each keeps
// it open and appends each line with one write, so lines never mix and nothing waits on
// another process. Only the rotation takes a lock between processes ("<name>.log.lock"),
// and only when no one else holds it: a process that finds it held writes on and tries
// again later. A process whose file was rotated by another goes on in the new one.
class HUBCORE_EXPORT Log
{
public:
    static Log* instance();

    // Also echo every message to standard error.
    static std::atomic<bool> enableConsoleOutput;

    void start();
    // Back to the message handler that was there before start(); the file is closed.
    void stop();
    QString filePath() const;

    qint64 maxFileSize() const { return m_maxFileSize; }
    void setMaxFileSize(qint64 bytes);  // 5 MiB unless changed

private:
    Log();
    ~Log();
    static void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& text);
    void write(const QByteArray& line);
    // Renames the full file away, unless another process rotates now or just did.
    void rotate();

    QMutex m_mutex;
    std::unique_ptr<AppendFile> m_file;  // while started
    std::unique_ptr<FileLock> m_rotationLock;  // made at the first rotation
    QElapsedTimer m_sinceLockBusy;  // valid while a busy lock delays the next try
    std::atomic<qint64> m_maxFileSize{5 * 1024 * 1024};
    bool m_started = false;
    QtMessageHandler m_previousHandler = nullptr;
};
