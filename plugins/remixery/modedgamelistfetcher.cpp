/*
 * Runs one moded game list request at a time. request records the country and sends at once unless
 * a request is under way. send tags each request with a fresh numeric id and arms the time-out,
 * and answer copies the network plug-in's result and queues it to this object's thread. onEnded
 * accepts only the id still under way. A failure or a time-out goes through askAgain, which sends
 * at once for a country given meanwhile and otherwise starts the single-shot retry timer, whose
 * timeout calls send again; stop clears the id, so an answer still coming is dropped.
 */
#include "modedgamelistfetcher.h"

#include "ihttpdaomgr.h"
#include "launcherinterfaces.h"
#include "modedgamelist.h"
#include "remixerylogging.h"

#include <QDebug>

ModedGameListFetcher::ModedGameListFetcher(const LauncherInterfaces& launcher, IFileDownHandle* handle,
                                           QObject* parent)
    : QObject(parent)
    , m_launcher(launcher)
    , m_handle(handle)
{
    // Both timers are single-shot: the time-out covers one request, and the retry fires once per
    // failure until askAgain starts it again.
    m_timeout.setSingleShot(true);
    m_timeout.setInterval(kTimeoutMs);
    connect(&m_timeout, &QTimer::timeout, this, &ModedGameListFetcher::onTimedOut);
    m_retry.setSingleShot(true);
    m_retry.setInterval(kRetryMs);
    connect(&m_retry, &QTimer::timeout, this, &ModedGameListFetcher::send);
}

void ModedGameListFetcher::request(const QString& country)
{
    m_country = country;
    m_retry.stop();  // the new country replaces the pending retry
    // A request under way is not interrupted: m_newCountry makes onEnded or askAgain send again
    // for m_country once it ends.
    if (!m_underWay.isEmpty()) {
        m_newCountry = true;
        return;
    }
    send();
}

void ModedGameListFetcher::stop()
{
    m_retry.stop();
    m_timeout.stop();
    m_underWay.clear();
}

void ModedGameListFetcher::send()
{
    IHttpDaoMgr* http = m_launcher.httpDaoMgr;
    // Without the HTTP manager nothing is sent and no timer starts, so no retry follows either.
    if (!http)
        return;
    m_newCountry = false;
    // Ids count up from 1, so an answer to an older request, such as "3" while "4" is under way,
    // never matches m_underWay.
    m_underWay = QString::number(++m_sent);
    HttpTaskInfo task = ModedGameList::requestTask(m_country, m_underWay, m_handle);
    m_timeout.start();
    http->addTask(task, 1);
    qCInfo(lcRemixery) << "[booting time][start]: GetModedGameList";
    qCInfo(lcRemixery) << "[RM] Get moded games request sent: " << task.url;
}

void ModedGameListFetcher::answer(const HttpTaskInfo& task, bool finished)
{
    if (task.name != ModedGameList::kTaskName)
        return;
    // Copies only: the task is the network plug-in's, on its thread.
    const QString requestId = task.requestId;
    // Only a finished task's data is copied; a failed answer carries an empty body.
    const QByteArray body = finished ? task.data : QByteArray();
    QMetaObject::invokeMethod(
        this, [this, requestId, finished, body] { onEnded(requestId, finished, body); }, Qt::QueuedConnection);
}

void ModedGameListFetcher::onEnded(const QString& requestId, bool finished, const QByteArray& body)
{
    // This also drops answers that arrive after a time-out or stop has cleared m_underWay.
    if (m_underWay.isEmpty() || requestId != m_underWay) {
        qCInfo(lcRemixery) << "[RM] answer to a moded game list request given up on, ignored:" << requestId;
        return;
    }
    m_underWay.clear();
    m_timeout.stop();
    if (finished) {
        qCInfo(lcRemixery) << "[RM] Moded game list downloaded finished, resloving...";
        qCInfo(lcRemixery) << "[booting time][finish]: GetModedGameList";
        // send runs before the signal, so m_underWay already names the newer request while
        // listeners handle this older body.
        if (m_newCountry)
            send();  // the country changed meanwhile: ask for the latest now
        emit listArrived(body);
        return;
    }
    askAgain();
}

void ModedGameListFetcher::onTimedOut()
{
    qCWarning(lcRemixery) << "[RM] Getting moded game list: no answer within" << m_timeout.interval()
                          << "ms, given up on request" << m_underWay;
    m_underWay.clear();
    askAgain();
}

void ModedGameListFetcher::askAgain()
{
    if (m_newCountry) {
        qCInfo(lcRemixery) << "[RM] Getting moded game list failed, asking again for the latest country";
        send();
        return;
    }
    qCInfo(lcRemixery) << "[RM] Getting moded game list failed, retring in 3 sec...";
    m_retry.start();
}
