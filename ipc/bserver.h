#pragma once

#include "velmoraipc_export.h"
#include "imygame.h"

#include <QHash>
#include <QObject>
#include <QTimer>

#include <memory>

class QLocalServer;
class QLocalSocket;

// A program's single-instance server. Each connection carries one message: its bytes are
// gathered until the peer disconnects or stays silent for kIdleMs, then decoded with the
// locale codec and handled once. A connection that sends more than kMaxMessageBytes is
// dropped. Only the same user may connect. A server that Qt closed (an accept failed when
// the process ran out of file descriptors) is noticed within kWatchMs and listens again as
// soon as it can.
//
// The receive step depends on the program: the launcher's turns the message into the
// signals below (send()); Farplay's emits playFarplay with the text unchanged.
class VELMORAIPC_EXPORT BServer : public QObject
{
    Q_OBJECT

public:
    enum class Program { Launcher, Farplay };

    static constexpr int kIdleMs = 500;
    static constexpr qint64 kMaxMessageBytes = 1024 * 1024;
    // Rare: each check wakes an idle program, and most of an idle Farplay's wake-ups were
    // this check when it ran every second.
    static constexpr int kWatchMs = 5000;

    explicit BServer(QObject* parent = nullptr, Program program = Program::Launcher);
    ~BServer() override;

    void start(const QString& name);
    bool isListening() const;
    // Stops listening and removes the server's name; connections under way are left alone.
    void stop();
    // The launcher's receive step; fromSocket is false for the launcher's own argument.
    void send(const QString& text, const bool fromSocket);

signals:
    void windowToTop();
    void getSsoInfo();
    void showGameType(IMyGame::GameType tp);
    void flePlayGame(const QString& package, const QString& instance);
    void deepLink(const QString& pkg, const QString& promoPkg, const QString& linkValue);
    void loginPageShow();
    void closeLogin();
    void shareMod(const QString& modId);

    void playFarplay(const QString& param);

private slots:
    void onNewConnection();
    void onReadyRead();

private:
    void gather(QLocalSocket* socket);
    void onQuiet(QLocalSocket* socket);
    void finish(QLocalSocket* socket);
    void receiveJson(const QString& text, bool fromSocket);
    void receiveCommand(const QString& text);
    bool listen();
    void watch();

    Program m_program;
    std::unique_ptr<QLocalServer> m_server;  // made anew by each attempt to listen
    QString m_name;
    QTimer m_watch;
    bool m_lost = false;  // closed under us, not listening again yet
    QHash<QLocalSocket*, QByteArray> m_pending;
};
