/*
 * Tests ModedGameList, the shared list of moded games. Availability comes from a setting, the
 * locale country and a geographic code. The request task is built from the configured service
 * address. A parsed response becomes the games, is handed to the browser plug-in, and is posted
 * once to each observer. APK addresses are looked up through the emulator manager. Each test
 * builds a FakeLauncher, which records calls in journal and keeps unanswered lookups in pendingApk
 * so a test can answer them later. The list is one shared instance, so each test parses its own
 * response first and puts back any timeout it changes.
 */
#include "fakelauncher.h"
#include "hubcore.h"
#include "ifiledownhandle.h"
#include "listobserver.h"
#include "logcapture.h"
#include "modedgamelist.h"
#include "modedgamelistchangedevent.h"
#include "testhome.h"
#include "testjson.h"

#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

namespace {

struct NoHandle : IFileDownHandle
{
    void onDownloadFinished(const HttpTaskInfo&) override {}
    void onDownloadProgress(const HttpTaskInfo&, qint64, qint64) override {}
    void onDownloadFailed(const HttpTaskInfo&) override {}
};

const char kTwoGames[] = "{'data':[{'id':'7','packageName':'com.a','name':'Alpha'},{'id':9,'packageName':'com.b'}]}";

// Keeps the number after the tag on each tagged line, in log order; for example "...callback-- 12"
// gives 12, and untagged lines are skipped.
QList<int> traceSteps(const QStringList& lines)
{
    QList<int> steps;
    const QString tag = QStringLiteral("[DEBUG_TRACKING] Apk url callback-- ");
    for (const QString& line : lines) {
        if (line.startsWith(tag))
            steps.append(line.mid(tag.size()).toInt());
    }
    return steps;
}

} // namespace

