/*
 * Drives WebManager::dispatchRequest with JSON requests built by jsonText and checks two things:
 * the FakeLauncher journal, which records which launcher calls each event makes, in order and with
 * their arguments, and the reply object the event fills. Each test creates its FakeLauncher before
 * the WebManager, which is given LauncherInterfaces::current(). The dispatch helper parses the
 * text and passes the event name, an empty reply and the whole request, then hands the reply back.
 * All tests share the tokens set in initTestCase and the URL handlers that write opened addresses
 * into m_opened.
 */
#include "fakelauncher.h"
#include "hubcore.h"
#include "language.h"
#include "localhttpserver.h"
#include "logcapture.h"
#include "testhome.h"
#include "testjson.h"
#include "webmanager.h"

#include <QDesktopServices>
#include <QJsonArray>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

// The bridge requests against in-process fakes of the launcher's plug-ins: what each one
// calls, in which order and with what, and what it answers.
class TestWebRequests : public QObject
{
    Q_OBJECT

public slots:
    // Registered in initTestCase for every scheme the openShare rows can produce, so an address
    // opened through QDesktopServices is recorded here rather than handed to the desktop. The
    // encoded form is why 'a b' is expected as 'a%20b'.
    void recordOpenedUrl(const QUrl& url) { m_opened.append(QString::fromUtf8(url.toEncoded())); }

private slots:
    void initTestCase()
    {
        // Every later step writes under the test home, so stop at once if it could not be set up.
        QVERIFY(m_home.isValid());
        // These three values come back as xtoken, accesstoken and refreshtoken in the signed-in
        // getUserToken reply, so they must match the row in replies_data.
        Hubcore::instance()->setAppconfigValue(UserXToken, QStringLiteral("x-1"));
        Hubcore::instance()->setAppconfigValue(UserAccessToken, QStringLiteral("a-2"));
        Hubcore::instance()->setAppconfigValue(UserRefreshToken, QStringLiteral("r-3"));
        // With handlers for file, javascript and ftp too, a refused address would show up in
        // m_opened if it were opened, instead of the system acting on it.
        for (const char* scheme : {"http", "https", "file", "javascript", "ftp"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "recordOpenedUrl");
    }

    void cleanupTestCase()
    {
        // Each handler holds a pointer to this object; unsetting them keeps none alive after the
        // test object is gone.
        for (const char* scheme : {"http", "https", "file", "javascript", "ftp"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }

    void calls_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QStringList>("journal");

        // The empty shareId becomes 1 in setShareId, and reportLaunch gets the instance and kind
        // 1. The apk address is the apkAnswer set in calls().
        QTest::newRow("install or play: apk lookup, install, share id 1, open, report")
            << jsonText("{'event':'installOrPlayAppforVm','data':{'package_name':'com.g','instance':'Pie64',"
                        "'shareId':''},'ga':{'banner_location':'top'}}")
            << QStringList{"apkUrl(com.g, true)", "installOrPlay(com.g, http://apk/com.g, top)",
                           "setShareId(com.g, 1)", "openGame(com.g, top)", "reportLaunch(Pie64, com.g, 1, 5)"};
        // Unlike the row above: no apkUrl lookup, an empty apk address, the given shareId s9
        // passed through unchanged, kind 2 and an empty instance in reportLaunch.
        QTest::newRow("open farplay: no apk lookup, kind 2, no instance")
            << jsonText("{'event':'openFarplay','data':{'package_name':'com.g','instance':'Pie64','shareId':'s9'},"
                        "'ga':{'banner_location':'row'}}")
            << QStringList{"installOrPlay(com.g, , row)", "setShareId(com.g, s9)", "openGame(com.g, row)",
                           "reportLaunch(, com.g, 2, 5)"};
        QTest::newRow("stream game: id after the last slash")
            << jsonText("{'event':'openStreamGame','data':{'steam_appp_url':'https://store.test/app/4711'},"
                        "'ga':{'banner_location':'hero'}}")
            << QStringList{"postStreamGameClick(4711, hero, 6, 3)", "openStoreUrl(https://store.test/app/4711)"};
        // Without ga the banner location is empty too, yet both calls still happen.
        QTest::newRow("stream game: trailing slash gives an empty id")
            << jsonText("{'event':'openStreamGame','data':{'steam_appp_url':'https://store.test/app/'}}")
            << QStringList{"postStreamGameClick(, , 6, 3)", "openStoreUrl(https://store.test/app/)"};
        // Only the presence of the mod_id key counts: null still calls leaveRmGame, while the next
        // row, without the key, makes no call.
        QTest::newRow("leave moded game: mod_id null still counts")
            << jsonText("{'event':'RMGameBack','data':{'package':'com.m','mod_id':null}}")
            << QStringList{"leaveRmGame(com.m)"};
        QTest::newRow("leave moded game: without mod_id nothing")
            << jsonText("{'event':'RMGameBack','data':{'package':'com.m'}}") << QStringList();
        // From [5, promo, kept, too] only kept and too remain: 5 is not an object and promo is
        // marked promoted. The context is the one stored by clientRealSearch in calls().
        QTest::newRow("search result: numbers and promoted apps left out")
            << jsonText("{'event':'pushRealSearchResult','data':[5,{'package_name':'promo','is_promoted_app':true},"
                        "{'package_name':'kept'},{'package_name':'too','is_promoted_app':false}]}")
            << QStringList{"showRealSearchResult(kept|too, search-context)"};
        // Each known table maps to a call named by replacing Remixery with post, e.g.
        // RemixeryModEvents becomes postModEvents, which receives the inner object as compact
        // JSON.
        for (const char* table : {"RemixeryModEvents", "RemixeryEffectsTriggered", "RemixeryUploadEffects",
                                  "RemixeryActiveUsers"}) {
            const QString post = QString::fromLatin1(table).replace(QLatin1String("Remixery"), QLatin1String("post"));
            QTest::newRow(table) << jsonText(QStringLiteral("{'event':'postStats','data':{'table':'%1',"
                                                            "'data':{'mod':7}}}")
                                                 .arg(QLatin1String(table))
                                                 .toLatin1()
                                                 .constData())
                                 << QStringList{post + QStringLiteral("({\"mod\":7})")};
        }
        // The inner data must be an object; an array makes no call.
        QTest::newRow("stats: array inner data ignored")
            << jsonText("{'event':'postStats','data':{'table':'RemixeryModEvents','data':[1,2]}}") << QStringList();
        QTest::newRow("stats: unknown table ignored")
            << jsonText("{'event':'postStats','data':{'table':'Elsewhere','data':{'mod':7}}}") << QStringList();
        QTest::newRow("login") << jsonText("{'event':'callClientToLogin'}") << QStringList{"requestLogin()"};
        QTest::newRow("token refresh") << jsonText("{'event':'refreshAccessToken'}")
                                       << QStringList{"refreshAccessToken()"};
        QTest::newRow("play store search") << jsonText("{'event':'onSearchInGooglePlay','data':{'query':'racing'}}")
                                           << QStringList{"searchInGooglePlay(racing)"};
        QTest::newRow("banner") << jsonText("{'event':'changeBannerBackgroundImage','data':{'url':'u.png',"
                                            "'direction':1}}")
                                << QStringList{"changeBannerBackground(u.png, 1)"};
        // The name is accepted, but it makes no launcher call and leaves the reply empty.
        QTest::newRow("no handler for a vocabulary name") << jsonText("{'event':'getRmGames'}") << QStringList();
    }

    void calls()
    {
        QFETCH(QByteArray, request);
        QFETCH(QStringList, journal);
        FakeLauncher launcher;
        launcher.apkAnswer = QStringLiteral("http://apk/com.g");
        WebManager manager(LauncherInterfaces::current());
        // Stores search-context, which the pushRealSearchResult row expects to be passed on.
        manager.clientRealSearch(QStringLiteral("q"), QStringLiteral("search-context"));
        // Drops whatever clientRealSearch logged, so only the dispatched request's calls are
        // compared.
        launcher.journal.clear();

        const QJsonObject reply = dispatch(manager, request);
        QCOMPARE(launcher.journal, journal);
        // None of these events answers anything; the reply must stay an empty object.
        QCOMPARE(reply, QJsonObject());
    }

    void replies_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QByteArray>("reply");

        // Only method play answers. e1 comes from enginesWithPackage as installed and e2 from
        // enginesWithoutPackage as uninstalled, with name and type as the fake reports them.
        QTest::newRow("engines for play")
            << jsonText("{'event':'getVmList','data':{'packageName':'com.a','method':'play'}}") << false
            << jsonText("{'installed':[{'id':'e1','name':'name-e1','type':'type-e1'}],"
                        "'uninstalled':[{'id':'e2','name':'name-e2','type':'type-e2'}],"
                        "'defaultEngines':'default-com.a'}");
        // Another method gives an empty reply, although vmListReadsBothListsWhateverTheMethod
        // shows both lists are still read.
        QTest::newRow("engines for another method")
            << jsonText("{'event':'getVmList','data':{'packageName':'com.a','method':'install'}}") << false
            << QByteArray("{}");
        QTest::newRow("engines without a package")
            << jsonText("{'event':'getVmList','data':{'method':'play'}}") << false << QByteArray("{}");
        // replies() installs a.b on both engine1 and engine2, yet it is listed once; a.b sorts
        // before c.d and the store package comes last.
        QTest::newRow("installed apps: once each, sorted, store app last")
            << jsonText("{'event':'getInstalledApps'}") << false
            << jsonText("{'action':'all','apps':[{'package_name':'a.b'},{'package_name':'c.d'},"
                        "{'package_name':'com.android.vending'},{'package_name':'com.android.vending'}]}");
        // email, token and userid come from the fake account set in replies(); the three token
        // fields come from initTestCase.
        QTest::newRow("token signed in")
            << jsonText("{'event':'getUserToken'}") << true
            << jsonText("{'email':'ann@test','token':'t-0','userid':'u-9','xtoken':'x-1','accesstoken':'a-2',"
                        "'refreshtoken':'r-3'}");
        // Signed out, the reply stays empty even though email, userid and token are set on the
        // account.
        QTest::newRow("token signed out") << jsonText("{'event':'getUserToken'}") << false << QByteArray("{}");
        QTest::newRow("client config")
            << jsonText("{'event':'getClientConfig'}") << false
            << jsonText("{'x_version':'5.2.1','uuid':'0b5f7c6e-8a43-4d2e-9c1f-3e2d1a0b9c8d',"
                        "'systemConfig':{'gpu':'fast'}}");
        // one_button_config is the fake's oneButton value of 2.
        QTest::newRow("user config") << jsonText("{'event':'getUserConfig'}") << false
                                     << jsonText("{'one_button_config':2}");
        QTest::newRow("language") << jsonText("{'event':'getLanguage'}") << false
                                  << jsonText("{'language':'en','defaultLanguage':'en'}");
        // An unknown event, and a string where data should be an object, both give an empty reply
        // rather than an error.
        QTest::newRow("unknown event") << jsonText("{'event':'noSuchMethod','data':{'x':1}}") << false
                                       << QByteArray("{}");
        QTest::newRow("not an object request") << jsonText("{'event':'getVmList','data':'com.a'}") << false
                                               << QByteArray("{}");
    }

    void replies()
    {
        QFETCH(QByteArray, request);
        QFETCH(bool, signedIn);
        QFETCH(QByteArray, reply);
        FakeLauncher launcher;
        // e1 and e2 feed the engine rows. The installs below feed the installed-apps row, with a.b
        // on two engines to check it is listed only once.
        launcher.enginesWithPackage.insert(QStringLiteral("com.a"), {QStringLiteral("e1")});
        launcher.enginesWithoutPackage.insert(QStringLiteral("com.a"), {QStringLiteral("e2")});
        for (const char* package : {"c.d", "a.b", "com.android.vending"})
            launcher.addInstalled(QStringLiteral("engine1"), QLatin1String(package));
        launcher.addInstalled(QStringLiteral("engine2"), QStringLiteral("a.b"));
        launcher.playStore = true;
        launcher.oneButton = 2;
        launcher.account.signedIn = signedIn;
        launcher.account.email = QStringLiteral("ann@test");
        launcher.account.userId = QStringLiteral("u-9");
        launcher.account.token = QStringLiteral("t-0");
        WebManager manager(LauncherInterfaces::current());

        // QByteArray("{}") parses to an empty object, which these rows expect.
        QCOMPARE(dispatch(manager, request), QJsonDocument::fromJson(reply).object());
    }

    void vmListReadsBothListsWhateverTheMethod()
    {
        FakeLauncher launcher;
        WebManager manager(LauncherInterfaces::current());
        dispatch(manager, jsonText("{'event':'getVmList','data':{'packageName':'com.a','method':'install'}}"));
        // Both lookups run even for method install, whose reply stays empty.
        QCOMPARE(launcher.journal, (QStringList{"enginesWith(com.a)", "enginesWithout(com.a)"}));
    }

    void hostConfigIsTheHostMap()
    {
        WebManager manager(LauncherInterfaces::current());
        const QJsonObject reply = dispatch(manager, jsonText("{'event':'getHostConfig'}"));
        const QMap<QString, QString> hosts = Hubcore::instance()->getHostMap();
        // Without this check, an empty host map would let the loop below pass without comparing
        // anything.
        QVERIFY(!hosts.isEmpty());
        // The size check together with the loop means the reply holds exactly the host map, each
        // value as a string.
        QCOMPARE(reply.size(), hosts.size());
        for (auto it = hosts.cbegin(); it != hosts.cend(); ++it)
            QCOMPARE(reply.value(it.key()).toString(), it.value());
    }

    // Every request is known and runs when no launcher plug-in is there (a missing interface
    // read anyway crashes, or is reported by the sanitizer build); a request that answers
    // from a plug-in then answers what it can without it.
    void withoutLauncherInterfaces_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("reply");
        // Every event gets the same data object, which carries the keys each handler reads, so
        // each one gets past its input checks and reaches the part that needs a plug-in.
        const char* events[] = {"getVmList", "installOrPlayAppforVm", "openFarplay", "pushRealSearchResult",
                                "callClientToLogin", "getUserToken", "refreshAccessToken", "getClientConfig",
                                "openStreamGame", "closeClientLoading", "openClientLoading", "closeBootAnimation",
                                "changeBannerBackgroundImage", "onSearchInGooglePlay", "RMGameBack", "postStats",
                                "getUserConfig", "notifyClientRefresh", "onWebLogger"};
        for (const char* event : events) {
            QTest::newRow(event) << jsonText(QStringLiteral("{'event':'%1','data':{'packageName':'p','method':'play',"
                                                            "'package':'p','mod_id':'m','table':'RemixeryModEvents',"
                                                            "'data':{}}}")
                                                 .arg(QLatin1String(event))
                                                 .toLatin1()
                                                 .constData())
                                 << QByteArray("{}");
        }
        // The one event that still answers, with an empty app list.
        QTest::newRow("getInstalledApps") << jsonText("{'event':'getInstalledApps'}")
                                          << jsonText("{'action':'all','apps':[]}");
    }

