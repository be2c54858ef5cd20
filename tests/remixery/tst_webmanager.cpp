/*
 * Drives WebManager against a real web engine view whose page comes from a LocalHttpServer, with
 * FakeLauncher standing in for the launcher and recording its calls in a journal. Each test builds
 * a RemixeryPage and waits through a PageProbe until the page is ready. It then sends JSON
 * requests through the probe or calls the manager directly, and reads back what the page received
 * up to a marker event. Outgoing messages leave in order, so sending a marker last and waiting for
 * it proves nothing sent earlier is still pending. init restores the server mode and test host
 * before every test, since some tests change them.
 */
#include "fakelauncher.h"
#include "hubcore.h"
#include "language.h"
#include "localhttpserver.h"
#include "logcapture.h"
#include "pageprobe.h"
#include "probesite.h"
#include "remixerypage.h"
#include "testhome.h"
#include "testjson.h"
#include "waitloading.h"
#include "webbridge.h"
#include "webmanager.h"

#include <QApplication>
#include <QThreadPool>
#include <QUrlQuery>
#include <QWebEngineView>
#include <QtTest>
#include <atomic>
#include <memory>

// The Remixery page in a real web engine: loading, retries and the offline page, the
// bridge in both directions and the outgoing queue.
class TestWebManager : public QObject
{
    Q_OBJECT

private slots:
    // Runs once: German is set here because later replies expect 'de' and the offline page is
    // checked for German text.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QVERIFY(serveBridgeProbe(m_server));
        QVERIFY(Language::instance()->setLanguage(QStringLiteral("de")));
    }

    // Runs before each test: the failure tests switch the server to Drop or Hang and point the
    // test host at an unresolvable name, and these two lines undo that.
    void init()
    {
        m_server.setMode(LocalHttpServer::Mode::Serve);
        Hubcore::instance()->setAppconfigValue(DomainTestHost, m_server.url().toString());
    }

    void requestsGetOneReplyUnderTheirCallback()
    {
        FakeLauncher launcher;
        RemixeryPage remixery(m_server.url(QStringLiteral("/remixery")));
        const PageProbe probe = remixery.probe();
        QVERIFY(probe.waitUntilReady());

        // Only the first and the last of these five requests name a non-empty callbackEvent; a
        // missing or empty callback, or text that is not JSON, gets no reply, which the expected
        // list of two events proves.
        probe.send(jsonText("{'event':'getLanguage','callbackEvent':'cb-language'}"));
        probe.send(jsonText("{'event':'getLanguage'}"));
        probe.send(jsonText("{'event':'getLanguage','callbackEvent':''}"));
        probe.send("this is not JSON");
        probe.send(jsonText("{'event':'noSuchMethod','callbackEvent':'cb-unknown','data':{'x':1}}"));

        // Replies leave in request order, so anything the middle requests sent would come first.
        const QJsonArray received = probe.receivedUpTo(QStringLiteral("cb-unknown"));
        QCOMPARE(events(received), (QStringList{"cb-language", "cb-unknown"}));
        const QJsonObject language = received.at(0).toObject();
        // The reply carries page 8, the number the tests use for this page in sendMessage and
        // createBrowser, and a positive stamp, which the queue test compares between messages.
        QCOMPARE(language.value("page").toInt(), 8);
        QCOMPARE(language.value("data").toObject(), jsonObject("{'language':'de','defaultLanguage':'de'}"));
        QVERIFY(language.value("stamp").toDouble() > 0);
        // An unknown method still answers its callback, with an empty data object rather than the
        // request's {'x':1}.
        QCOMPARE(received.at(1).toObject().value("data").toObject(), QJsonObject());
    }

    void closedViewCanBeMadeAgain()
    {
        FakeLauncher launcher;
        RemixeryPage remixery(m_server.url(QStringLiteral("/remixery")));
        QVERIFY(remixery.probe().waitUntilReady());
        remixery.manager->sendMessage(8, QStringLiteral("first"), {});
        QVERIFY(events(remixery.probe().receivedUpTo(QStringLiteral("first"))).contains(QStringLiteral("first")));

        // QPointer turns null when the view is deleted, so QTRY_VERIFY can poll for the deletion.
        QPointer<QWebEngineView> closed = remixery.view();
        closed->close();  // the view deletes itself
        QTRY_VERIFY(!closed);
        // With the old view gone, createBrowser for page 8 builds a new view under the same host;
        // while a view exists the same call does nothing, as
        // createBrowserOnlyOnceAndOnlyForTheRemixeryPage shows.
        remixery.manager->createBrowser(8, m_server.url(QStringLiteral("/remixery")).toString(), &remixery.host);
        QVERIFY(remixery.view());
        const PageProbe probe = remixery.probe();
        QVERIFY(probe.waitUntilReady());
        // The new page gets what is sent now, and answers reach it.
        remixery.manager->sendMessage(8, QStringLiteral("again"), {});
        probe.send(jsonText("{'event':'getLanguage','callbackEvent':'cb-language'}"));
        // Both the pushed message and the callback reply reach the new page, in the order they
        // were sent.
        QCOMPARE(events(probe.receivedUpTo(QStringLiteral("cb-language"))), (QStringList{"again", "cb-language"}));
    }

    void queueDeliversInOrderAtLeastTenMillisecondsApart()
    {
        FakeLauncher launcher;
        RemixeryPage remixery(m_server.url(QStringLiteral("/remixery")));
        const PageProbe probe = remixery.probe();
        QVERIFY(probe.waitUntilReady());
        QThreadPool* pool = QThreadPool::globalInstance();
        // Waits for the pool to fall idle so the thread counts below start from zero.
        QTRY_COMPARE(pool->activeThreadCount(), 0);

        // Mask 7 reaches no view of this plug-in: no queue, no worker.
        remixery.manager->sendMessage(7, QStringLiteral("pageRouterTo"), {{"path", "home"}});
        QCOMPARE(pool->activeThreadCount(), 0);

        for (const char* event : {"first", "second", "third"})
            remixery.manager->sendMessage(8, QLatin1String(event), {{"name", QLatin1String(event)}});
        // Three messages for page 8 start exactly one worker thread in the global pool, which
        // drains the queue for this page.
        QCOMPARE(pool->activeThreadCount(), 1);
        // A message for mask 1 arrives and keeps its page value of 1, while the one for mask 2
        // never does.
        remixery.manager->sendMessage(1, QStringLiteral("getLanguage"), {});
        remixery.manager->sendMessage(2, QStringLiteral("notForTheRemixeryPage"), {});
        remixery.manager->sendMessage(8, QStringLiteral("marker"), {});

        const QJsonArray received = probe.receivedUpTo(QStringLiteral("marker"));
        QCOMPARE(events(received), (QStringList{"first", "second", "third", "getLanguage", "marker"}));
        QCOMPARE(received.at(1).toObject().value("data").toObject(), jsonObject("{'name':'second'}"));
        QCOMPARE(received.at(3).toObject().value("page").toInt(), 1);
        // Each stamp is read from a JSON double and truncated to milliseconds; for stamps 1000 and
        // 1012 the gap is 12 and passes, for 1000 and 1008 it would fail.
        for (int i = 1; i < received.size(); ++i) {
            const qint64 gap = qint64(received.at(i).toObject().value("stamp").toDouble())
                - qint64(received.at(i - 1).toObject().value("stamp").toDouble());
            QVERIFY2(gap >= 10, qPrintable(QStringLiteral("gap %1 ms before message %2").arg(gap).arg(i)));
        }
    }

    void destroyingTheManagerDiscardsWaitingMessages()
    {
        FakeLauncher launcher;
        RemixeryPage remixery(m_server.url(QStringLiteral("/remixery")));
        QVERIFY(remixery.probe().waitUntilReady());
        // Atomic because the direct connection runs the slot in whichever thread emits
        // contentChanged, which can be the worker rather than the test thread.
        std::atomic_int delivered{0};
        connect(remixery.manager->findChild<WebBridge*>(), &WebBridge::contentChanged, this,
                [&delivered] { ++delivered; }, Qt::DirectConnection);

        // 300 messages no less than 10 ms apart need about 3 seconds to deliver; after the 50 ms
        // wait only a few have left, so destroying the manager now leaves most of them queued.
        for (int i = 0; i < 300; ++i)
            remixery.manager->sendMessage(8, QStringLiteral("burst"), {{"n", i}});
        QTest::qWait(50);
        remixery.manager.reset();

        // The worker has ended with the manager; what was still queued never leaves.
        const int atDestruction = delivered;
        QVERIFY2(atDestruction < 300, qPrintable(QString::number(atDestruction)));
        // No worker remains in the pool once the manager is gone.
        QCOMPARE(QThreadPool::globalInstance()->activeThreadCount(), 0);
    }

    void clientLoadingHidesAndShowsTheView_data()
    {
        // True means the launcher reports its own loading indicator shown, and the page's spinner
        // must then stay stopped.
        QTest::addColumn<bool>("mainWindowLoading");
        QTest::newRow("own spinner") << false;
        QTest::newRow("main window's indicator") << true;
    }

    void clientLoadingHidesAndShowsTheView()
    {
        QFETCH(bool, mainWindowLoading);
        FakeLauncher launcher;
        launcher.loadingShown = mainWindowLoading;
        RemixeryPage remixery(m_server.url(QStringLiteral("/remixery")));
        const PageProbe probe = remixery.probe();
        QVERIFY(probe.waitUntilReady());
        // The view must be visible first, so that the hide after openClientLoading can be
        // observed.
        QTRY_VERIFY(remixery.view()->isVisible());

        probe.send(jsonText("{'event':'openClientLoading','callbackEvent':'opened'}"));
        probe.receivedUpTo(QStringLiteral("opened"));
        QVERIFY(!remixery.view()->isVisible());
        // The spinner runs only when the launcher shows no indicator of its own.
        QCOMPARE(remixery.spinner()->isRunning(), !mainWindowLoading);
        // Hidden by the client, the web application still counts as shown.
        QCOMPARE(probe.evaluate(QStringLiteral("document.visibilityState")).toString(), QStringLiteral("visible"));

        probe.send(jsonText("{'event':'closeClientLoading','callbackEvent':'closed'}"));
        probe.receivedUpTo(QStringLiteral("closed"));
        QVERIFY(remixery.view()->isVisible());
        // closeClientLoading shows the view again and stops the spinner in both rows.
        QVERIFY(!remixery.spinner()->isRunning());
    }

    void pushesReachTheRemixeryPage()
    {
        FakeLauncher launcher;
        // The installed package com.x is expected back in the updateInstalledAppsNotification
        // data.
        launcher.addInstalled(QStringLiteral("engine1"), QStringLiteral("com.x"));
        RemixeryPage remixery(m_server.url(QStringLiteral("/remixery")));
        const PageProbe probe = remixery.probe();
        QVERIFY(probe.waitUntilReady());

        WebManager& manager = *remixery.manager;
        manager.updateLanguage(QStringLiteral("fr"));
        manager.updateUserConfig(3);
        manager.clientGotoSearch(QStringLiteral("kart"));
        manager.clientRealSearch(QStringLiteral("kart racing"), QStringLiteral("context"));
        manager.notifyInstalledAppsChanged();
        launcher.page = 4;  // the main window shows another page: searches go there, not here
        manager.clientGotoSearch(QStringLiteral("elsewhere"));
        manager.sendMessage(8, QStringLiteral("marker"), {});

        const QJsonArray received = probe.receivedUpTo(QStringLiteral("marker"));
        // The search for 'elsewhere' is missing from the list, since it went to page 4.
        QCOMPARE(events(received), (QStringList{"updateLanguage", "updateUserConfig", "clientGotoSearch",
                                                "clientRealSearch", "updateInstalledAppsNotification", "marker"}));
        // Expected data of the first five messages in event order; the marker carries no data to
        // check.
        const QStringList data{"{'language':'fr','defaultLanguage':'en'}", "{'one_button_config':3}",
                               "{'query':'kart'}", "{'query':'kart racing'}",
                               "{'action':'all','apps':[{'package_name':'com.x'}]}"};
        for (int i = 0; i < data.size(); ++i)
            QCOMPARE(received.at(i).toObject().value("data").toObject(), jsonObject(data.at(i).toLatin1().constData()));
        // clientRealSearch also stores its second argument, readable through searchContext.
        QCOMPARE(manager.searchContext().toString(), QStringLiteral("context"));
    }

    void closeBootAnimationRepeatsTheCurrentPage()
    {
        FakeLauncher launcher;
        RemixeryPage remixery(m_server.url(QStringLiteral("/remixery")));
        const PageProbe probe = remixery.probe();
        QVERIFY(probe.waitUntilReady());
        // Cleared after start-up so the journal holds only what the closeBootAnimation request
        // causes.
        launcher.journal.clear();

        probe.send(jsonText("{'event':'closeBootAnimation','callbackEvent':'done'}"));
        const QJsonArray received = probe.receivedUpTo(QStringLiteral("done"));
        QCOMPARE(launcher.journal, QStringList{"closeBootAnimation(true)"});
        // Besides calling closeBootAnimation(true) on the launcher, the request makes the page
        // hear onPageviewShow with preview 'hide' before its own callback reply.
        QCOMPARE(events(received), (QStringList{"onPageviewShow", "done"}));
        QCOMPARE(received.at(0).toObject().value("data").toObject(), jsonObject("{'preview':'hide'}"));
    }

    // Page numbers as the row names give them: 1 home, 2 farplay, 4 game center, 8 remixery; in
    // every row with a preview it is 'show' when the target is 8 and 'hide' otherwise.
    void switchPage_data()
    {
        QTest::addColumn<int>("before");  // 0: the manager's initial page
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("force");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("preview");  // what the Remixery page is told; empty: nothing

        // The return value does not follow the preview: leaving remixery for farplay returns false
        // yet tells the page 'hide', and forcing remixery again returns false yet tells it 'show'.
        QTest::newRow("game center from home") << 1 << 4 << false << true << "hide";
        QTest::newRow("game center again") << 4 << 4 << false << false << "";
        QTest::newRow("remixery from farplay") << 2 << 8 << false << true << "show";
        QTest::newRow("farplay from remixery") << 8 << 2 << false << false << "hide";
        QTest::newRow("remixery again, forced") << 8 << 8 << true << false << "show";
        QTest::newRow("home again, forced") << 1 << 1 << true << true << "hide";
        // With no prior switch the manager already stands on home, so switching there unforced
        // returns false and sends nothing.
        QTest::newRow("initial page is home") << 0 << 1 << false << false << "";
    }

    void switchPage()
    {
        QFETCH(int, before);
        QFETCH(int, page);
        QFETCH(bool, force);
        QFETCH(bool, result);
        QFETCH(QString, preview);
        FakeLauncher launcher;
        RemixeryPage remixery(m_server.url(QStringLiteral("/remixery")));
        const PageProbe probe = remixery.probe();
        QVERIFY(probe.waitUntilReady());
        // The set-up switch is forced, and its messages are flushed with a marker and cleared so
        // the checked list holds only what the switch under test sends.
        if (before) {
            remixery.manager->switchPage(before, true);
            remixery.manager->sendMessage(8, QStringLiteral("set-up"), {});
            probe.receivedUpTo(QStringLiteral("set-up"));
            probe.clearReceived();
        }

        QCOMPARE(remixery.manager->switchPage(page, force), result);
        remixery.manager->sendMessage(8, QStringLiteral("marker"), {});
        const QJsonArray received = probe.receivedUpTo(QStringLiteral("marker"));
        QStringList expected{"marker"};
        // Without a preview the marker must be the only message; with one, onPageviewShow comes
        // first carrying that preview.
        if (!preview.isEmpty()) {
            expected.prepend(QStringLiteral("onPageviewShow"));
            QCOMPARE(received.at(0).toObject().value("data").toObject(),
                     (QJsonObject{{QStringLiteral("preview"), preview}}));
        }
        QCOMPARE(events(received), expected);
    }

    void createBrowserOnlyOnceAndOnlyForTheRemixeryPage()
    {
        FakeLauncher launcher;
        RemixeryPage remixery(m_server.url(QStringLiteral("/remixery")));
        QWebEnginePage* page = remixery.page();
        // A view for page 8 already exists, so this call with another address changes nothing, and
        // page 4 gets no browser at all.
        remixery.manager->createBrowser(8, m_server.url(QStringLiteral("/other")).toString(), &remixery.host);
        remixery.manager->createBrowser(4, m_server.url(QStringLiteral("/other")).toString(), &remixery.host);
        QCOMPARE(remixery.host.findChildren<QWebEngineView*>().size(), 1);
        QCOMPARE(remixery.page(), page);
        QCOMPARE(remixery.manager->findChildren<WebBridge*>().size(), 1);
        QVERIFY(remixery.probe().waitUntilReady());
        // The /other address is never requested from the server.
        QCOMPARE(m_server.requestCount(QStringLiteral("/other")), 0);
    }

    void createBrowserWithoutParentDoesNoLayoutWork()
    {
        FakeLauncher launcher;
        // Built directly instead of through RemixeryPage so createBrowser can be called with no
        // parent widget.
        WebManager manager(LauncherInterfaces::current());
        manager.createBrowser(8, m_server.url(QStringLiteral("/remixery")).toString(), nullptr);
        // Without a host the view is reached through the manager's child page.
        auto* view = qobject_cast<QWebEngineView*>(manager.findChild<QWebEnginePage*>()->view());
        QVERIFY(view);
        QVERIFY(!view->parentWidget());
        QVERIFY(PageProbe(view->page()).waitUntilReady());
        // Nothing owns the parentless view, so the test deletes it.
        delete view;
    }

    void unresolvableTestHostShowsTheOfflinePage()
    {
        FakeLauncher launcher;
        // Names under the reserved .invalid domain never resolve, so every load fails.
        Hubcore::instance()->setAppconfigValue(DomainTestHost, QStringLiteral("http://no-such-host.invalid/"));
        RemixeryPage remixery(m_server.url(QStringLiteral("/remixery")));
        // The long timeout covers the automatic retries that come before the offline page.
        QTRY_VERIFY_WITH_TIMEOUT(isOfflinePage(remixery.page()->requestedUrl()), 30000);
        // The offline page address carries the location and the current language as query items.
        const QUrlQuery query(remixery.page()->requestedUrl());
        QCOMPARE(query.queryItemValue(QStringLiteral("location")), QStringLiteral("remixery"));
        QCOMPARE(query.queryItemValue(QStringLiteral("lang")), QStringLiteral("de"));
        // The boot animation is closed even when the page never loaded.
        QVERIFY(launcher.journal.contains(QStringLiteral("closeBootAnimation(true)")));

        // The page speaks the user's language, and its button asks the client to try again.
        const PageProbe probe = remixery.probe();
        // Waits until the offline page has enabled its retry button before reading or clicking it.
        QVERIFY(probe.waitUntil(QStringLiteral("!document.getElementById('retry').disabled")));
        QCOMPARE(probe.evaluate(QStringLiteral("document.getElementById('title').textContent")).toString(),
                 QStringLiteral("Remixery ist nicht erreichbar"));
        QCOMPARE(probe.evaluate(QStringLiteral("document.getElementById('message').textContent")).toString(),
                 QStringLiteral("Prüfe deine Internetverbindung und versuche es dann erneut."));
        QTRY_VERIFY(remixery.view()->isVisible());
        launcher.journal.clear();
        // The click asks the client to load the Remixery page again; the journal, cleared just
        // before, then shows the boot animation closed by that attempt.
        probe.evaluate(QStringLiteral("document.getElementById('retry').click(); true"));
        QTRY_VERIFY_WITH_TIMEOUT(launcher.journal.contains(QStringLiteral("closeBootAnimation(true)")), 30000);
        QTRY_VERIFY(remixery.view()->isVisible());
    }

    void failedLoadsRetryThreeTimesThenShowTheOfflinePage()
    {
        FakeLauncher launcher;
        LogCapture log;
        // Drop mode makes every request to the server fail.
        m_server.setMode(LocalHttpServer::Mode::Drop);
        RemixeryPage remixery(m_server.url(QStringLiteral("/remixery")));
        QTRY_VERIFY_WITH_TIMEOUT(isOfflinePage(remixery.page()->requestedUrl()), 30000);
        // The lookup of the creation, then one after each of the first three failures.
        QCOMPARE(log.count(kLoadFail), 4);
        QCOMPARE(log.count(kLookup), 4);
        QVERIFY(launcher.journal.contains(QStringLiteral("closeBootAnimation(true)")));

        // Asked to try again, the page fails once more: straight to the offline page.
        const PageProbe probe = remixery.probe();
        QVERIFY(probe.waitUntil(QStringLiteral("!document.getElementById('retry').disabled")));
        const int requests = m_server.requestCount(QStringLiteral("/remixery"));
        probe.evaluate(QStringLiteral("document.getElementById('retry').click(); true"));
        // A retry from the offline page gets no automatic retries: failures go from 4 to 5,
        // lookups from 4 to 5, and the server sees exactly one more request before the offline
        // page returns.
        QTRY_COMPARE_WITH_TIMEOUT(log.count(kLoadFail), 5, 30000);
        QTRY_VERIFY(isOfflinePage(remixery.page()->requestedUrl()));
        QVERIFY(probe.waitUntil(QStringLiteral("!document.getElementById('retry').disabled")));
        QCOMPARE(log.count(kLookup), 5);
        QCOMPARE(m_server.requestCount(QStringLiteral("/remixery")), requests + 1);
    }

    void failingOfflinePageIsNotRequestedAgain()
    {
        FakeLauncher launcher;
        LogCapture log;
        const QTemporaryDir programFolder;  // without www/offline.html
        QVERIFY(programFolder.isValid());
        Hubcore::instance()->setAppconfigValue(DomainTestHost, QStringLiteral("http://no-such-host.invalid/"));
        // The third argument makes the temporary folder the program folder, so the offline page
        // cannot be found there.
        RemixeryPage remixery(m_server.url(QStringLiteral("/remixery")), WebManager::kLoadTimeoutMs, programFolder.path());
        QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("the offline page did not load")) > 0, 30000);
        QTest::qWait(500);  // nothing more arrives
        // One log line after the wait shows the offline page failed once and was not requested
        // again.
        QCOMPARE(log.count(QStringLiteral("the offline page did not load")), 1);
        // The view is shown even though no page loaded.
        QTRY_VERIFY(remixery.view()->isVisible());
    }

    void pageThatNeverFinishesEndsOnTheOfflinePage()
    {
        FakeLauncher launcher;
        LogCapture log;
        m_server.setMode(LocalHttpServer::Mode::Hang);
        // A 300 ms load time-out against a server that never answers.
        RemixeryPage remixery(m_server.url(QStringLiteral("/remixery")), 300);
        // The spinner is started by hand and the view begins hidden, so the end state proves that
        // reaching the offline page shows the view and stops the spinner.
        remixery.spinner()->start();
        QVERIFY(!remixery.view()->isVisible());

        // Every load the client starts has the time-out: the first and the retries fail.
        QTRY_VERIFY_WITH_TIMEOUT(isOfflinePage(remixery.page()->requestedUrl()), 30000);
        QTRY_VERIFY(remixery.view()->isVisible());
        QVERIFY(!remixery.spinner()->isRunning());
        QVERIFY(launcher.journal.contains(QStringLiteral("closeBootAnimation(true)")));

        // "Try again" against the server that still hangs: back on the offline page.
        const PageProbe probe = remixery.probe();
        QVERIFY(probe.waitUntil(QStringLiteral("!document.getElementById('retry').disabled")));
        // Counted before the click, so the wait below sees the failure of the retried load.
        const int failures = log.count(kLoadFail);
        probe.evaluate(QStringLiteral("document.getElementById('retry').click(); true"));
        QTRY_VERIFY_WITH_TIMEOUT(log.count(kLoadFail) > failures, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(isOfflinePage(remixery.page()->requestedUrl()), 30000);
        QTRY_VERIFY(remixery.view()->isVisible());
        QVERIFY(probe.waitUntil(QStringLiteral("!document.getElementById('retry').disabled")));
    }

private:
    // Shared by all tests of the class: initTestCase checks both once, and init resets the server
    // before each test.
    TestHome m_home;
    LocalHttpServer m_server;
};

VD_WEB_TEST_MAIN(TestWebManager)

#include "tst_webmanager.moc"
