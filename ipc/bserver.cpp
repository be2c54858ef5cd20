#include "bserver.h"

#include "channellogging_p.h"

#include <QDebug>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QTextCodec>
#include <QTimer>

namespace {

const QString kJsonPrefix = QStringLiteral("VelmoraDeck:");
const QString kLoginPageShow = QStringLiteral("-loginPageShow");

bool containsNoCase(const QString& text, const QString& part)
{
    return text.contains(part, Qt::CaseInsensitive);
}

QString withoutNoCase(QString text, const QString& part)
{
    return text.remove(part, Qt::CaseInsensitive);
}

} // namespace

BServer::BServer(QObject* parent, Program program)
    : QObject(parent)
    , m_program(program)
{
    m_watch.setInterval(kWatchMs);
    m_watch.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_watch, &QTimer::timeout, this, &BServer::watch);
}

BServer::~BServer() = default;

void BServer::start(const QString& name)
{
    if (m_program == Program::Launcher)
        qCDebug(lcChannel) << "Run Server ok";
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

void BServer::watch()
{
    if (isListening())
        return;
    if (!m_lost) {
        m_lost = true;
        qCWarning(lcChannel) << "[BServer] no longer listening on" << m_name << m_server->errorString()
                   << "- listening again when the process has file descriptors to spare";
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
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        idle->setInterval(kIdleMs);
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
    if (auto* idle = socket->findChild<QTimer*>())
        idle->start();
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
    const QString text = QTextCodec::codecForLocale()->toUnicode(bytes);
    if (m_program == Program::Launcher)
        send(text, true);
    else
        emit playFarplay(text);
}

void BServer::send(const QString& text, const bool fromSocket)
{
    qCInfo(lcChannel) << "[BServer receive]: " << text;
    if (!containsNoCase(text, kLoginPageShow))
        emit windowToTop();
    if (containsNoCase(text, kJsonPrefix))
        receiveJson(withoutNoCase(text, kJsonPrefix), fromSocket);
    else
        receiveCommand(text);
}

void BServer::receiveJson(const QString& text, bool fromSocket)
{
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(text.toUtf8(), &error).object();
    if (error.error != QJsonParseError::NoError)
        return;
    const QString event = root.value(QStringLiteral("event")).toString();
    const bool hasData = root.contains(QStringLiteral("data"));
    const QJsonObject data = root.value(QStringLiteral("data")).toObject();
    auto member = [&data](const char* key) { return data.value(QLatin1String(key)).toString(); };

    if (event == QLatin1String("accountEvoke")) {
        if (fromSocket)
            emit getSsoInfo();
    } else if (event == QLatin1String("webfle")) {
        if (hasData && data.contains(QStringLiteral("package")))
            emit flePlayGame(member("package"), QString());
    } else if (event == QLatin1String("launchApp")) {
        if (!hasData)
            return;
        const QString pkg = member("pkg");
        const QString linkValue = member("linkValue");
        if (!pkg.isEmpty() || !linkValue.isEmpty())
            emit deepLink(pkg, member("promoPkg"), linkValue);
    } else if (event == QLatin1String("shortcut")) {
        if (!hasData || !data.contains(QStringLiteral("package")))
            return;
        const QString instance = member("instance");
        const QString package = member("package");
        qCInfo(lcChannel) << "[shortcut]:" << "package=" << package << ", " << "instance=" << instance;
        emit flePlayGame(package, instance);
    } else if (event == QLatin1String("sharemod")) {
        if (hasData && data.contains(QStringLiteral("shareid")))
            emit shareMod(member("shareid"));
    }
}

void BServer::receiveCommand(const QString& text)
{
    if (text == QLatin1String("-farplays"))
        return;
    if (text == QLatin1String("-mygames"))
        emit showGameType(IMyGame::MyGames);
    else if (text == QLatin1String("-gamecenter"))
        emit showGameType(IMyGame::GameCenter);
    else if (containsNoCase(text, QStringLiteral("-fle=")))
        emit flePlayGame(withoutNoCase(text, QStringLiteral("-fle=")), QString());
    else if (containsNoCase(text, kLoginPageShow))
        emit loginPageShow();
    else if (text == QLatin1String("-remixery"))
        emit showGameType(IMyGame::Remixery);
    else if (containsNoCase(text, QStringLiteral("-closeLogin")))
        emit closeLogin();
}
