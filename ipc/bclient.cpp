/*
 * Connects to a named local socket and writes one text, blocking the caller throughout.
 * connectServer retries every 25 ms within one 30000 ms budget, and only when keepTrying is set
 * and the server is missing or refusing. sendMessage writes UTF-8 bytes, waits until all of them
 * have left, then disconnects. It sends only over a connected socket, so connectServer must come
 * first.
 */
#include "bclient.h"

#include "channellogging_p.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QThread>

namespace {
constexpr int kRetryPauseMs = 25;
}

BClient::BClient(QObject* parent)
    : QObject(parent)
    , m_socket(new QLocalSocket(this))
{
}

BClient::~BClient() = default;

bool BClient::connectServer(const QString& name, bool keepTrying, const std::function<bool()>& stopWaiting)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        m_socket->connectToServer(name, QIODevice::ReadWrite);
        // Each attempt gets only what is left of the shared budget: after 29990 ms, the wait is 10
        // ms.
        const int left = int(qMax<qint64>(0, kWaitMs - clock.elapsed()));
        if (m_socket->waitForConnected(left))
            return true;
        const bool notListening = m_socket->error() == QLocalSocket::ServerNotFoundError
            || m_socket->error() == QLocalSocket::ConnectionRefusedError;
        const QString error = m_socket->errorString();
        // abort resets the socket so the next connectToServer starts clean.
        m_socket->abort();
        if (keepTrying && notListening && stopWaiting && stopWaiting())
            return false;
        // No retry is made when the pause alone would reach the budget.
        if (!keepTrying || !notListening || clock.elapsed() + kRetryPauseMs >= kWaitMs) {
            qCWarning(lcChannel) << "[BClient] cannot reach" << name << error;
            return false;
        }
        QThread::msleep(kRetryPauseMs);
    }
}

bool BClient::sendMessage(const QString& text)
{
    if (m_socket->state() != QLocalSocket::ConnectedState)
        return false;
    m_socket->write(text.toUtf8());
    m_socket->flush();
    while (m_socket->bytesToWrite() > 0) {
        if (!m_socket->waitForBytesWritten(kWaitMs)) {
            qCWarning(lcChannel) << "[BClient] message not sent:" << m_socket->errorString();
            return false;
        }
    }
    // Written is delivered: the server reads it to the end of the stream whether or not
    // this side is still there, so the two waits above are all a sender ever spends.
    m_socket->disconnectFromServer();
    return true;
}
