/*
 * Serves HTTP on the IPv4 loopback address from fixed routes, redirects and folders mapped to URL
 * prefixes. Every connection arrives as an unencrypted QSslSocket. At each readyRead, startTls
 * first checks for a TLS handshake, which lets one port answer both http and https. The request
 * head is gathered in a socket property until the blank line, then answered once. Each target is
 * recorded for requestCount and emitted as requested before m_mode chooses between serving,
 * leaving the connection hanging, or dropping it.
 */
#include "localhttpserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSslSocket>
#include <QTcpServer>

namespace {

// Hands every connection over as a QSslSocket that is still unencrypted, so that the server
// can start TLS on those that open with a handshake and answer the others in plain HTTP.
class TlsCapableServer : public QTcpServer
{
public:
    using QTcpServer::QTcpServer;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        // The socket is parented to the server, and it is deleted at once when the descriptor
        // cannot be taken over.
        auto* socket = new QSslSocket(this);
        if (socket->setSocketDescriptor(descriptor))
            addPendingConnection(socket);
        else
            delete socket;
    }
};

constexpr char kTlsHandshake = 0x16;  // the first byte of a TLS record that opens a handshake

} // namespace

LocalHttpServer::LocalHttpServer(QObject* parent)
    : QObject(parent)
    , m_server(new TlsCapableServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several connections, so the loop drains them all; each socket
        // deletes itself after it disconnects.
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

bool LocalHttpServer::listen(quint16 port)
{
    return m_server->listen(QHostAddress::LocalHost, port);
}

QUrl LocalHttpServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server->serverPort()).arg(path));
}

QUrl LocalHttpServer::secureUrl(const QString& path) const
{
    QUrl secure = url(path);
    // Only the scheme differs; the same port serves TLS because startTls detects the handshake.
    secure.setScheme(QStringLiteral("https"));
    return secure;
}

void LocalHttpServer::setTls(const QSslCertificate& certificate, const QSslKey& key)
{
    // Applies to connections that have not been upgraded yet; without a certificate, startTls
    // never upgrades.
    m_certificate = certificate;
    m_key = key;
}

bool LocalHttpServer::startTls(QTcpSocket* socket)
{
    auto* tls = qobject_cast<QSslSocket*>(socket);
    // An already encrypted socket is left alone, so after the upgrade its decrypted data goes on
    // to the HTTP parsing in onReadyRead.
    if (m_certificate.isNull() || !tls || tls->mode() != QSslSocket::UnencryptedMode)
        return false;
    // Peeked from the connection itself, so the handshake is still there for TLS to read.
    char first = 0;
    if (tls->peek(&first, 1) != 1 || first != kTlsHandshake)
        return false;
    tls->setLocalCertificate(m_certificate);
    tls->setPrivateKey(m_key);
    // Returning true makes onReadyRead stop here; the request is read at a later readyRead, once
    // it has been decrypted.
    tls->startServerEncryption();
    return true;
}

void LocalHttpServer::setRoute(const QString& path, const QByteArray& body, const QByteArray& contentType)
{
    m_routes.insert(path, Route{body, contentType, QByteArray()});
}

void LocalHttpServer::setFolder(const QString& prefix, const QString& folder)
{
    m_folders.insert(prefix, QDir(folder).absolutePath());
}

int LocalHttpServer::requestCount(const QString& path) const
{
    int count = 0;
    for (const QString& target : m_requests) {
        // The query is ignored, so "/a?x=1" counts toward "/a".
        if (target.section(QLatin1Char('?'), 0, 0) == path)
            ++count;
    }
    return count;
}

void LocalHttpServer::onReadyRead(QTcpSocket* socket)
{
    if (startTls(socket))
        return;
    // The request line and headers, then nothing: only GET is served.
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    socket->setProperty("head", head);
    // The answered flag makes sure bytes arriving after the blank line do not trigger a second
    // answer.
    if (!head.contains("\r\n\r\n") || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);
    // "GET /x?y HTTP/1.1" gives the target "/x?y"; a request line without a second field gives an
    // empty target, which is still recorded.
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    const QString target = requestLine.size() > 1 ? QString::fromLatin1(requestLine.at(1)) : QString();
    // The target is recorded and emitted before the mode is checked, so hung and dropped requests
    // are counted too.
    m_requests.append(target);
    emit requested(target);
    answer(socket, target);
}

