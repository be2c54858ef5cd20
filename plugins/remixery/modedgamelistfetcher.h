#pragma once

#include "httptaskinfo.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class IFileDownHandle;
struct LauncherInterfaces;

// Asks the game list service for the moded game list through the network plug-in, one
// request at a time. A request that has neither finished nor failed kTimeoutMs after it was
// sent counts as failed, and the answer it may still get is ignored; a failed request is
// sent again kRetryMs later, without limit, for the country known then. A country given
// while a request is under way is asked for as soon as that one has ended. GUI thread; the
// answers may arrive on any thread.
class ModedGameListFetcher : public QObject
{
    Q_OBJECT

public:
    static constexpr int kTimeoutMs = 30000;  // as long as an APK address may take
    static constexpr int kRetryMs = 3000;

    // The interfaces are read at each request; handle receives the network plug-in's
    // callbacks, which hand them to answer.
    ModedGameListFetcher(const LauncherInterfaces& launcher, IFileDownHandle* handle, QObject* parent = nullptr);

    // Asks for the list of that country (all countries when empty).
    void request(const QString& country);
    // No further request or retry: the interfaces are about to go.
    void stop();
    // An answer from the network plug-in, on any thread; tasks of other names are ignored.
    void answer(const HttpTaskInfo& task, bool finished);

    // Tests shorten the time-out.
    void setTimeout(int milliseconds) { m_timeout.setInterval(milliseconds); }

signals:
    // The body of a finished request.
    void listArrived(const QByteArray& body);

private:
    void send();
    void onEnded(const QString& requestId, bool finished, const QByteArray& body);
    void onTimedOut();
    // A request ended without a list: at once for a newer country, else after kRetryMs.
    void askAgain();

    const LauncherInterfaces& m_launcher;
    IFileDownHandle* const m_handle;
    QString m_country;
    QString m_underWay;   // the request id of the request under way; empty when none is
    quint64 m_sent = 0;   // requests sent, for their ids
    bool m_newCountry = false;  // given while a request was under way
    QTimer m_timeout;
    QTimer m_retry;
};
