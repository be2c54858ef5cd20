#pragma once

#include <QFuture>
#include <QJsonObject>
#include <QList>
#include <atomic>
#include <map>
#include <memory>

class QMutex;
class QSemaphore;
class WebBridge;

// The messages on their way to the pages: one queue per page type, drained by its own
// worker on the global thread pool, which writes one message to the type's bridge every
// kDeliveryGapMs so that the page takes them one at a time. Queues are filled and dropped
// on the GUI thread; the workers only take from them.
class MessageQueues
{
public:
    static constexpr int kDeliveryGapMs = 10;

    // One page type's queue, shared between the GUI thread and its worker.
    struct SendInfo
    {
        WebBridge* bridge = nullptr;    // guarded by mutex; null while the type has no view
        std::unique_ptr<QMutex> mutex;  // guards bridge and queue
        QList<QJsonObject> queue;
        QFuture<void> future;
        std::unique_ptr<QSemaphore> semaphore;  // a permit per queued message, one more at shutdown
    };

    MessageQueues();
    // Ends every worker promptly; messages still waiting are discarded.
    ~MessageQueues();
    MessageQueues(const MessageQueues&) = delete;
    MessageQueues& operator=(const MessageQueues&) = delete;

    // Queues the message for the type's bridge, starting the type's worker on first use.
    void post(int type, WebBridge* bridge, const QJsonObject& message);
    // The type's view is gone: its bridge is no longer written and what waits is dropped.
    void drop(int type);

    // The worker of one page type.
    static void send(MessageQueues* queues, SendInfo* info);

private:
    std::map<int, SendInfo> m_sendInfos;  // node-based: workers hold pointers to the values
    std::atomic_bool m_stopping{false};
};