void LocalHttpServer::answer(QTcpSocket* socket, const QString& target)
{
    switch (m_mode) {
    case Mode::Hang:
        // In Hang mode the connection stays open with no reply.
        return;
    case Mode::Drop:
        socket->abort();
        socket->deleteLater();
        return;
    case Mode::Serve:
        break;
    }
    Route route;
    const bool found = findRoute(target.section(QLatin1Char('?'), 0, 0), route);
    // A route with a location answers with a 302 redirect and an empty body.
    if (found && !route.location.isEmpty()) {
        socket->write("HTTP/1.0 302 Found\r\nLocation: " + route.location
                      + "\r\nContent-Length: 0\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    // An unknown path gets a plain-text 404 reply.
    const QByteArray body = found ? route.body : QByteArrayLiteral("not found");
    QByteArray response = found ? QByteArrayLiteral("HTTP/1.0 200 OK\r\n") : QByteArrayLiteral("HTTP/1.0 404 Not Found\r\n");
    response += "Content-Type: " + (found ? route.contentType : QByteArrayLiteral("text/plain")) + "\r\n";
    response += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    response += "Cache-Control: no-store\r\nConnection: close\r\n\r\n" + body;
    socket->write(response);
    // Connection: close plus disconnectFromHost closes the socket after the queued reply has been
    // written.
    socket->disconnectFromHost();
}

void LocalHttpServer::setRedirect(const QString& path, const QUrl& location)
{
    // Replaces any fixed route at the same path, and a later setRoute replaces the redirect in
    // turn.
    m_routes.insert(path, Route{QByteArray(), QByteArray(), location.toEncoded()});
}

bool LocalHttpServer::findRoute(const QString& path, Route& route) const
{
    // Fixed routes win over folders that share their prefix.
    const auto fixed = m_routes.constFind(path);
    if (fixed != m_routes.constEnd()) {
        route = *fixed;
        return true;
    }
    for (auto it = m_folders.cbegin(); it != m_folders.cend(); ++it) {
        // The first folder whose prefix matches decides the result: a path that leaves the folder,
        // or a file that cannot be read, returns false without trying any other folder.
        if (!path.startsWith(it.key()))
            continue;
        // Percent-decoding comes before cleanPath, so encoded dots collapse as well.
        QString relative = QUrl::fromPercentEncoding(path.mid(it.key().size()).toUtf8());
        // Prefix "/remixery/" and the path "/remixery/" give "index.html".
        if (relative.isEmpty() || relative.endsWith(QLatin1Char('/')))
            relative += QStringLiteral("index.html");
        // Nothing outside the folder is served.
        const QString file = QDir::cleanPath(it.value() + QLatin1Char('/') + relative);
        // "/remixery/../x" cleans to the folder's parent followed by "/x", so it fails this check.
        if (!file.startsWith(it.value() + QLatin1Char('/')))
            return false;
        QFile content(file);
        if (!content.open(QIODevice::ReadOnly))
            return false;
        static const QMap<QString, QByteArray> types{
            {QStringLiteral("html"), "text/html; charset=utf-8"}, {QStringLiteral("js"), "application/javascript"},
            {QStringLiteral("css"), "text/css"}, {QStringLiteral("svg"), "image/svg+xml"},
            {QStringLiteral("png"), "image/png"}, {QStringLiteral("json"), "application/json"}};
        route.body = content.readAll();
        // The suffix is compared in lower case, so "A.PNG" is served as image/png; unlisted
        // suffixes get application/octet-stream.
        route.contentType = types.value(QFileInfo(file).suffix().toLower(), "application/octet-stream");
        return true;
    }
    return false;
}