    void withoutLauncherInterfaces()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, reply);
        // A default-constructed LauncherInterfaces is used, and handled checks that
        // dispatchRequest still reports each event as known.
        const LauncherInterfaces none;
        WebManager manager(none);
        bool handled = false;
        QCOMPARE(dispatch(manager, request, &handled), QJsonDocument::fromJson(reply).object());
        QVERIFY(handled);
    }

    void openShareOpensOnlyWebAddresses_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("why");  // the log line when nothing is opened
        // Refused rows expect exactly one log line containing this text; the address after the
        // colon is not compared.
        const QString notWeb = QStringLiteral("[RM] openShare refused an address that is not a web address:");
        const QString none = QStringLiteral("[RM] openShare without an address: nothing opened");
        QTest::newRow("https") << jsonText("{'event':'openShare','data':{'url':'https://share.test/mod/1'}}")
                               << "https://share.test/mod/1" << QString();
        // The space is tolerated and comes out as %20 in the recorded encoded form.
        QTest::newRow("http, tolerant") << jsonText("{'event':'openShare','data':{'url':'http://share.test/a b'}}")
                                        << "http://share.test/a%20b" << QString();
        QTest::newRow("local file") << jsonText("{'event':'openShare','data':{'url':'file:///etc/passwd'}}")
                                    << QString() << notWeb;
        QTest::newRow("script") << jsonText("{'event':'openShare','data':{'url':'javascript:alert(1)'}}")
                                << QString() << notWeb;
        // A bare path has no scheme and is refused like file and javascript.
        QTest::newRow("program path") << jsonText("{'event':'openShare','data':{'url':'/usr/bin/xterm'}}")
                                      << QString() << notWeb;
        QTest::newRow("other scheme") << jsonText("{'event':'openShare','data':{'url':'ftp://files.test/x'}}")
                                      << QString() << notWeb;
        // A missing, empty or non-string url is treated as no address and logged with the other
        // message.
        QTest::newRow("missing url") << jsonText("{'event':'openShare','data':{}}") << QString() << none;
        QTest::newRow("empty url") << jsonText("{'event':'openShare','data':{'url':''}}") << QString() << none;
        QTest::newRow("url not a text") << jsonText("{'event':'openShare','data':{'url':7}}") << QString() << none;
    }

    void openShareOpensOnlyWebAddresses()
    {
        QFETCH(QByteArray, request);
        QFETCH(QString, opened);
        QFETCH(QString, why);
        // m_opened is shared across rows, so it is cleared first.
        m_opened.clear();
        LogCapture log;
        WebManager manager(LauncherInterfaces::current());
        dispatch(manager, request);
        QCOMPARE(m_opened, opened.isEmpty() ? QStringList() : QStringList{opened});
        // Exactly one openShare log line when an address is refused and none when one is opened;
        // the next check tells which message it was.
        QCOMPARE(log.count(QStringLiteral("[RM] openShare")), why.isEmpty() ? 0 : 1);
        if (!why.isEmpty())
            QCOMPARE(log.count(why), 1);
    }

    void serviceWorkerUpdateArmsTheCacheClearing()
    {
        const QString cache =
            QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/QtWebEngine/Default");
        // The folder is created first, so its absence afterwards proves it was removed rather than
        // never there.
        QVERIFY(QDir().mkpath(cache));
        WebManager manager(LauncherInterfaces::current());
        dispatch(manager, jsonText("{'event':'servierWorkerUpdateSuccess'}"));
        // The test calls doClearWebCache itself after the request and expects QtWebEngine/Default
        // under the cache location to be gone.
        Hubcore::instance()->doClearWebCache();
        QVERIFY(!QFileInfo::exists(cache));
    }

    // A service worker registered in one run is gone in the next once the web application
    // has asked for the clearing; without it, it stays.
    void serviceWorkerGoesWithTheWebCache()
    {
        LocalHttpServer server;
        QVERIFY(server.listen());
        server.setRoute(QStringLiteral("/"), "<!DOCTYPE html><html><body>app</body></html>");
        server.setRoute(QStringLiteral("/sw.js"), "self.addEventListener('install', function () { self.skipWaiting(); });",
                        "application/javascript");
        const QString page = server.url().toString();
        // The probe runs as its own process against the local server. It registers a worker first;
        // a --clear run before the request still counts that worker.
        QCOMPARE(runServiceWorkerProbe({page, "register"}), QStringLiteral("registered"));
        QCOMPARE(runServiceWorkerProbe({"--clear", page, "count"}), QStringLiteral("count 1"));  // not asked for

        WebManager manager(LauncherInterfaces::current());
        dispatch(manager, jsonText("{'event':'servierWorkerUpdateSuccess'}"));
        // After the request, the same --clear run finds no worker.
        QCOMPARE(runServiceWorkerProbe({"--clear", page, "count"}), QStringLiteral("count 0"));
    }

    void userTokenOfASignedOutAccountIsEmpty()
    {
        ACCOUNTINFO info;
        info.email = QStringLiteral("ann@test");
        // Only email is set on info; fillUserToken must leave target exactly as it was, the
        // existing key included.
        QJsonObject target{{QStringLiteral("kept"), 1}};
        WebRequestHandler::fillUserToken(target, info);
        QCOMPARE(target, (QJsonObject{{QStringLiteral("kept"), 1}}));
    }

