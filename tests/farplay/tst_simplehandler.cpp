/*
 * Checks Farplay's browser client and application object against a scripted engine. Each test gets
 * a fresh RecordingWidget and SimpleHandler from init, which creates one browser and waits for it.
 * The test then drives engine events through the ScriptedBrowser's do* calls and reads back the
 * widget's recorded calls, the browser's counters and the captured log. Callbacks arrive
 * asynchronously but in order, so several tests send a later event, such as fullscreen or a title,
 * as a marker: once it is recorded, every earlier event has been handled. cleanup detaches the
 * widget before the next init replaces it.
 */
#include "bserver.h"
#include "cef_parser.h"
#include "engineruntime.h"
#include "hubcore.h"
#include "logcapture.h"
#include "recordingwidget.h"
#include "scriptedbackend.h"
#include "simpleapp.h"
#include "simplehandler.h"
#include "scriptedfarplaytest.h"
#include "silentlauncher.h"
#include "testhome.h"

#include <QUrl>
#include <QtTest>

namespace {

// The browser in init starts here, so the main frame carries this URL, and the Escape script is
// expected to name it as its source.
const char kGameUrl[] = "https://game.test/play";

// Converts through std::string so CefString values can be compared with QString literals in
// QCOMPARE.
QString text(const CefString& value)
{
    return QString::fromStdString(value.ToString());
}

} // namespace

// Farplay's browser client and application object on the scripted engine: every policy of
// the client, the refresh() function of the renderer side, and the threads callbacks come on.
class TestSimpleHandler : public ScriptedFarplayTest
{
    Q_OBJECT

private slots:

    // Creates a new widget and handler per test, so the recorded calls and handler state from one
    // test never show up in the next.
    void init()
    {
        m_widget = std::make_unique<RecordingWidget>();
        m_handler = new SimpleHandler;
        m_handler->setWidgetHandler(m_widget.get());
        // Counted before creation, so the size check below proves exactly one browser was added
        // and back() is that one.
        const size_t before = ScriptedBackend::current()->browsers().size();
        CefWindowInfo windowInfo;
        windowInfo.SetAsChild(0x42, CefRect{0, 0, 800, 600});
        QVERIFY(CefBrowserHost::CreateBrowser(windowInfo, m_handler.get(), kGameUrl, CefBrowserSettings(), nullptr, nullptr));
        // Browser creation reports back asynchronously, so the test waits for the widget to hear
        // of it before using the browser.
        QTRY_COMPARE(m_widget->count(QStringLiteral("onBrowserCreated(browser)")), 1);
        QCOMPARE(ScriptedBackend::current()->browsers().size(), before + 1);
        m_browser = ScriptedBackend::current()->browsers().back();
    }

    // Detaches the widget before the refs are dropped: the engine may still hold the handler, and
    // the widget it points to is destroyed when the next init replaces m_widget.
    void cleanup()
    {
        m_handler->setWidgetHandler(nullptr);
        m_browser = nullptr;
        m_handler = nullptr;
    }

    void everyProcessRunsWithTheFeatureSwitch()
    {
        // Reads the process-wide command line, so the switch must be in place for every process,
        // not only this browser's.
        QCOMPARE(text(CefCommandLine::GetGlobalCommandLine()->GetSwitchValue("enable-features")),
                 QStringLiteral("SharedArrayBuffer"));
        QVERIFY(!SimpleHandler::chromeRuntimeActive());
        // The application's default client is the very handler made in init, so the app and the
        // browser share one client.
        QCOMPARE(CefRefPtr<CefClient>(SimpleApp().GetDefaultClient()).get(), static_cast<CefClient*>(m_handler.get()));
    }

