#pragma once

#include "velmoraipc_export.h"

#include <QLocalSocket>
#include <QObject>
#include <functional>

// Sends one text message to a program's single-instance server: connect, send, destroy.
// The calls block the calling thread, each for at most 30000 ms (connect, then write);
// failures are logged and answered false.
class VELMORAIPC_EXPORT BClient : public QObject
{
    Q_OBJECT

public:
    static constexpr int kWaitMs = 30000;

    explicit BClient(QObject* parent = nullptr);
    ~BClient() override;

    // Whether the server was reached. keepTrying: a server that is not listening (its
    // program is still starting, or already ending) is tried again until the wait is over
    // or stopWaiting answers true, instead of giving up at once.
    bool connectServer(const QString& name, bool keepTrying = false, const std::function<bool()>& stopWaiting = {});
    // Whether the whole message went out; nothing is sent without a connection.
    bool sendMessage(const QString& text);

private:
    QLocalSocket* m_socket;  // a child
};