private:
    // What the probe printed; the test's event loop runs meanwhile, for the server.
    static QString runServiceWorkerProbe(const QStringList& arguments)
    {
        // QSignalSpy needs the ExitStatus argument type registered to record the finished signal.
        qRegisterMetaType<QProcess::ExitStatus>();
        QProcess probe;
        // The probe's errors go to the test's own error output; only standard output is read as
        // the answer.
        probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QSignalSpy finished(&probe, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
        probe.start(QStringLiteral(SERVICEWORKERPROBE), arguments);
        // Allows 90 s. A timeout or a non-zero exit returns a "probe failed" text that matches no
        // expected value, so the comparison fails and shows the exit code.
        if (!finished.wait(90000) || probe.exitCode() != 0)
            return QStringLiteral("probe failed: %1").arg(probe.exitCode());
        // Trimmed so the answer compares equal to "registered" or "count N".
        return QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
    }

    static QJsonObject dispatch(WebManager& manager, const QByteArray& text, bool* handled = nullptr)
    {
        // Text that is not a JSON object gives an empty request and so an empty event name.
        const QJsonObject request = QJsonDocument::fromJson(text).object();
        QJsonObject reply;
        const bool known = manager.dispatchRequest(request.value(QLatin1String("event")).toString(), reply, request, 8);
        // dispatchRequest's result says whether the event was known; the reply is filled in place
        // either way.
        if (handled)
            *handled = known;
        return reply;
    }

    TestHome m_home;
    QStringList m_opened;
};

QTEST_MAIN(TestWebRequests)
#include "tst_webrequests.moc"
