/*
 * Tests the browser host widget against the scripted engine. Each test puts a fresh widget in an
 * 806×603 dialog, starts its browser on an address, fires scripted engine events and checks the
 * widget's response. The checks use the scripted browser's loaded addresses, window geometry and
 * focus counters, the launcher's messages and the full-screen signal. The base class starts the
 * engine and launcher server once for the whole case; init() builds the dialog and cleanup()
 * destroys it together with the widget. start() must run before any event is fired, because it
 * sets m_browser.
 */
#include "bserver.h"
#include "cefwidget.h"
#include "giflabel.h"
#include "hubcore.h"
#include "nativewindow.h"
#include "scriptedbackend.h"
#include "simpleapp.h"
#include "scriptedfarplaytest.h"
#include "testhome.h"

#include <QApplication>
#include <QMovie>
#include <QSignalSpy>
#include <QTimer>
#include <QTranslator>
#include <QWindow>
#include <QtTest>

namespace {

// The game address most tests load; it is also the address the retry reload and refresh() are
// expected to load again.
const char kGameUrl[] = "https://game.test/play";
// Short intervals set in init(); timers() replaces them for each row.
constexpr int kRetryMs = 400;
constexpr int kTimeoutMs = 1000;

// Turns the engine's list of loaded addresses into a QStringList, in the same order, so QCOMPARE
// can match it against the expected rows.
QStringList texts(const std::vector<std::string>& values)
{
    QStringList list;
    for (const std::string& value : values)
        list.append(QString::fromStdString(value));
    return list;
}

} // namespace

// The browser host widget on the scripted engine: the overlay, the two timers, the offline
// page, refresh(), the sign-in report, full-screen, focus, scale and language changes.
class TestCefWidget : public ScriptedFarplayTest
{
    Q_OBJECT

private slots:

    void init()
    {
        // A new dialog for each test, so no widget state or signal connection carries over;
        // resetting it in cleanup() deletes the widget as its child.
        m_dialog = std::make_unique<QWidget>();
        m_dialog->resize(806, 603);
        m_widget = new CefWidget(m_dialog.get());
        m_widget->setGeometry(0, 0, 806, 603);
        m_widget->setLoadIntervals(kRetryMs, kTimeoutMs);
        m_dialog->show();
    }

    void cleanup()
    {
        m_dialog.reset();
        m_browser = nullptr;
    }

    void timers_data()
    {
        QTest::addColumn<bool>("retry");
        QTest::addColumn<bool>("loadsAtOnce");
        QTest::addColumn<int>("retryMs");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<QStringList>("loads");
        const QString offline = CefWidget::offlinePageUrl();
        // A load that ends stops both timers whenever its end is delivered: long ones there,
        // so that a slow machine cannot fire them first.
        QTest::newRow("loads before the retry") << true << true << 100 * kRetryMs << 100 * kTimeoutMs << QStringList();
        // The load never ends. With retry on, the expected loads are the game address once more
        // from the retry and then the offline page at the time-out, at 800 and 2000 ms.
        QTest::newRow("still loading: one reload, then the offline page")
            << true << false << 2 * kRetryMs << 2 * kTimeoutMs << QStringList{kGameUrl, offline};
        // Retry off: nothing is reloaded, and the offline page at the time-out is the only load
        // expected.
        QTest::newRow("no retry: the offline page at the time-out")
            << false << false << kRetryMs << kTimeoutMs << QStringList{offline};
    }

