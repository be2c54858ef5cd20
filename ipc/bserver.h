#pragma once

#include "velmoraipc_export.h"

#include <QHash>
#include <QObject>
#include <QTimer>

#include <memory>

class QLocalServer;
class QLocalSocket;

// A program's single-instance server, transport only: what a message means is the receiving
// program's business (the launcher's CommandParser). Each connection carries one message:
// its bytes are gathered until the peer disconnects or stays silent for kIdleMs after its
// first bytes (kFirstBytesMs before them), then decoded with the locale codec and delivered
// once. A connection that sends more than kMaxMessageBytes is dropped. Only the same user
// may connect. A server that can no longer be reached (Qt closed it after an accept failed
// for want of file descriptors, or someone removed its socket file) is noticed within
// kWatchMs and listens again as soon as it can.
class VELMORAIPC_EXPORT BServer : public QObject
{
    Q_OBJECT

public:
    static constexpr int kIdleMs = 500;
    static constexpr int kFirstBytesMs = 30000;  // as long as a sender's own wait to write
    static constexpr qint64 kMaxMessageBytes = 1024 * 1024;
    // Rare: each check wakes an idle program, and most of an idle Farplay's wake-ups were
    // this check when it ran every second.
    static constexpr int kWatchMs = 5000;

    explicit BServer(QObject* parent = nullptr);
    ~BServer() override;

    void start(const QString& name);
    bool isListening() const;
    // Stops listening and removes the server's name; connections under way are left alone.
    void stop();

signals:
    // One whole message, decoded.
    void messageReceived(const QString& text);

private slots:
    void onNewConnection();
    void onReadyRead();

private:
    void gather(QLocalSocket* socket);
    void onQuiet(QLocalSocket* socket);
    void finish(QLocalSocket* socket);
    bool listen();
    void watch();
    // Why a server that was listening cannot be reached any more.
    QString lossReason() const;

    std::unique_ptr<QLocalServer> m_server;  // made anew by each attempt to listen
    QString m_name;
    QTimer m_watch;
    bool m_lost = false;  // closed under us, not listening again yet
    QHash<QLocalSocket*, QByteArray> m_pending;
};
