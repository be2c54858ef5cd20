#include "log.h"

#include "filelock.h"
#include "hubcore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <cstdio>

std::atomic<bool> Log::enableConsoleOutput{false};

namespace {

const char* levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "debug";
    case QtInfoMsg: return "info";
    case QtWarningMsg: return "warning";
    case QtCriticalMsg: return "critical";
    case QtFatalMsg: return "fatal";
    }
    return "?";
}

QByteArray threadName()
{
    QThread* thread = QThread::currentThread();
    if (QCoreApplication::instance() && thread == QCoreApplication::instance()->thread())
        return "main";
    const QString name = thread->objectName();
    if (!name.isEmpty())
        return name.toUtf8();
    return "0x" + QByteArray::number(quintptr(QThread::currentThreadId()), 16);
}

// Opens the log for one line. Only a plain file, or none: a FIFO would block every message,
// and a link may lead out of the program's folders. A failure is told once, on stderr.
bool openForAppend(QFile& file)
{
    const QFileInfo info(file.fileName());
    const bool plain = (!info.exists() && !info.isSymLink()) || (info.isFile() && !info.isSymLink());
    if (plain && file.open(QIODevice::Append | QIODevice::Text))
        return true;
    static std::atomic<bool> told{false};
    if (!told.exchange(true))
        std::fprintf(stderr, "[hubcore] cannot write the log file %s%s\n", qPrintable(file.fileName()),
                     plain ? "" : ": not a plain file");
    return false;
}

} // namespace

Log::Log() = default;
Log::~Log() = default;

Log* Log::instance()
{
    static Log log;
    return &log;
}

QString Log::filePath() const
{
    QString name = QCoreApplication::applicationName();
    if (name.isEmpty())
        name = QStringLiteral("velmora");
    return Hubcore::instance()->dataFolderPath() + QStringLiteral("/logs/") + name + QStringLiteral(".log");
}

void Log::setMaxFileSize(qint64 bytes)
{
    m_maxFileSize = qMax<qint64>(bytes, 1024);
}

void Log::start()
{
    {
        QMutexLocker locker(&m_mutex);
        if (m_started)
            return;
        const QString path = filePath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        m_path = path;
        m_lock = std::make_unique<FileLock>(path + QStringLiteral(".lock"));
        m_started = true;
    }
    m_previousHandler = qInstallMessageHandler(&Log::handleMessage);
}

void Log::stop()
{
    QMutexLocker locker(&m_mutex);
    if (!m_started)
        return;
    qInstallMessageHandler(m_previousHandler);
    m_lock.reset();
    m_started = false;
}

void Log::handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    const QByteArray category = context.category ? QByteArray(context.category) : QByteArrayLiteral("default");
    const QByteArray line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8()
        + ' ' + levelName(type) + " [" + threadName() + "] " + category + ": " + text.toUtf8() + '\n';
    instance()->write(line);
    if (enableConsoleOutput || type == QtFatalMsg) {
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
        std::fflush(stderr);
    }
    if (type == QtFatalMsg)
        std::abort();
}

void Log::write(const QByteArray& line)
{
    QMutexLocker locker(&m_mutex);
    if (!m_started)
        return;
    // Another process may have rotated the file since this one last wrote: the file is
    // opened by name for each line, under the lock, so a line never lands in the renamed
    // one and a rotation never takes a file that another process has just begun.
    m_lock->lock();
    QFile file(m_path);
    if (openForAppend(file)) {
        if (file.size() > 0 && file.size() + line.size() > m_maxFileSize) {
            file.close();
            rotate();
        }
        if (file.isOpen() || openForAppend(file)) {
            file.write(line);
            file.close();  // written through at once: a crash must not take the last lines with it
        }
    }
    m_lock->unlock();
}

void Log::rotate()
{
    const QString previous = m_path + QStringLiteral(".1");
    QFile::remove(previous);
    QFile::rename(m_path, previous);
}