    void loadErrors_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("frameUrl");
        QTest::addColumn<bool>("reported");
        // -3 is an aborted load and is not reported. -302 is reported only when the frame is not
        // on the own velmora scheme, and -105 (name not resolved) is always reported.
        QTest::newRow("aborted") << -3 << kGameUrl << false;
        QTest::newRow("own scheme") << -302 << "velmora://library" << false;
        QTest::newRow("unknown scheme elsewhere") << -302 << kGameUrl << true;
        QTest::newRow("name not resolved") << -105 << kGameUrl << true;
    }

    void loadErrors()
    {
        QFETCH(int, code);
        QFETCH(QString, frameUrl);
        QFETCH(bool, reported);
        // The frame's URL is set before the error because the handler decides by the URL the frame
        // is on, not by the failed URL.
        m_browser->mainFrame()->setUrl(frameUrl.toStdString());
        m_browser->doLoadError(m_browser->mainFrame().get(), cef_errorcode_t(code), "net::ERR_X", "https://x.test/");
        m_browser->doFullscreen(true);  // comes after, so the error has been handled by then
        QTRY_COMPARE(m_widget->count(QStringLiteral("onFullscreenChange(1)")), 1);
        QCOMPARE(m_widget->count(QStringLiteral("onLoadError")), reported ? 1 : 0);
        if (reported)
            QVERIFY(m_widget->calls().contains(QStringLiteral("onLoadError(main, %1, net::ERR_X, https://x.test/)").arg(code)));
        // With a widget attached, the error is handed to it and no error page is loaded into the
        // frame in any row.
        QVERIFY(m_browser->mainFrame()->loadedUrls().empty());
    }

    void loadErrorWithoutWidgetShowsTheErrorPage()
    {
        m_handler->setWidgetHandler(nullptr);
        CefRefPtr<ScriptedFrame> frame = m_browser->addSubFrame("ad", "https://ads.test/");
        // With no widget, the handler loads its own error page into the failing frame, here a
        // sub-frame.
        m_browser->doLoadError(frame.get(), ERR_NAME_NOT_RESOLVED, "net::ERR_NAME_NOT_RESOLVED", "https://ads.test/");
        QTRY_COMPARE(frame->loadedUrls().size(), size_t(1));
        const QString url = QString::fromStdString(frame->loadedUrls().front());
        const QString prefix = QStringLiteral("data:text/html;base64,");
        QVERIFY(url.startsWith(prefix));
        // The base64 part is percent-encoded, as dataUrl shows with '+' becoming %2B, so it is
        // percent-decoded first and then base64-decoded.
        const QByteArray html = QByteArray::fromBase64(QUrl::fromPercentEncoding(url.mid(prefix.size()).toLatin1()).toLatin1());
        QCOMPARE(html, QByteArray("<html><body bgcolor=\"white\"><h2>Failed to load URL https://ads.test/ with error "
                                  "net::ERR_NAME_NOT_RESOLVED (-105).</h2></body></html>"));
        QVERIFY(m_widget->calls().filter(QStringLiteral("onLoad")).isEmpty());
    }

    void escapeLeavesFullScreenAndF12OpensToolsWhenEnabled_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("tools off") << false;
        QTest::newRow("tools on") << true;
    }

    void escapeLeavesFullScreenAndF12OpensToolsWhenEnabled()
    {
        QFETCH(bool, enabled);
        // A static switch: it is set back to false right after the keys are seen, so a failing
        // check below cannot leave tools enabled for later tests.
        SimpleHandler::devToolsEnabled = enabled;
        m_browser->doKeyDown(VK_ESCAPE);
        m_browser->doKeyDown(VK_F12);
        QTRY_COMPARE(m_browser->keysSeen.load(), 2);
        SimpleHandler::devToolsEnabled = false;
        // Neither key is swallowed: the page still receives both Escape and F12.
        QCOMPARE(m_browser->keysConsumed.load(), 0);
        const std::vector<std::string> scripts = m_browser->mainFrame()->scripts();
        QCOMPARE(scripts.size(), size_t(1));
        // Escape runs exactly one script in the main frame, recorded as code|source URL|line, and
        // F12 runs none.
        QCOMPARE(QString::fromStdString(scripts.front()),
                 QStringLiteral("{document.webkitExitFullscreen()}|%1|0").arg(kGameUrl));
        QCOMPARE(m_browser->devToolsShown.load(), enabled);
        if (enabled) {
            const CefWindowInfo tools = m_browser->devToolsWindow();
            QCOMPARE(text(tools.window_name), QStringLiteral("DevTools"));
            // The tools open as a visible top-level window (no parent) at the system's default
            // position.
            QCOMPARE(tools.parent_window, CefWindowHandle(0));
            QCOMPARE(tools.style, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VISIBLE);
            QCOMPARE(tools.x, CW_USEDEFAULT);
        }
    }

    // A launcher that does not answer (stopped, its queue of connections full) holds the
    // message's sender, never the engine thread: the page's other callbacks go on.
    void silentLauncherHoldsNoEngineCallback()
    {
        // Holds a launcher on the test home's runtime that accepts nothing, so handing over the
        // address cannot complete.
        SilentLauncher silent(m_home.runtime());
        QVERIFY(silent.isValid());
        m_browser->doExternalProtocol("velmora://library/open");
        QTRY_COMPARE(m_widget->count(QStringLiteral("onExternalProtocol")), 1);
        // If the hand-over blocked the engine thread, this load end would never reach the widget.
        m_browser->doLoadEnd(m_browser->mainFrame().get(), 200);
        QTRY_COMPARE(m_widget->count(QStringLiteral("onLoadEnd(200)")), 1);
    }

    // An address no web page has ends the game only from the game page itself, or at the
    // player's click: a frame or a pop-up going there by itself is refused.
    void ownSchemeAddressesOfFramesAndPopUps_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("userGesture");
        QTest::addColumn<bool>("handedOver");
        QTest::newRow("the game page, by its script") << "main" << false << true;
        QTest::newRow("a frame, by its script") << "frame" << false << false;
        QTest::newRow("a frame, at the player's click") << "frame" << true << true;
        QTest::newRow("a pop-up, by its script") << "popup" << false << false;
        QTest::newRow("a pop-up, at the player's click") << "popup" << true << true;
    }

    void ownSchemeAddressesOfFramesAndPopUps()
    {
        QFETCH(QString, from);
        QFETCH(bool, userGesture);
        QFETCH(bool, handedOver);
        LogCapture log;
        CefRefPtr<ScriptedBrowser> browser = m_browser;
        // Left null for the main-frame row, so the address comes from the game page itself.
        CefRefPtr<CefFrame> frame;
        if (from == QLatin1String("popup")) {
            m_browser->doPopup("https://game.test/help");
            QTRY_COMPARE(m_widget->count(QStringLiteral("onBrowserCreated(popup)")), 1);
            browser = ScriptedBackend::current()->browsers().back();
        } else if (from == QLatin1String("frame")) {
            frame = m_browser->addSubFrame("ad", "https://ads.test/").get();
        }
        browser->doExternalProtocol("velmora://library/open", frame, userGesture);
        QTRY_COMPARE(browser->protocolsSeen.load(), 1);
        QCOMPARE(m_widget->count(QStringLiteral("onExternalProtocol")), handedOver ? 1 : 0);
        // No row passes the address to the operating system: it goes to the widget or is refused.
        QCOMPARE(browser->osExecutions.load(), 0);
        QCOMPARE(log.count(QStringLiteral("[farplay] refused:"), "velmora.farplay"), handedOver ? 0 : 1);
    }

    void browserListQuitsOnlyWhenEmpty()
    {
        // Taken as a baseline because the runtime counter lives across tests.
        const int quits = EngineRuntime::instance().quitRequests();
        m_browser->doPopup("https://game.test/help");
        QTRY_COMPARE(m_widget->count(QStringLiteral("onBrowserCreated(popup)")), 1);
        CefRefPtr<ScriptedBrowser> popup = ScriptedBackend::current()->browsers().back();
        QVERIFY(popup->IsPopup());
        QCOMPARE(popup->GetClient().get(), static_cast<CefClient*>(m_handler.get()));
        popup->CloseBrowser(false);
        QTRY_VERIFY(popup->closed);
        // A marker event, so the pop-up's close has been processed before the quit count is
        // checked.
        m_browser->doFullscreen(false);
        QTRY_COMPARE(m_widget->count(QStringLiteral("onFullscreenChange(0)")), 1);
        QCOMPARE(EngineRuntime::instance().quitRequests(), quits);
        // Closing the last browser empties the list, which alone raises one quit request.
        m_browser->CloseBrowser(false);
        QTRY_COMPARE(EngineRuntime::instance().quitRequests(), quits + 1);
    }

    // Pop-ups come at the user's word and a few at a time: a page can neither open windows
    // by itself nor flood the desktop with them; a closed one makes room again.
    void popupsNeedTheUserAndAreFew()
    {
        // Without a user gesture (false), this pop-up is refused outright and takes no slot.
        m_browser->doPopup("https://game.test/ad", false);
        // Runs kMaxOpenPopups + 1 requests with a gesture. Only kMaxOpenPopups open, and the one
        // numbered kMaxOpenPopups, the last, is refused.
        for (int i = 0; i <= SimpleHandler::kMaxOpenPopups; ++i)
            m_browser->doPopup("https://login.game.test/" + std::to_string(i));
        m_browser->doFullscreen(true);  // comes after, so every pop-up has been decided by then
        QTRY_COMPARE(m_widget->count(QStringLiteral("onFullscreenChange(1)")), 1);
        QTRY_COMPARE(m_widget->count(QStringLiteral("onBrowserCreated(popup)")), SimpleHandler::kMaxOpenPopups);
        for (const CefRefPtr<ScriptedBrowser>& browser : ScriptedBackend::current()->browsers()) {
            QVERIFY(text(browser->mainFrame()->GetURL()) != QStringLiteral("https://game.test/ad"));
            QVERIFY(text(browser->mainFrame()->GetURL()) != QStringLiteral("https://login.game.test/%1").arg(SimpleHandler::kMaxOpenPopups));
        }
        CefRefPtr<ScriptedBrowser> first = ScriptedBackend::current()->browsers().back();
        // Closing any open pop-up frees a slot, so the next request is created and the count
        // reaches kMaxOpenPopups + 1.
        first->CloseBrowser(false);
        QTRY_VERIFY(first->closed);
        m_browser->doPopup("https://login.game.test/again");
        QTRY_COMPARE(m_widget->count(QStringLiteral("onBrowserCreated(popup)")), SimpleHandler::kMaxOpenPopups + 1);
    }

    void rendererEndIsToldToTheWidget()
    {
        m_browser->doRenderProcessTerminated(TS_PROCESS_CRASHED);
        QTRY_COMPARE(m_widget->count(QStringLiteral("onRenderProcessTerminated(browser)")), 1);
    }

    void refreshFromAnyFrame()
    {
        // refresh() must work in a sub-frame of another origin as well as in the main frame.
        CefRefPtr<ScriptedFrame> iframe = m_browser->addSubFrame("game", "https://cdn.test/frame");
        for (const CefRefPtr<ScriptedFrame>& frame : {m_browser->mainFrame(), iframe}) {
            // Returns its text at once in the renderer. The browser side then receives the message
            // and calls onRefresh once per call.
            QCOMPARE(text(m_browser->callFunction(frame, "refresh")), QStringLiteral("Refresh Test"));
        }
        QTRY_COMPARE(m_widget->count(QStringLiteral("onRefresh")), 2);
        QCOMPARE(m_browser->unhandledMessages.load(), 0);
    }

    void otherMessagesAreNotHandled_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("argument");
        // Only msg_from_render carrying "refresh" is handled: a different argument or a different
        // name is counted as unhandled.
        QTest::newRow("other argument") << "msg_from_render" << "reload";
        QTest::newRow("other message") << "msg_from_elsewhere" << "refresh";
    }

    void otherMessagesAreNotHandled()
    {
        QFETCH(QString, name);
        QFETCH(QString, argument);
        CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create(name.toStdString());
        message->GetArgumentList()->SetString(0, argument.toStdString());
        m_browser->mainFrame()->SendProcessMessage(PID_BROWSER, message);
        QTRY_COMPARE(m_browser->unhandledMessages.load(), 1);
        QCOMPARE(m_widget->count(QStringLiteral("onRefresh")), 0);
    }

    void pagePolicies()
    {
        // A widget refusing focus makes the handler refuse the engine's focus request.
        m_widget->refuseFocus = true;
        m_browser->doContextMenu();
        m_browser->doDragFile("/home/user/notes.txt");
        m_browser->doFocusRequest();
        m_browser->doTitle("Sky Racer");
        // The events are delivered in order: once the title is there, the others are done.
        QTRY_COMPARE(text(ScriptedBackend::current()->windowText(m_browser->GetWindowHandle())), QStringLiteral("Sky Racer"));
        QCOMPARE(m_browser->focusRequests.load(), 1);
        // The context menu is suppressed rather than shown, and the dragged file is refused.
        QCOMPARE(m_browser->menusShown.load(), 0);
        QCOMPARE(m_browser->menusSuppressed.load(), 1);
        QCOMPARE(m_browser->dragsRefused.load(), 1);
        QCOMPARE(m_browser->focusRefusals.load(), 1);
    }

    void detachedWidgetHearsNothing()
    {
        m_handler->setWidgetHandler(nullptr);
        m_browser->doLoadStart(m_browser->mainFrame().get());
        m_browser->doLoadEnd(m_browser->mainFrame().get(), 200);
        m_browser->doLoadError(m_browser->mainFrame().get(), ERR_FAILED, "net::ERR_FAILED", kGameUrl);
        m_browser->doFullscreen(true);
        m_browser->doFocusRequest();
        m_browser->doExternalProtocol("velmora://x");
        // The renderer side still answers, but its refresh message has no widget to reach.
        QCOMPARE(text(m_browser->callFunction(m_browser->mainFrame(), "refresh")), QStringLiteral("Refresh Test"));
        QTRY_COMPARE(m_browser->protocolsSeen.load(), 1);
        // With no widget there is nothing to refuse focus, so the request is not refused.
        QCOMPARE(m_browser->focusRefusals.load(), 0);
        // Only the creation call from init, made while attached, was ever recorded.
        QCOMPARE(m_widget->calls(), QStringList{"onBrowserCreated(browser)"});
    }

    void widgetCallsComeOnTheEngineThread()
    {
        m_browser->doLoadStart(m_browser->mainFrame().get());
        m_browser->doLoadEnd(m_browser->mainFrame().get(), 200);
        m_browser->doFocusRequest();
        QTRY_COMPARE(m_widget->count(QStringLiteral("onGotFocus")), 1);
        // Index 0 is the creation call from init, so the load calls follow at 1 and 2, in the
        // order sent.
        QCOMPARE(m_widget->calls().mid(1, 2), (QStringList{"onLoadStart(main)", "onLoadEnd(200)"}));
        for (QThread* thread : m_widget->threads()) {
            // Every widget call comes on the engine's UI thread, which is never the test's own
            // thread.
            QCOMPARE(thread, EngineRuntime::instance().uiThread());
            QVERIFY(thread != QThread::currentThread());
        }
    }

    void dataUrl()
    {
        // Base64 of the UTF-8 bytes of "<b>é</b>" is "PGI+w6k8L2I+". Each '+' is percent-encoded
        // as %2B so the data URL stays valid.
        QCOMPARE(QString::fromStdString(SimpleHandler::toDataUrl("<b>é</b>", "text/html")),
                 QStringLiteral("data:text/html;base64,PGI%2Bw6k8L2I%2B"));
    }

private:
    std::unique_ptr<RecordingWidget> m_widget;
    // Reference-counted, since the engine's browsers hold the same handler as their client.
    CefRefPtr<SimpleHandler> m_handler;
    CefRefPtr<ScriptedBrowser> m_browser;
};

// Runs without a GUI application, as the scripted engine needs no real windows.
QTEST_GUILESS_MAIN(TestSimpleHandler)
#include "tst_simplehandler.moc"