    void timers()
    {
        QFETCH(bool, retry);
        QFETCH(bool, loadsAtOnce);
        QFETCH(int, retryMs);
        QFETCH(int, timeoutMs);
        QFETCH(QStringList, loads);
        m_widget->setLoadIntervals(retryMs, timeoutMs);
        m_widget->setRetryLoad(retry);
        start(kGameUrl);
        QVERIFY(m_widget->isLoadingShown());
        // The browser window stays hidden while the loading overlay shows.
        QVERIFY(!backend()->windowVisible(m_browser->GetWindowHandle()));
        if (loadsAtOnce) {
            // Both timers run from the start of a load. Ending the load at once must stop them
            // both before they load anything.
            QCOMPARE(runningLoadTimers(retryMs, timeoutMs), 2);
            loadEnd();
        }
        // The time budget is 10 s of slack plus the row's time-out, e.g. 10000 + 2000 ms for the
        // still-loading row.
        QTRY_COMPARE_WITH_TIMEOUT(texts(m_browser->mainFrame()->loadedUrls()), loads, 10000 + timeoutMs);
        // No timer left running: nothing more can be loaded.
        QTRY_COMPARE(runningLoadTimers(retryMs, timeoutMs), 0);
        // Compared again after the timers stop, so a reload that fired late would show up as an
        // extra entry.
        QCOMPARE(texts(m_browser->mainFrame()->loadedUrls()), loads);
        if (loadsAtOnce) {
            QVERIFY(backend()->windowVisible(m_browser->GetWindowHandle()));
            // At a ratio of 1, the fitted rectangle is (3, 0, 800, 600): 3 px in from the left, 6
            // px narrower and 3 px shorter than the widget.
            const qreal ratio = m_widget->devicePixelRatioF();
            // The fit follows the +1/-1 nudge of the widget's size: wait for its last step.
            QTRY_COMPARE(windowRect(m_browser->GetWindowHandle()), QRect(3, 0, int(806 * ratio - 6), int(603 * ratio - 3)));
        }
    }

    void browserWindowStartsHiddenInPhysicalPixels()
    {
        start(kGameUrl);
        // Checked on the window info the browser was created with, before any load or resize.
        const CefWindowInfo info = m_browser->windowInfo();
        const qreal ratio = m_widget->devicePixelRatioF();
        QCOMPARE(info.parent_window, CefWindowHandle(m_widget->winId()));
        QCOMPARE(info.style, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP);
        QCOMPARE(info.ex_style, WS_EX_NOACTIVATE);
        // The width is int(806·ratio − 3) − 3, which is 800 at a ratio of 1, the same as the
        // fitted width in timers().
        QCOMPARE(QRect(info.x, info.y, info.width, info.height),
                 QRect(3, 0, int(806 * ratio - 3) - 3, int(603 * ratio - 3)));
    }

    void refreshReloadsTheGameAddress()
    {
        start(kGameUrl);
        loadEnd();
        // The frame is moved elsewhere first, so the reload proves that refresh() uses the game
        // address and not the frame's current one.
        m_browser->mainFrame()->setUrl("https://game.test/elsewhere");
        // The scripted call returns the page function's result, which is how the widget's refresh
        // handler is told apart.
        QCOMPARE(QString::fromStdString(m_browser->callFunction(m_browser->mainFrame(), "refresh").ToString()),
                 QStringLiteral("Refresh Test"));
        QTRY_VERIFY(m_widget->isLoadingShown());
        QCOMPARE(texts(m_browser->mainFrame()->loadedUrls()), QStringList{kGameUrl});
        // The reload brings the overlay back and hides the browser window again.
        QVERIFY(!backend()->windowVisible(m_browser->GetWindowHandle()));
    }

    // A page whose renderer process has gone (memory, the GPU, a kill) is dead: the offline
    // page takes its place, with its button to try again; a pop-up's end leaves the game be.
    void endedRendererShowsTheOfflinePage()
    {
        start(kGameUrl);
        loadEnd();
        m_browser->doPopup("https://login.game.test/");
        QTRY_VERIFY(backend()->browsers().back()->IsPopup());
        // The pop-up's renderer ends first; the later checks expect only the main browser's end to
        // load the offline page.
        backend()->browsers().back()->doRenderProcessTerminated(TS_PROCESS_CRASHED);
        m_browser->doRenderProcessTerminated(TS_PROCESS_WAS_KILLED);
        QTRY_COMPARE(texts(m_browser->mainFrame()->loadedUrls()), QStringList{CefWidget::offlinePageUrl()});
        // The offline page's own refresh call loads the game address after it.
        m_browser->callFunction(m_browser->mainFrame(), "refresh");
        QTRY_COMPARE(texts(m_browser->mainFrame()->loadedUrls()), (QStringList{CefWidget::offlinePageUrl(), kGameUrl}));
    }

