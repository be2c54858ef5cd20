/*
 * Drives the built RemixeryPlugin library end to end: it is loaded through PluginManager and
 * QPluginLoader, or brought up in a PluginRig whose fake platform and fake HTTP manager record
 * each call the plug-in makes. Launcher events are sent or posted to the plug-in object, and the
 * page side is read back through a PageProbe on a view the plug-in creates. Tests then compare the
 * messages the page received, the platform's journal lines and the list request URLs. The moded
 * game list tests use the fake HTTP manager's hold, answerHeld and flood to decide when, and from
 * which thread, answers arrive.
 */
#include "bevent.h"
#include "countrycodechangeevent.h"
#include "hubcore.h"
#include "language.h"
#include "localhttpserver.h"
#include "listobserver.h"
#include "logcapture.h"
#include "modedgamelistchangedevent.h"
#include "offthreadcall.h"
#include "pageprobe.h"
#include "probesite.h"
#include "pluginmanager.h"
#include "pluginrig.h"
#include "testhome.h"
#include "testjson.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QtTest>
#include <thread>

namespace {

// Timeouts add this pause to a 10 s margin, so a retry that waits the whole pause still lands
// inside the wait.
constexpr int kListRetryMs = 3000;  // the plug-in's pause before it asks for the list again
// Single-quoted JSON that jsonText and jsonObject turn into real JSON: two games, the second
// without a name, so both the list size of 2 and the second entry's packageName "com.b" can be
// checked.
const char kTwoGames[] = "{'data':[{'id':'7','packageName':'com.a','name':'Alpha'},{'id':'8','packageName':'com.b'}]}";

// The data of every message of one event, in the order received.
QList<QJsonObject> dataOf(const QJsonArray& received, const QString& event)
{
    // Messages of other events are skipped; a message without a data object yields an empty
    // QJsonObject, which is how the signed-out updateUserToken compares equal to QJsonObject().
    QList<QJsonObject> data;
    for (const QJsonValue& message : received) {
        if (message.toObject().value("event").toString() == event)
            data.append(message.toObject().value("data").toObject());
    }
    return data;
}

} // namespace

