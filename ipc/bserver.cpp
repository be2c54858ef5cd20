#include "bserver.h"

#include "channellogging_p.h"

#include <QDebug>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTextCodec>
#include <QTimer>

BServer::BServer(QObject* parent)
    : QObject(parent)
{
    m_watch.setInterval(kWatchMs);
    m_watch.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_watch, &QTimer::timeout, this, &BServer::watch);
}

BServer::~BServer() = default;

void BServer::start(const QString& name)
{
    m_name = name;
    m_lost = !listen();
    if (m_lost)
        qCWarning(lcChannel) << "[BServer] cannot listen on" << name << m_server->errorString();
    m_watch.start();  // tries again, too, when this first attempt failed
}

bool BServer::listen()
{
    // A server Qt has closed keeps its name and error, so each attempt has a new one.
    m_server = std::make_unique<QLocalServer>();
    connect(m_server.get(), &QLocalServer::newConnection, this, &BServer::onNewConnection);
    QLocalServer::removeServer(m_name);
    // Every sender runs as this user; no other account may drive the program.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    return m_server->listen(m_name);
}

bool BServer::isListening() const
{
    // After a failed accept Qt closes the server but still reports it listening; the
    // error it keeps tells.
    if (!m_server || !m_server->isListening() || !m_server->errorString().isEmpty())
        return false;
#ifdef Q_OS_UNIX
    // Without its file (removed by Qt on that close, or by a folder clean-up) no one can
    // connect.
    return QFileInfo::exists(m_server->fullServerName());
#else
    return true;
#endif
}

QString BServer::lossReason() const
{
    if (m_server->isListening() && m_server->errorString().isEmpty())
        return QStringLiteral("its socket file was removed by another program");
    return m_server->errorString() + QStringLiteral(" - the process may have run out of file descriptors");
}

void BServer::watch()
{
    if (isListening())
        return;
    if (!m_lost) {
        m_lost = true;
        qCWarning(lcChannel).noquote() << "[BServer] no longer listening on" << m_name << "-" << lossReason()
                                       << "- listening again as soon as it can";
    }
    if (listen()) {
        m_lost = false;
        qCInfo(lcChannel) << "[BServer] listening again on" << m_name;
    }
}

void BServer::stop()
{
    m_watch.stop();
    if (m_server)
        m_server->close();
}

void BServer::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);  // outlives a server that is replaced
        m_pending.insert(socket, QByteArray());
        // Until its first bytes a sender may be held up (a second start on a busy machine);
        // only after them does silence end the message.
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        idle->setInterval(kFirstBytesMs);
        connect(idle, &QTimer::timeout, this, [this, socket] { onQuiet(socket); });
        connect(socket, &QLocalSocket::readyRead, this, &BServer::onReadyRead);
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { finish(socket); });
        idle->start();
        if (socket->bytesAvailable() > 0)
            gather(socket);
    }
}

void BServer::onReadyRead()
{
    if (auto* socket = qobject_cast<QLocalSocket*>(sender()))
        gather(socket);
}

void BServer::gather(QLocalSocket* socket)
{
    if (!m_pending.contains(socket))
        return;
    QByteArray& bytes = m_pending[socket];
    bytes += socket->readAll();
    if (bytes.size() > kMaxMessageBytes) {
        qCWarning(lcChannel) << "[BServer] message over" << kMaxMessageBytes << "bytes dropped";
        m_pending.remove(socket);
        socket->abort();
        socket->deleteLater();
        return;
    }
    if (auto* idle = socket->findChild<QTimer*>(); idle && !bytes.isEmpty())
        idle->start(kIdleMs);
}

void BServer::onQuiet(QLocalSocket* socket)
{
    // A busy server may serve its timer before the read notification of bytes that have
    // already arrived: only a connection with nothing waiting has gone quiet. Reading them
    // gathers them and starts the quiet time again.
    if (socket->waitForReadyRead(0))
        return;
    finish(socket);
}

void BServer::finish(QLocalSocket* socket)
{
    auto pending = m_pending.find(socket);
    if (pending == m_pending.end())
        return;
    QByteArray bytes = pending.value() + socket->readAll();
    m_pending.erase(pending);
    socket->disconnect(this);
    socket->deleteLater();
    if (bytes.isEmpty())
        return;
    emit messageReceived(QTextCodec::codecForLocale()->toUnicode(bytes));
}