    void failingFrameGetsTheOfflinePageOnce()
    {
        start(kGameUrl);
        loadEnd();
        CefRefPtr<ScriptedFrame> iframe = m_browser->addSubFrame("ad", "https://ads.test/");
        m_browser->doLoadError(iframe.get(), ERR_NAME_NOT_RESOLVED, "net::ERR_NAME_NOT_RESOLVED", "https://ads.test/");
        // Only the failing sub-frame gets the offline page; the main frame loads nothing.
        QTRY_COMPARE(iframe->loadedUrls().size(), size_t(1));
        const QString offline = CefWidget::offlinePageUrl();
        QCOMPARE(texts(iframe->loadedUrls()), QStringList{offline});
        QVERIFY(m_browser->mainFrame()->loadedUrls().empty());
        // The offline page failing in turn is not asked for again.
        m_browser->doLoadError(iframe.get(), ERR_FAILED, "net::ERR_FILE_NOT_FOUND", offline.toStdString());
        // Used as a later event to wait on: once its signal has arrived, the error fired before it
        // has been handled, so the count below holds.
        m_browser->doFullscreen(true);
        QTRY_COMPARE(m_fullscreen.count(), 1);
        QCOMPARE(iframe->loadedUrls().size(), size_t(1));
    }

    void signInPageIsReportedOnce_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("reports");
        // With status 200, the sign-in page is reported once even though its load end fires twice;
        // with status 404, it is not reported.
        QTest::newRow("found") << 200 << 1;
        QTest::newRow("not found") << 404 << 0;
    }

    void signInPageIsReportedOnce()
    {
        QFETCH(int, status);
        QFETCH(int, reports);
        QSignalSpy received(&m_launcher, &BServer::messageReceived);
        m_widget->setLoginMode(true);
        start("https://login.game.test/");
        // The frame commits a sign-in address before the two load ends are fired.
        m_browser->mainFrame()->setUrl("https://discord.com/oauth2/authorize?client_id=42&scope=identify");
        m_browser->doLoadEnd(m_browser->mainFrame().get(), status);
        m_browser->doLoadEnd(m_browser->mainFrame().get(), status);
        QTRY_VERIFY(!m_widget->isLoadingShown());
        QTRY_COMPARE(received.count(), reports);
        QTest::qWait(300);  // nothing more arrives
        QCOMPARE(received.count(), reports);
        if (reports)
            QCOMPARE(received.first().first().toString(), QStringLiteral("-loginPageShow"));
    }

    // A pop-up (a sign-in window the game opens) is a window of its own: the widget keeps
    // fitting, showing and reloading the game's browser, and the pop-up's sign-in page is
    // still reported.
    void popupLeavesTheGameBrowserAlone()
    {
        QSignalSpy received(&m_launcher, &BServer::messageReceived);
        m_widget->setLoginMode(true);
        start(kGameUrl);
        loadEnd();
        m_browser->doPopup("https://login.game.test/popup");
        // Once the pop-up is created, it is the newest scripted browser.
        QTRY_COMPARE(backend()->browsers().back()->IsPopup(), true);
        CefRefPtr<ScriptedBrowser> popup = backend()->browsers().back();
        // Recorded before the resize, to show afterwards that refitting left the pop-up's window
        // where it was.
        const QRect popupPlace = windowRect(popup->GetWindowHandle());
        popup->mainFrame()->setUrl("https://discord.com/oauth2/authorize?client_id=42&scope=identify");
        popup->doLoadEnd(popup->mainFrame().get(), 200);
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.first().first().toString(), QStringLiteral("-loginPageShow"));

        // The widget still holds the game's browser, not the pop-up created after it.
        QCOMPARE(m_widget->browser().get(), static_cast<CefBrowser*>(m_browser.get()));
        m_widget->resize(700, 500);
        const qreal ratio = m_widget->devicePixelRatioF();
        // At a ratio of 1, the 700×500 widget fits the game window to (3, 0, 694, 497).
        QTRY_COMPARE(windowRect(m_browser->GetWindowHandle()), QRect(3, 0, int(700 * ratio - 6), int(500 * ratio - 3)));
        QCOMPARE(windowRect(popup->GetWindowHandle()), popupPlace);
        m_browser->callFunction(m_browser->mainFrame(), "refresh");
        QTRY_VERIFY(m_widget->isLoadingShown());
        // The reload loads nothing in the pop-up's frame.
        QCOMPARE(popup->mainFrame()->loadedUrls().size(), size_t(0));
        popup->CloseBrowser(false);
        QTRY_VERIFY(popup->closed);
    }

    void fullScreenReachesTheDialog()
    {
        start(kGameUrl);
        m_browser->doFullscreen(true);
        m_browser->doFullscreen(false);
        QTRY_COMPARE(m_fullscreen.count(), 2);
        QCOMPARE(m_fullscreen.at(0).first().toBool(), true);
        QCOMPARE(m_fullscreen.at(1).first().toBool(), false);
    }

    void scaleChangeRefitsTheBrowserWindow()
    {
        start(kGameUrl);
        loadEnd();
        const CefWindowHandle window = m_browser->GetWindowHandle();
        const qreal ratio = m_widget->devicePixelRatioF();
        const QRect fitted(3, 0, int(806 * ratio - 6), int(603 * ratio - 3));
        QTRY_COMPARE(windowRect(window), fitted);
        // The window is moved off its fit from outside the widget, so only the widget's refit can
        // bring it back.
        NativeWindow::setGeometry(window, CefRect{0, 0, 1, 1});
        QTRY_COMPARE(windowRect(window), QRect(0, 0, 1, 1));
        // Emitting screenChanged, even with the same screen, must be enough to make the widget
        // refit the window.
        emit m_dialog->windowHandle()->screenChanged(m_dialog->windowHandle()->screen());
        QTRY_COMPARE(windowRect(window), fitted);
    }

    void languageChangeRetranslatesTheLoadingText()
    {
        QTranslator german;
        // QVERIFY fails the test if the catalogue cannot be loaded from the program's translations
        // folder.
        QVERIFY(german.load(QStringLiteral(VD_PROGRAM_DIR "/translations/velmora_de.qm")));
        QCOMPARE(m_widget->loadingText(), QStringLiteral("Loading game. Please wait..."));
        // Installing or removing a translator makes Qt send a LanguageChange event, and the
        // loading text is expected to follow it each time.
        QCoreApplication::installTranslator(&german);
        QTRY_COMPARE(m_widget->loadingText(), QStringLiteral("Das Spiel wird geladen. Bitte warten …"));
        QCoreApplication::removeTranslator(&german);
        QTRY_COMPARE(m_widget->loadingText(), QStringLiteral("Loading game. Please wait..."));  // and back
    }

    // An idle game window costs nothing: the animation runs only under the overlay.
    void loadingAnimationRunsOnlyWhileTheOverlayShows()
    {
        // The first GifLabel child of the widget is taken as the overlay's animation.
        const GifLabel* animation = m_widget->findChild<GifLabel*>();
        QVERIFY(animation && animation->movie());
        start(kGameUrl);
        QCOMPARE(animation->movie()->state(), QMovie::Running);
        loadEnd();
        QCOMPARE(animation->movie()->state(), QMovie::NotRunning);
        m_browser->callFunction(m_browser->mainFrame(), "refresh");  // the page asks for a reload
        QTRY_VERIFY(m_widget->isLoadingShown());
        QCOMPARE(animation->movie()->state(), QMovie::Running);
    }

    void nonAsciiAddressReachesTheEngine()
    {
        const QString address = QStringLiteral("https://spiele.test/spiel/ü?name=Süß");
        start(address);
        // The address must reach the frame with its non-ASCII characters unchanged, compared as
        // decoded text.
        QCOMPARE(QString::fromStdString(m_browser->mainFrame()->GetURL().ToString()), address);
        // The offline page is a local file: address.
        QVERIFY(CefWidget::offlinePageUrl().startsWith(QStringLiteral("file://")));
    }

    void focusBeforeAndAfterTheFirstLoad()
    {
        start(kGameUrl);
        // A request before the first load is refused by the widget, giving one request and one
        // refusal.
        m_browser->doFocusRequest();
        QTRY_COMPARE(m_browser->focusRequests.load(), 1);
        QCOMPARE(m_browser->focusRefusals.load(), 1);
        // Focus passed on from the dialog before the load does not focus the browser either.
        m_widget->gotFocus();  // from the dialog, on the GUI thread
        QVERIFY(!m_browser->focused);
        loadEnd();
        // After the load, the second request is not refused, so the refusal count stays at 1 and
        // the browser gains focus.
        m_browser->doFocusRequest();
        QTRY_COMPARE(m_browser->focusRequests.load(), 2);
        QCOMPARE(m_browser->focusRefusals.load(), 1);
        QTRY_VERIFY(m_browser->focused);
    }

    void externalProtocolClosesTheDialog()
    {
        start(kGameUrl);
        // An external-protocol event makes the widget hide its dialog.
        m_browser->doExternalProtocol("velmora://library");
        QTRY_VERIFY(!m_dialog->isVisible());
    }

    void destroyedWidgetHearsNothing()
    {
        start(kGameUrl);
        // The widget is deleted while its browser lives on; the events fired after this must reach
        // neither the widget nor its signal.
        delete m_widget;
        m_browser->doLoadEnd(m_browser->mainFrame().get(), 200);
        m_browser->doFullscreen(true);
        m_browser->doLoadError(m_browser->mainFrame().get(), ERR_FAILED, "x", kGameUrl);
        // Without its widget the client shows its own error page, never the widget's.
        QTRY_COMPARE(m_browser->mainFrame()->loadedUrls().size(), size_t(1));
        // The client's own error page is a data: address, unlike the widget's offline page, which
        // is a file: address.
        QVERIFY(texts(m_browser->mainFrame()->loadedUrls()).first().startsWith(QStringLiteral("data:text/html")));
        QCOMPARE(m_fullscreen.count(), 0);
    }