// The moded game list: availability, the request, the response, observers and APK lookups.
class TestModedGameList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        BEvent::init();
        Hubcore::instance()->setAppconfigValue(GameListService, QStringLiteral("http://games.test:8080"));
    }

    void availability_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("localeCountry");
        QTest::addColumn<QString>("geo");
        QTest::addColumn<bool>("available");
        QTest::newRow("United States") << true << int(QLocale::UnitedStates) << "US" << true;
        QTest::newRow("switched off") << false << int(QLocale::UnitedStates) << "US" << false;
        // A JP location turns the list off even under an English locale.
        QTest::newRow("located in Japan, English locale") << true << int(QLocale::UnitedKingdom) << "JP" << false;
        QTest::newRow("Japanese locale, located elsewhere") << true << int(QLocale::Japan) << "US" << false;
        // Lowercase "jp" does not match "JP", so this row is available.
        QTest::newRow("codes compare case-sensitively") << true << int(QLocale::Germany) << "jp" << true;
        // With no locale country and no location, nothing rules the list out.
        QTest::newRow("no location") << true << int(QLocale::AnyCountry) << "" << true;
    }

    void availability()
    {
        QFETCH(bool, enabled);
        QFETCH(int, localeCountry);
        QFETCH(QString, geo);
        QFETCH(bool, available);
        QCOMPARE(ModedGameList::availability(enabled, QLocale::Country(localeCountry), geo), available);
    }

    // The first answer is kept: with the setting off it is false, and turning the setting on
    // afterwards does not change it.
    void availabilityIsComputedOnce()
    {
        // The location is set to US, so only the setting could decide the answer.
        qputenv("VELMORA_GEO_ISO2", "US");
        Hubcore::instance()->setAppconfigValue(RemixeryEnabled, false);
        QVERIFY(!ModedGameList::shared().isRemixerySupported());
        Hubcore::instance()->setAppconfigValue(RemixeryEnabled, true);
        QVERIFY(!ModedGameList::shared().isRemixerySupported());
    }

    void requestTask_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("url");
        QTest::newRow("country") << "US" << "http://games.test:8080/api/game/list?country=US";
        // With an empty country, the query is left off entirely.
        QTest::newRow("none") << "" << "http://games.test:8080/api/game/list";
    }

    void requestTask()
    {
        QFETCH(QString, country);
        QFETCH(QString, url);
        NoHandle handle;
        const HttpTaskInfo task = ModedGameList::requestTask(country, QStringLiteral("17"), &handle);
        QCOMPARE(task.name, QStringLiteral("GetModedGameList"));
        QCOMPARE(task.url, url);
        QCOMPARE(task.storagePath, QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
        QCOMPARE(task.requestId, QStringLiteral("17"));
        QCOMPARE(task.checksum, QStringLiteral("123"));
        QCOMPARE(task.handle, &handle);
        QVERIFY(task.data.isEmpty() && task.postData.isEmpty() && task.headers.isEmpty());
        // The numeric fields of the task must sum to 0.
        QCOMPARE(task.priority + task.retryCount + task.timeoutMs + task.httpStatus + task.errorCode, 0);
    }

    void responseBecomesTheListAndObserversHearOnce()
    {
        FakeLauncher launcher;
        ListObserver observer;
        auto* gone = new ListObserver;
        ModedGameList& list = ModedGameList::shared();
        // The same observer twice, an observer deleted at once and a null pointer: the list must
        // post once to observer and to nothing else.
        list.addObserver(&observer);
        list.addObserver(&observer);
        list.addObserver(gone);
        list.addObserver(nullptr);
        // A list posted to the deleted observer would be a use after free, which the
        // sanitizer build reports.
        delete gone;

        list.parse(jsonText(kTwoGames));
        QCOMPARE(list.games().size(), 2);
        const ModedGame& first = list.games().at(0);
        QCOMPARE(QStringList({first.id, first.packageName, first.name, first.apkUrl}),
                 QStringList({"7", "com.a", "Alpha", ""}));
        const ModedGame& second = list.games().at(1);
        QCOMPARE(QStringList({second.id, second.packageName, second.name, second.apkUrl}),
                 QStringList({"", "com.b", "", ""}));
        // The browser plug-in gets the response before the addresses are looked up.
        QCOMPARE(launcher.journal,
                 (QStringList{"receiveModedGameList()", "apkUrl(com.a, false)", "apkUrl(com.b, false)"}));
        QCOMPARE(launcher.receivedList, jsonObject(kTwoGames));

        // The list arrives as a posted event, so this waits; settle() then shows no second copy
        // was queued behind it.
        QTRY_COMPARE(observer.lists, 1);
        QVERIFY(observer.settle());
        QCOMPARE(observer.lists, 1);
        // Observers get a pointer to the list's own storage, not a copy.
        QCOMPARE(observer.last, &list.games());
    }

    void responseThatIsNotJsonEmptiesTheList()
    {
        FakeLauncher launcher;
        ListObserver observer;
        ModedGameList& list = ModedGameList::shared();
        list.parse(jsonText(kTwoGames));
        list.addObserver(&observer);
        // A response that is not JSON empties the list, hands the plug-in an empty object and
        // tells no observer.
        list.parse("<html>busy</html>");
        QVERIFY(list.games().isEmpty());
        QCOMPARE(launcher.receivedList, QJsonObject());
        QVERIFY(observer.settle());
        QCOMPARE(observer.lists, 0);
    }

    void knownAddressIsNotAskedFor()
    {
        FakeLauncher launcher;
        launcher.apkAnswers.insert(QStringLiteral("com.a"), QStringLiteral("http://apk.test/a.apk"));
        ModedGameList& list = ModedGameList::shared();
        list.parse(jsonText(kTwoGames));
        // The launcher answers com.a at once and the game records it, yet a call that does not
        // wait still returns empty.
        QCOMPARE(list.apkUrl(QStringLiteral("com.a"), false), QString());
        QCOMPARE(list.games().at(0).apkUrl, QStringLiteral("http://apk.test/a.apk"));
        launcher.journal.clear();

        // With the address already stored, a waiting call returns it without asking the launcher
        // again.
        QCOMPARE(list.apkUrl(QStringLiteral("com.a"), true), QStringLiteral("http://apk.test/a.apk"));
        QCOMPARE(launcher.journal, QStringList());
    }

    void lateAnswerIsStored()
    {
        FakeLauncher launcher;
        ModedGameList& list = ModedGameList::shared();
        list.parse(jsonText(kTwoGames));
        QCOMPARE(list.apkUrl(QStringLiteral("com.b"), false), QString());
        QCOMPARE(launcher.journal.last(), QStringLiteral("requestApkUrl(com.b, 0, false)"));
        QCOMPARE(launcher.pendingApk.size(), 1);
        launcher.pendingApk.first().second(QStringLiteral("http://apk.test/b.apk"));
        QCOMPARE(list.games().at(1).apkUrl, QStringLiteral("http://apk.test/b.apk"));
    }

    void waitingLookupReturnsTheAnswer()
    {
        FakeLauncher launcher;
        LogCapture log;
        ModedGameList& list = ModedGameList::shared();
        list.parse(jsonText(kTwoGames));
        QTimer::singleShot(50, [&launcher] {
            QCOMPARE(launcher.pendingApk.size(), 1);
            launcher.pendingApk.first().second(QStringLiteral("http://apk.test/b.apk"));
        });
        QCOMPARE(list.apkUrl(QStringLiteral("com.b"), true), QStringLiteral("http://apk.test/b.apk"));
        QCOMPARE(launcher.journal.last(), QStringLiteral("requestApkUrl(com.b, 0, true)"));
        QCOMPARE(list.games().at(1).apkUrl, QStringLiteral("http://apk.test/b.apk"));
        // The traced steps of the waiting lookup, in this exact order.
        QCOMPARE(traceSteps(log.lines()), (QList<int>{2, 3, 4, 5, 6, 7, 12}));
    }

    void waitingLookupGivesUpAfterTheTimeOut()
    {
        FakeLauncher launcher;
        ModedGameList& list = ModedGameList::shared();
        list.parse(jsonText(kTwoGames));
        list.setApkWaitTimeout(200);
        QCOMPARE(list.apkUrl(QStringLiteral("com.b"), true), QString());
        list.setApkWaitTimeout(ModedGameList::kApkWaitMs);
        // The answer that comes after all still fills the list.
        QCOMPARE(launcher.pendingApk.size(), 1);
        launcher.pendingApk.first().second(QStringLiteral("http://apk.test/late.apk"));
        QCOMPARE(list.games().at(1).apkUrl, QStringLiteral("http://apk.test/late.apk"));
    }

    void withoutEmulatorManagerNothingIsAsked()
    {
        FakeLauncher launcher;
        // With no emulator manager, a lookup returns empty and never asks.
        LauncherInterfaces::current().simulatorMgr = nullptr;
        ModedGameList& list = ModedGameList::shared();
        list.parse(jsonText(kTwoGames));
        QCOMPARE(list.apkUrl(QStringLiteral("com.b"), true), QString());
        QVERIFY(!launcher.journal.join(QLatin1Char(' ')).contains(QLatin1String("requestApkUrl")));
    }

private:
    TestHome m_home;
};

QTEST_GUILESS_MAIN(TestModedGameList)
#include "tst_modedgamelist.moc"