// The real RemixeryPlugin library: loading, identity, the life cycle against a fake
// platform, the launcher events it turns into page messages and the moded game list
// request with callbacks from another thread.
class TestRemixeryPlugin : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before every test, so the environment, event types and config values below are
    // shared by all rigs.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Set before any rig is built, so every plug-in started in this run sees the same value.
        qputenv("VELMORA_GEO_ISO2", "US");
        // Called before any test sends or posts a BEvent such as PlayGameStrategyChange.
        BEvent::init();
        QVERIFY(serveBridgeProbe(m_server));
        Hubcore::instance()->setAppconfigValue(DomainTestHost, m_server.url().toString());
        // List URLs are this base plus "/api/game/list" and, for a known country, "?country=US";
        // with an empty code no query is added, as the unknown row expects.
        Hubcore::instance()->setAppconfigValue(GameListService, QStringLiteral("http://games.test"));
    }

    // The manager is told only of this plug-in, so every step that needs another plug-in must be
    // skipped without a crash and without a list request.
    void loadsThroughThePluginManager()
    {
        // Beside the program's own plug-in folder, so that the library finds its companions.
        QTemporaryDir folder(QStringLiteral(VD_PROGRAM_DIR "/xplugins-test-XXXXXX"));
        // The library is copied under a fixed file name into a temporary folder, which
        // QTemporaryDir removes when the test ends.
        QVERIFY(QFile::copy(QStringLiteral(VD_REMIXERY_PLUGIN), folder.filePath(QStringLiteral("libremixeryplugin.so"))));
        LogCapture log;
        PluginManager manager;
        manager.setPluginFolder(folder.path());
        QVERIFY(manager.loadPlugins());
        // The same id that metadataAndInstance reads back from getUuid.
        IPlugin* plugin = manager.getPlugin(QUuid(QStringLiteral("{1864879f-972e-4fde-913a-1b7b8e7a448d}")));
        QVERIFY(plugin);
        QObject* object = plugin->getObject();
        QCOMPARE(object->metaObject()->className(), "RemixeryPlugin");
        auto* remixery = qobject_cast<IRemixery*>(object);
        QVERIFY(remixery);
        // One object serves IRemixery, IBrowser, both IPlugin names and IFileDownHandle; comparing
        // the cast pointers checks that both casts reach the same IBrowser subobject.
        QCOMPARE(qobject_cast<IBrowser*>(object), static_cast<IBrowser*>(remixery));
        QCOMPARE(object->qt_metacast("IPlugin"), object->qt_metacast("HXL.IPlugin/1.0"));
        QVERIFY(object->qt_metacast("IFileDownHandle"));

        // Prepared by a manager that knows only the plug-in itself: every step needing
        // another plug-in is left out.
        QVERIFY(!plugin->prepare(nullptr, nullptr));
        QVERIFY(manager.startPlugins());
        CountryCodeChangeEvent country(QStringLiteral("US"));
        QCoreApplication::sendEvent(object, &country);
        QEvent strategy(BEvent::PlayGameStrategyChange);
        QCoreApplication::sendEvent(object, &strategy);
        remixery->switchToRMGame(QStringLiteral("com.m"), QStringLiteral("m1"), 2);
        // Without a platform to ask, both queries give empty strings.
        QCOMPARE(remixery->apkUrl(QStringLiteral("com.m"), true), QString());
        QCOMPARE(remixery->browserText(), QString());
        // The country event must not start a list request here, since no network plug-in is
        // present.
        QCOMPARE(log.count(QStringLiteral("Get moded games request sent")), 0);
        manager.releasePlugins();
    }

    void metadataAndInstance()
    {
        QPluginLoader loader(QStringLiteral(VD_REMIXERY_PLUGIN));
        const QJsonObject metadata = loader.metaData();
        QCOMPARE(metadata.value("IID").toString(), QStringLiteral("HXL.IBrowser/1.0"));
        QCOMPARE(metadata.value("className").toString(), QStringLiteral("RemixeryPlugin"));
        QCOMPARE(metadata.value("MetaData").toObject(), jsonObject("{'Keys':[]}"));

        QObject* first = loader.instance();
        QVERIFY(first);
        // A second loader of the same file returns the same root object rather than a new one.
        QCOMPARE(QPluginLoader(QStringLiteral(VD_REMIXERY_PLUGIN)).instance(), first);
        delete first;
        // After the root object is deleted, the loader makes a new instance.
        QObject* second = loader.instance();
        QVERIFY(second);
        QCOMPARE(qobject_cast<IPlugin*>(second)->getUuid().toString(),
                 QStringLiteral("{1864879f-972e-4fde-913a-1b7b8e7a448d}"));
        delete second;
    }

    void accountChangesReachTheEmulatorManager()
    {
        PluginRig rig;
        QVERIFY(rig.isValid());
        QVERIFY(rig.bringUp());
        QCOMPARE(rig.platform.settingReceiver, rig.object());
        ACCOUNTINFO account;
        account.userId = QStringLiteral("u-9");
        // The first update carries only a userId and is not signed in; the journal shows
        // "updateAccount(, , )" for it and the userId only once signedIn is true.
        emit rig.platform.changeAccountInfo(account);
        account.signedIn = true;
        emit rig.platform.changeAccountInfo(account);
        QCOMPARE(rig.platform.journal.filter(QStringLiteral("updateAccount")),
                 (QStringList{"updateAccount(, , )", "updateAccount(, u-9, )"}));
    }

    // The host releases the other plug-ins after stopping them all.
    void stoppedPluginCallsNoOtherPlugin()
    {
        PluginRig rig;
        QVERIFY(rig.isValid());
        QVERIFY(rig.bringUp());
        // After stop, the journal is cleared so that only calls made later count; none of the
        // three entry points below may add a line.
        QVERIFY(rig.plugin->stop());
        rig.platform.journal.clear();
        rig.remixery->switchToRMGame(QStringLiteral("com.m"), QStringLiteral("m1"), 3);
        rig.remixery->setupMod(QStringLiteral("com.m"), QStringLiteral("m2"), QStringLiteral("Neon"));
        emit rig.platform.changeAccountInfo(ACCOUNTINFO());
        QCOMPARE(rig.platform.journal, QStringList());
    }

    void launcherEventsBecomePageMessages()
    {
        PluginRig rig;
        QVERIFY(rig.isValid());
        QVERIFY(rig.bringUp());
        // Read back in the page as one_button_config 4.
        rig.platform.oneButton = 4;
        QWidget host;
        host.resize(640, 480);
        host.show();
        // Game type 8 is the one sendMessage uses below; the view is found as a child of host.
        rig.remixery->createBrowser(8, m_server.url(QStringLiteral("/remixery")).toString(), &host);
        auto* view = host.findChild<QWebEngineView*>();
        QVERIFY(view);
        const PageProbe probe(view->page());
        QVERIFY(probe.waitUntilReady());
        QTRY_VERIFY(view->isVisible());

        emit rig.platform.changeAccountInfo(ACCOUNTINFO());
        ACCOUNTINFO user;
        user.signedIn = true;
        user.email = QStringLiteral("ada@example.test");
        user.userId = QStringLiteral("u-17");
        user.token = QStringLiteral("t-1");
        Hubcore::instance()->setAppconfigValue(UserXToken, QStringLiteral("x-2"));
        Hubcore::instance()->setAppconfigValue(UserAccessToken, QStringLiteral("a-3"));
        Hubcore::instance()->setAppconfigValue(UserRefreshToken, QStringLiteral("r-4"));
        emit rig.platform.changeAccountInfo(user);
        QVERIFY(Language::instance()->setLanguage(QStringLiteral("fr")));
        // The posted event is delivered by processEvents before the later calls, so the page gets
        // its messages in this order.
        QCoreApplication::postEvent(rig.object(), new QEvent(BEvent::PlayGameStrategyChange));
        QCoreApplication::processEvents();
        rig.remixery->switchToRMGame(QStringLiteral("com.m"), QStringLiteral("m1"), 3);
        rig.remixery->setupMod(QStringLiteral("com.m"), QStringLiteral("m2"), QStringLiteral("Neon"));
        rig.remixery->setBrowserVisible(false);
        // Sent last, so that receivedUpTo, which waits for it, holds every earlier message.
        rig.remixery->sendMessage(8, QStringLiteral("marker"), {});

        const QJsonArray received = probe.receivedUpTo(QStringLiteral("marker"));
        // Signed out: no fields at all; signed in: the user's and the stored tokens.
        QCOMPARE(dataOf(received, "updateUserToken"),
                 (QList<QJsonObject>{QJsonObject(),
                                     jsonObject("{'email':'ada@example.test','token':'t-1','userid':'u-17',"
                                                "'xtoken':'x-2','accesstoken':'a-3','refreshtoken':'r-4'}")}));
        // Only the first updateLanguage is checked; more may follow it.
        QCOMPARE(dataOf(received, "updateLanguage").value(0), jsonObject("{'language':'fr','defaultLanguage':'en'}"));
        QCOMPARE(dataOf(received, "updateUserConfig"), QList<QJsonObject>{jsonObject("{'one_button_config':4}")});
        QCOMPARE(dataOf(received, "switchToRMGame"),
                 QList<QJsonObject>{jsonObject("{'package':'com.m','mod_id':'m1','from':'3'}")});
        QCOMPARE(dataOf(received, "setupMod"),
                 QList<QJsonObject>{jsonObject("{'package':'com.m','mod_id':'m2','mod_name':'Neon'}")});
        // Game type 8, the one the view was created with, twice.
        QCOMPARE(rig.platform.journal.filter(QStringLiteral("switchToGameType")),
                 (QStringList{"switchToGameType(8)", "switchToGameType(8)"}));
        // setBrowserVisible(false) above did not hide the view.
        QVERIFY(view->isVisible());
        // Restores the language so later tests see English again.
        QVERIFY(Language::instance()->setLanguage(QStringLiteral("en")));
    }

    void countryCodeRequestsTheList_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("url");
        QTest::newRow("US") << "US" << "http://games.test/api/game/list?country=US";
        // An empty country code yields the address without a query.
        QTest::newRow("unknown") << "" << "http://games.test/api/game/list";
    }

    void countryCodeRequestsTheList()
    {
        QFETCH(QString, country);
        QFETCH(QString, url);
        PluginRig rig;
        QVERIFY(rig.isValid());
        QVERIFY(rig.bringUp());
        rig.http.body = jsonText(kTwoGames);
        ListObserver observer;
        rig.remixery->addModedGameListObserver(&observer);

        QCoreApplication::postEvent(rig.object(), new CountryCodeChangeEvent(country));
        QTRY_COMPARE(observer.lists, 1);
        QCOMPARE(rig.http.urls, QStringList{url});
        QCOMPARE(rig.http.modes, QList<int>{1});
        // The observer got the parsed list of both games, and the platform got the reply's JSON
        // unchanged.
        QCOMPARE(observer.last->size(), 2);
        QCOMPARE(rig.remixery->modedGameList().at(1).packageName, QStringLiteral("com.b"));
        QCOMPARE(rig.platform.receivedList, jsonObject(kTwoGames));
        // The addresses are asked for in the background, through the plug-in's own interface.
        QCOMPARE(rig.platform.journal.filter(QStringLiteral("requestApkUrl")),
                 (QStringList{"requestApkUrl(com.a, 0, false)", "requestApkUrl(com.b, 0, false)"}));
    }

    // No body is set, so every answer fails at once and the plug-in logs its retry.
    void failedRequestRetriesWithTheLatestCountry()
    {
        PluginRig rig;
        QVERIFY(rig.isValid());
        QVERIFY(rig.bringUp());
        LogCapture log;
        QCoreApplication::postEvent(rig.object(), new CountryCodeChangeEvent(QStringLiteral("US")));
        QTRY_COMPARE(log.count(QStringLiteral("[RM] Getting moded game list failed, retring in 3 sec...")), 1);
        // Posted during the retry pause: the three first URLs are US, then FR twice, since the
        // retry and what follows take the latest country.
        QCoreApplication::postEvent(rig.object(), new CountryCodeChangeEvent(QStringLiteral("FR")));
        QTRY_VERIFY_WITH_TIMEOUT(rig.http.urls.size() >= 3, 10000);
        QCOMPARE(rig.http.urls.mid(0, 3), (QStringList{"http://games.test/api/game/list?country=US",
                                                       "http://games.test/api/game/list?country=FR",
                                                       "http://games.test/api/game/list?country=FR"}));
    }

    void oneRequestOrRetryAtATime()
    {
        PluginRig rig;
        QVERIFY(rig.isValid());
        QVERIFY(rig.bringUp());
        // Answers wait until answerHeld releases them, so the test chooses when each request ends.
        rig.http.hold = true;
        QCoreApplication::postEvent(rig.object(), new CountryCodeChangeEvent(QStringLiteral("US")));
        QTRY_COMPARE(rig.http.urls.size(), 1);
        // A new country while the request is under way asks again only when it has ended.
        QCoreApplication::postEvent(rig.object(), new CountryCodeChangeEvent(QStringLiteral("FR")));
        QCoreApplication::postEvent(rig.object(), new CountryCodeChangeEvent(QStringLiteral("DE")));
        QVERIFY(rig.http.answerHeld());  // US fails
        QTRY_COMPARE(rig.http.urls.size(), 2);
        QVERIFY(rig.http.answerHeld());  // DE fails: one retry, with the latest code
        QTRY_COMPARE_WITH_TIMEOUT(rig.http.urls.size(), 3, kListRetryMs + 10000);
        // A further full pause plus 500 ms shows that the DE retry is the only one.
        QTest::qWait(kListRetryMs + 500);  // nothing more while the retry is under way
        QCOMPARE(rig.http.urls, (QStringList{"http://games.test/api/game/list?country=US",
                                             "http://games.test/api/game/list?country=DE",
                                             "http://games.test/api/game/list?country=DE"}));
    }

    void noCallbackReachesADestroyedPlugin()
    {
        auto rig = std::make_unique<PluginRig>();
        QVERIFY(rig->isValid());
        QVERIFY(rig->bringUp());
        IFileDownHandle* handle = rig->handle();
        QVERIFY(handle);
        HttpTaskInfo task;
        task.name = QStringLiteral("GetModedGameList");
        task.data = jsonText(kTwoGames);
        // The fake manager calls the handle 100000 times from another thread, so callbacks are
        // still running when the object is deleted.
        rig->http.flood(handle, task, 100000);
        QTRY_VERIFY(rig->http.floodCalls() > 100);  // callbacks are under way
        delete rig->object();
        // The plug-in's own destructor asked first, not the interface's after its members went.
        QCOMPARE(rig->http.removedFrom(handle), QByteArray("RemixeryPlugin"));
        // Lets anything still queued be delivered before the rig and its fake manager go.
        QCoreApplication::processEvents();
        rig.reset();
    }

    // Other plug-ins reach the views through IBrowser: a call from another thread stops a
    // debug build at the caller instead of racing the GUI thread. Run in a child process,
    // which the assertion ends.
    void offThreadBrowserCallStopsDebugBuilds()
    {
#ifdef QT_NO_DEBUG
        QSKIP("assertions are compiled out of release builds; the sanitizer leg's debug build runs this");
#else
        // In the child process OffThreadCall::row is set: the call from another thread should end
        // the process, so reaching QFAIL means it went through.
        if (!OffThreadCall::row().isEmpty()) {
            PluginRig rig;
            QVERIFY(rig.isValid());
            std::thread([&rig] { rig.remixery->sendMessage(8, QStringLiteral("onPageviewShow"), {}); }).join();
            QFAIL("the call from another thread went through");
        }
        QByteArray output;
        // In the parent, the test reruns itself as a child with the row "send"; the child's output
        // is shown if it did not stop.
        QVERIFY2(OffThreadCall::stopsTheChild("offThreadBrowserCallStopsDebugBuilds", QStringLiteral("send"), &output),
                 output.constData());
#endif
    }

private:
    TestHome m_home;
    // Serves the bridge probe page that createBrowser loads in launcherEventsBecomePageMessages.
    LocalHttpServer m_server;
};

VD_WEB_TEST_MAIN(TestRemixeryPlugin)

#include "tst_remixeryplugin.moc"
