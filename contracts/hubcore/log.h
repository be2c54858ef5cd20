#pragma once

#include "hubcore_export.h"

#include <QFile>
#include <QMutex>
#include <QString>

#include <atomic>
#include <memory>

class FileLock;

// The process log. start() routes every Qt message, from any thread, to
// <data folder>/logs/<application name>.log, one line each, with the message's logging
// category ("default" for Qt's uncategorised messages):
//   2026-12-11 12:00:00.123 info [main] velmora.channel: text
// When the file would grow past maxFileSize() it becomes "<name>.log.1" (replacing the
// previous one) and a new file begins, so the log never takes more than twice that size.
// Every process of the program (a second instance too) writes to the same file: each line
// is appended, and the file rotated, under a lock between processes ("<name>.log.lock"),
// always to the file of that name at that moment.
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
    void rotate();

    QMutex m_mutex;
    QString m_path;  // while started
    std::unique_ptr<FileLock> m_lock;
    std::atomic<qint64> m_maxFileSize{5 * 1024 * 1024};
    bool m_started = false;
    QtMessageHandler m_previousHandler = nullptr;
};
