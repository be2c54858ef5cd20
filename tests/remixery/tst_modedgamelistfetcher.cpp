#include "fakeplatform.h"
#include "hubcore.h"
#include "logcapture.h"
#include "modedgamelistfetcher.h"
#include "testhome.h"
#include "testjson.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

const char kTwoGames[] = "{'data':[{'id':'7','packageName':'com.a','name':'Alpha'},{'id':'8','packageName':'com.b'}]}";
const QString kTimedOut = QStringLiteral("[RM] Getting moded game list: no answer within");
const QString kRetrying = QStringLiteral("[RM] Getting moded game list failed, retring in 3 sec...");
const QString kSent = QStringLiteral("[RM] Get moded games request sent: ");
const QString kIgnored = QStringLiteral("[RM] answer to a moded game list request given up on, ignored:");
constexpr int kTimeoutMs = 300;  // instead of the fetcher's 30 s

// The network plug-in's callbacks, handed to the fetcher as the plug-in object hands them.
struct FetcherHandle : IFileDownHandle
{
    void onDownloadFinished(const HttpTaskInfo& task) override { fetcher->answer(task, true); }
    void onDownloadProgress(const HttpTaskInfo&, qint64, qint64) override {}
    void onDownloadFailed(const HttpTaskInfo& task) override { fetcher->answer(task, false); }

    ModedGameListFetcher* fetcher = nullptr;
};

// A fetcher whose network plug-in answers only when told to, from a thread of its own, and
// what it logs and hands on.
struct FetcherRig
{
    FetcherRig()
    {
        launcher.httpDaoMgr = &http;
        http.hold = true;
        handle.fetcher = &fetcher;
        fetcher.setTimeout(kTimeoutMs);
    }

    LogCapture log;
    LauncherInterfaces launcher;
    FetcherHandle handle;
    ModedGameListFetcher fetcher{launcher, &handle};
    QSignalSpy arrived{&fetcher, &ModedGameListFetcher::listArrived};
    FakeHttpDaoMgr http;  // first to go: its threads end before the fetcher does
};

// Where each of the texts first appears in the log; -1 when it does not.
QList<int> positions(const QStringList& lines, const QStringList& texts)
{
    QList<int> found;
    for (const QString& text : texts) {
        int at = -1;
        for (int i = 0; i < lines.size() && at < 0; ++i) {
            if (lines.at(i).contains(text))
                at = i;
        }
        found.append(at);
    }
    return found;
}

} // namespace

// The moded game list request: one at a time, a time-out for an answer that never comes,
// the retry after a failure and the answers that come too late.
class TestModedGameListFetcher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        Hubcore::instance()->setAppconfigValue(GameListService, QStringLiteral("http://games.test"));
    }

    // The network plug-in drops the task: the request counts as failed after the time-out,
    // the list is asked for again, and the dropped task's late answer changes nothing.
    void droppedRequestIsAskedAgain()
    {
        FetcherRig rig;
        rig.http.body = jsonText(kTwoGames);
        rig.fetcher.request(QStringLiteral("US"));
        QCOMPARE(rig.http.urls, QStringList{"http://games.test/api/game/list?country=US"});

        QTRY_COMPARE_WITH_TIMEOUT(rig.http.urls.size(), 2, ModedGameListFetcher::kRetryMs + 10000);
        QCOMPARE(rig.http.urls.at(1), QStringLiteral("http://games.test/api/game/list?country=US"));
        // Given up on, then the retry the log announced, in that order.
        const QList<int> order = positions(rig.log.lines(), {kTimedOut, kRetrying});
        QVERIFY2(order.at(0) >= 0 && order.at(0) < order.at(1), qPrintable(rig.log.lines().join('\n')));
        QCOMPARE(rig.log.count(kSent), 2);
        QCOMPARE(rig.log.lines().mid(order.at(1)).filter(kSent).size(), 1);

        QVERIFY(rig.http.answerHeld());  // the dropped task after all
        QTRY_COMPARE(rig.log.count(kIgnored), 1);
        QCOMPARE(rig.arrived.count(), 0);
        QVERIFY(rig.http.answerHeld());  // the retry's
        QTRY_COMPARE(rig.arrived.count(), 1);
        QCOMPARE(rig.arrived.first().first().toByteArray(), jsonText(kTwoGames));
        QCOMPARE(rig.log.count(kRetrying), 1);
    }

    // Whenever the log says that a retry comes in 3 s, one does; when a newer country is
    // waiting, it is asked for at once instead.
    void requestThatEndsWithoutAList_data()
    {
        QTest::addColumn<bool>("timesOut");  // else it fails
        QTest::addColumn<bool>("newCountry");  // given while the request is under way
        QTest::newRow("fails") << false << false;
        QTest::newRow("times out") << true << false;
        QTest::newRow("fails, a new country waiting") << false << true;
        QTest::newRow("times out, a new country waiting") << true << true;
    }

    void requestThatEndsWithoutAList()
    {
        QFETCH(bool, timesOut);
        QFETCH(bool, newCountry);
        FetcherRig rig;
        rig.fetcher.request(QStringLiteral("US"));
        if (newCountry)
            rig.fetcher.request(QStringLiteral("FR"));
        QCOMPARE(rig.http.urls.size(), 1);  // one request at a time
        if (!timesOut)
            QVERIFY(rig.http.answerHeld());  // without a body: failed

        QTRY_COMPARE_WITH_TIMEOUT(rig.http.urls.size(), 2, ModedGameListFetcher::kRetryMs + 10000);
        QCOMPARE(rig.http.urls.at(1), newCountry ? QStringLiteral("http://games.test/api/game/list?country=FR")
                                                 : QStringLiteral("http://games.test/api/game/list?country=US"));
        QCOMPARE(rig.log.count(kTimedOut), timesOut ? 1 : 0);
        QCOMPARE(rig.log.count(kRetrying), newCountry ? 0 : 1);
    }

    // After stop, nothing more goes out, and an answer that still comes is ignored.
    void stoppedFetcherAsksNothingMore()
    {
        FetcherRig rig;
        rig.http.body = jsonText(kTwoGames);
        rig.fetcher.request(QStringLiteral("US"));
        rig.fetcher.stop();
        QVERIFY(rig.http.answerHeld());
        QTRY_COMPARE(rig.log.count(kIgnored), 1);
        QTest::qWait(kTimeoutMs + 200);  // nothing more arrives
        QCOMPARE(rig.http.urls.size(), 1);
        QCOMPARE(rig.arrived.count(), 0);
    }

private:
    TestHome m_home;
};

QTEST_GUILESS_MAIN(TestModedGameListFetcher)
#include "tst_modedgamelistfetcher.moc"
