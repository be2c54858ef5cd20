#pragma once

#include "fakelauncher.h"
#include "httptaskinfo.h"
#include "ifiledownhandle.h"
#include "ihttpdaomgr.h"

#include <QMutex>
#include <QObject>
#include <QHash>
#include <QSet>
#include <QThread>

#include <atomic>

// The launcher's plug-ins as separately loaded plug-ins see them: one object answering
// every interface of the catalogue the Remixery plug-in uses, found through qobject_cast.
class FakePlatform : public QObject, public FakeLauncher
{
    Q_OBJECT
    Q_INTERFACES(IMainWindow IMyGame ISimulatorMgr IStrategy ISetting IAccount IBuriedpoint IBrowser)

public:
    QObject* getObject() override { return this; }
    void registerReceiver(QObject* receiver) override
    {
        FakeLauncher::registerReceiver(receiver);
        settingReceiver = receiver;
    }

    QObject* settingReceiver = nullptr;

signals:
    void changeAccountInfo(const ACCOUNTINFO& info);
};

// The network plug-in's task manager. Each task is answered from a thread of its own, as
// the real one may do: finished with the body, or failed when there is none. removeHandle
// waits for a callback that is under way, and none follows it.
class FakeHttpDaoMgr : public QObject, public IHttpDaoMgr
{
    Q_OBJECT
    Q_INTERFACES(IHttpDaoMgr)

public:
    ~FakeHttpDaoMgr() override
    {
        for (QThread* thread : qAsConst(m_threads)) {
            thread->wait();
            delete thread;
        }
    }

    QByteArray body;    // empty: every task fails
    bool hold = false;  // tasks wait for answerHeld() instead of being answered at once
    QStringList urls;
    QList<int> modes;

    void addTask(HttpTaskInfo& task, int mode) override
    {
        urls.append(task.url);
        modes.append(mode);
        HttpTaskInfo answer = task;
        answer.data = body;
        if (hold)
            m_held.append(answer);
        else
            answerFromThread(answer);
    }

    // Answers the oldest held task; false when none is held.
    bool answerHeld()
    {
        if (m_held.isEmpty())
            return false;
        answerFromThread(m_held.takeFirst());
        return true;
    }

    void removeHandle(IFileDownHandle* handle) override
    {
        QMutexLocker lock(&m_mutex);
        // Which class was being destroyed when the handle was first removed: a handle still
        // whole is its plug-in object; in the interface's own destructor it is no QObject.
        if (!m_removed.contains(handle)) {
            const QObject* object = dynamic_cast<QObject*>(handle);
            m_removedFrom.insert(handle, object ? QByteArray(object->metaObject()->className()) : QByteArray());
        }
        m_removed.insert(handle);
    }

    // The class name recorded by the first removeHandle of handle (empty when it came from
    // the interface's own destructor).
    QByteArray removedFrom(IFileDownHandle* handle)
    {
        QMutexLocker lock(&m_mutex);
        return m_removedFrom.value(handle);
    }
    int floodCalls() const { return m_floodCalls; }

    // Calls back count times from a thread of its own, as fast as it can, until removed.
    void flood(IFileDownHandle* handle, const HttpTaskInfo& task, int count)
    {
        QThread* thread = QThread::create([this, handle, task, count] {
            for (int i = 0; i < count; ++i) {
                QMutexLocker lock(&m_mutex);
                if (m_removed.contains(handle))
                    return;
                handle->onDownloadFinished(task);
                ++m_floodCalls;
            }
        });
        m_threads.append(thread);
        thread->start();
    }

private:
    void answerFromThread(const HttpTaskInfo& answer)
    {
        QThread* thread = QThread::create([this, answer] {
            QMutexLocker lock(&m_mutex);
            if (m_removed.contains(answer.handle))
                return;
            if (answer.data.isEmpty())
                answer.handle->onDownloadFailed(answer);
            else
                answer.handle->onDownloadFinished(answer);
        });
        m_threads.append(thread);
        thread->start();
    }

    QMutex m_mutex;
    QSet<IFileDownHandle*> m_removed;
    QHash<IFileDownHandle*, QByteArray> m_removedFrom;
    QList<HttpTaskInfo> m_held;
    std::atomic_int m_floodCalls{0};
    QList<QThread*> m_threads;
};
