#include "log.h"

#include "appendfile.h"
#include "filelock.h"
#include "hubcore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringBuilder>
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

// "2026-12-11 12:00:00.123" in local time. The date and time to the second are formatted once
// a second (per thread): the full conversion took most of the time of a line.
QByteArray timeStamp()
{
    thread_local qint64 cachedSecond = -1;
    thread_local QByteArray cachedText;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 second = now / 1000;
    if (second != cachedSecond) {
        cachedSecond = second;
        cachedText = QDateTime::fromSecsSinceEpoch(second).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.")).toUtf8();
    }
    return cachedText + QByteArray::number(now % 1000).rightJustified(3, '0');
}

// The lock another process holds is asked for again after this long, not for every line.
constexpr qint64 kRotationRetryMs = 1000;

// A failure to write is told once, on stderr: the log cannot tell it.
void tellCannotWrite(const AppendFile& file)
{
    static std::atomic<bool> told{false};
    if (!told.exchange(true))
        std::fprintf(stderr, "[hubcore] cannot write the log file %s: %s\n", qPrintable(file.path()),
                     qPrintable(file.errorString()));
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
        m_file = std::make_unique<AppendFile>(path);
        if (!m_file->isOpen())
            tellCannotWrite(*m_file);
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
    m_file.reset();
    m_rotationLock.reset();
    m_started = false;
}

void Log::handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    const char* category = context.category ? context.category : "default";
    // Built in one allocation: a start-up writes a line per step of each plug-in.
    const QByteArray line = timeStamp() % ' ' % levelName(type) % " [" % threadName() % "] " % category % ": "
        % text.toUtf8() % '\n';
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
    qint64 size = m_file->currentSize();
    if (size < 0) {
        // Rotated by another process, removed, or never opened: the file under the name now.
        if (!m_file->reopen()) {
            tellCannotWrite(*m_file);
            return;
        }
        size = m_file->currentSize();
    }
    if (size > 0 && size + line.size() > m_maxFileSize
        && (!m_sinceLockBusy.isValid() || m_sinceLockBusy.hasExpired(kRotationRetryMs)))
        rotate();
    if (!m_file->append(line))
        tellCannotWrite(*m_file);
}

void Log::rotate()
{
    if (!m_rotationLock)
        m_rotationLock = std::make_unique<FileLock>(m_file->path() + QStringLiteral(".lock"));
    if (!m_rotationLock->tryLock()) {
        m_sinceLockBusy.start();
        return;
    }
    m_sinceLockBusy.invalidate();
    // Under the lock the name is settled: another process may have rotated it since this
    // one looked, and then the new file is not full.
    if (m_file->currentSize() > 0) {
        const QString previous = m_file->path() + QStringLiteral(".1");
        QFile::remove(previous);
        QFile::rename(m_file->path(), previous);
    }
    m_file->reopen();
    m_rotationLock->unlock();
}
