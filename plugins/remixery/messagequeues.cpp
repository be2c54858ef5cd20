#include "messagequeues.h"

#include "guithread.h"
#include "webbridge.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>

MessageQueues::MessageQueues() = default;

MessageQueues::~MessageQueues()
{
    m_stopping = true;
    for (auto& entry : m_sendInfos) {
        SendInfo& info = entry.second;
        if (!info.semaphore)
            continue;
        info.semaphore->release();
        info.future.waitForFinished();
    }
}

void MessageQueues::post(int type, WebBridge* bridge, const QJsonObject& message)
{
    VD_ASSERT_GUI_THREAD();
    SendInfo& info = m_sendInfos[type];
    if (!info.future.isRunning()) {
        info.mutex = std::make_unique<QMutex>();
        info.semaphore = std::make_unique<QSemaphore>(0);
        info.future = QtConcurrent::run(QThreadPool::globalInstance(), &MessageQueues::send, this, &info);
    }
    {
        QMutexLocker lock(info.mutex.get());
        info.bridge = bridge;  // a view made again has a new bridge
        info.queue.append(message);
    }
    info.semaphore->release();
}

void MessageQueues::drop(int type)
{
    VD_ASSERT_GUI_THREAD();
    const auto found = m_sendInfos.find(type);
    if (found == m_sendInfos.end() || !found->second.mutex)
        return;
    QMutexLocker lock(found->second.mutex.get());
    found->second.bridge = nullptr;
    found->second.queue.clear();
}

void MessageQueues::send(MessageQueues* queues, SendInfo* info)
{
    if (!queues || !info)
        return;
    QElapsedTimer sinceDelivery;  // from the start of the last delivery
    info->semaphore->acquire();
    while (!queues->m_stopping) {
        // The gap counts from the last delivery's start, so the delivery's own time is part
        // of it, not added to it. Paused outside the lock, so that a producer on the GUI
        // thread never waits for it.
        if (sinceDelivery.isValid()) {
            const qint64 leftUs = kDeliveryGapMs * 1000 - sinceDelivery.nsecsElapsed() / 1000;
            if (leftUs > 0)
                QThread::usleep(quint64(leftUs));
            if (queues->m_stopping)
                break;  // nothing leaves once the queues are going
        }
        {
            QMutexLocker lock(info->mutex.get());
            if (!info->queue.isEmpty() && info->bridge) {
                sinceDelivery.start();
                QJsonObject message = info->queue.takeFirst();
                message.insert(QStringLiteral("stamp"), QDateTime::currentDateTime().toMSecsSinceEpoch());
                info->bridge->setProperty("content", message);
            }
        }
        info->semaphore->acquire();
    }
}