private:
    static ScriptedBackend* backend() { return ScriptedBackend::current(); }

    // Connects the full-screen signal again on each start, then starts the browser and takes the
    // newest scripted browser as the one under test.
    void start(const QString& url)
    {
        m_fullscreen.clear();
        connect(m_widget, &CefWidget::gameFullscreen, this,
                [this](bool on) { m_fullscreen.append(QVariantList{on}); });
        m_widget->setUrl(url);
        const size_t before = backend()->browsers().size();
        m_widget->startBrowser();
        // Browser creation is asynchronous: the test waits for the count to grow by one, then for
        // the widget to hold its browser.
        QTRY_COMPARE(backend()->browsers().size(), before + 1);
        m_browser = backend()->browsers().back();
        QTRY_VERIFY(m_widget->browser());
    }

    static QRect windowRect(CefWindowHandle window)
    {
        // The scripted back end's record of the native window's geometry, which the tests compare
        // in physical pixels.
        const CefRect rect = backend()->windowGeometry(window);
        return QRect(rect.x, rect.y, rect.width, rect.height);
    }

    // The widget's retry and time-out timers that are running.
    int runningLoadTimers(int retryMs, int timeoutMs) const
    {
        // Only direct QTimer children are checked, and they are counted by interval alone: with
        // 800 and 2000 ms, any active direct child timer with either interval counts.
        const QList<QTimer*> timers = m_widget->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
        return int(std::count_if(timers.cbegin(), timers.cend(), [=](const QTimer* timer) {
            return timer->isActive() && (timer->interval() == retryMs || timer->interval() == timeoutMs);
        }));
    }

    void loadEnd()
    {
        // Each load end fired here is a 200 on the main frame, and the helper returns only once
        // the overlay is gone.
        m_browser->doLoadEnd(m_browser->mainFrame().get(), 200);
        QTRY_VERIFY(!m_widget->isLoadingShown());
    }

    std::unique_ptr<QWidget> m_dialog;
    // Owned by m_dialog as its child; it is deleted when the dialog is.
    CefWidget* m_widget = nullptr;
    CefRefPtr<ScriptedBrowser> m_browser;
    // One QVariantList per gameFullscreen emission, holding its bool; start() clears it.
    QList<QVariantList> m_fullscreen;
};

QTEST_MAIN(TestCefWidget)
#include "tst_cefwidget.moc"
