/*
 * Drives the Farplay engine's Qt WebEngine back end end to end. A loopback HTTP server serves the
 * pages, a SimpleHandler client reports its callbacks into a RecordingWidget, and the browser is
 * created as a native child of a host widget. initTestCase starts the engine, creates the one
 * browser and waits for its first page. The slots after it share that browser, its window and page
 * view, and run in declared order, so several count calls or reload /frames before acting instead
 * of assuming a fresh log. Own-scheme URLs handed to the desktop are caught by recordSystemUrl so
 * a test can show none arrived.
 */
#include "bserver.h"
#include "cef_app.h"
#include "hubcore.h"
#include "localhttpserver.h"
#include "nativewindow.h"
#include "recordingwidget.h"
#include "simpleapp.h"
#include "simplehandler.h"
#include "farplayengine.h"
#include "testhome.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMimeData>
#include <QQuickWidget>
#include <QSignalSpy>
#include <QtTest>

namespace {

// When the inner frame loads, the page calls refresh() there and writes into the title whether
// refresh is a function in the main and inner frames and what it returned. A context menu request
// also renames the title, so tests read the page's reactions through the window title.
const char kFramesPage[] =
    "<html><head><title>loading</title></head><body>"
    "<iframe id='inner' src='/inner'></iframe><a id='own' href='velmora://library/open'>open</a>"
    "<script>"
    "document.addEventListener('contextmenu', function () { document.title = 'context menu asked'; });"
    "document.getElementById('inner').addEventListener('load', function () {"
    "  var inner = frames[0];"
    "  var result = inner.refresh();"
    "  document.title = 'main:' + typeof window.refresh + ' inner:' + typeof inner.refresh + ' result:' + result;"
    "});"
    "</script></body></html>";

} // namespace

// The Qt WebEngine back end with Farplay's own client and application object, on real
// pages served over loopback.
class TestWebEngineBackend : public QObject
{
    Q_OBJECT

public slots:
    // Registered with QDesktopServices by name for the velmora scheme, so it must stay a slot;
    // each URL the desktop would have opened is kept here.
    void recordSystemUrl(const QUrl& url) { m_systemUrls.append(url.toString()); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QVERIFY(m_server.listen());
        m_server.setRoute(QStringLiteral("/frames"), kFramesPage);
        m_server.setRoute(QStringLiteral("/inner"), "<html><body>inner</body></html>");
        // From here on any velmora URL handed to QDesktopServices lands in m_systemUrls instead of
        // reaching the desktop.
        QDesktopServices::setUrlHandler(QStringLiteral("velmora"), this, "recordSystemUrl");
        QVERIFY(startFarplayEngine(m_home, m_launcher, false));

        m_host.resize(800, 600);
        m_host.show();
        m_handler = new SimpleHandler;
        // The handler reports its callbacks to m_widget, whose count() and calls() every wait
        // below polls.
        m_handler->setWidgetHandler(&m_widget);
        CefWindowInfo windowInfo;
        windowInfo.SetAsChild(CefWindowHandle(m_host.winId()), CefRect{0, 0, 800, 600});
        QVERIFY(CefBrowserHost::CreateBrowser(windowInfo, m_handler.get(), m_server.url("/frames").toString().toStdString(),
                                              CefBrowserSettings(), nullptr, nullptr));
        QTRY_COMPARE(m_widget.count(QStringLiteral("onBrowserCreated(browser)")), 1);
        // The native handle CEF gave the browser maps back to a QWidget, which must be a child of
        // the host and stay hidden until shown below.
        m_window = QWidget::find(WId(m_widget.browsers().first()->GetHost()->GetWindowHandle()));
        QVERIFY(m_window);
        QCOMPARE(m_window->parentWidget(), &m_host);
        QVERIFY(!m_window->isVisible());
        const CefWindowHandle handle = m_widget.browsers().first()->GetHost()->GetWindowHandle();
        const qreal ratio = m_window->devicePixelRatioF();
        // NativeWindow takes device pixels, so logical values are multiplied by the ratio; the
        // widget's geometry reads back in logical pixels, e.g. at ratio 2 a native width of 1400
        // reads as 700.
        NativeWindow::setGeometry(handle, CefRect{int(3 * ratio), 0, int(700 * ratio), int(500 * ratio)});
        NativeWindow::show(handle, true);
        QTRY_VERIFY(m_window->isVisible());
        QCOMPARE(m_window->geometry(), QRect(3, 0, 700, 500));
        m_view = m_window->findChild<QQuickWidget*>();
        QVERIFY(m_view);
        // The first /frames load may take long, hence the 30-second wait; the slots below expect
        // it done.
        QTRY_VERIFY_WITH_TIMEOUT(m_widget.count(QStringLiteral("onLoadEnd(200)")) >= 1, 30000);
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("velmora"));
        // Detaches the recording widget from the handler before CEF shuts down.
        m_handler->setWidgetHandler(nullptr);
        CefShutdown();
    }

    void refreshExistsInEveryFrame()
    {
        // The exact title proves refresh is a function in both frames and that the inner call
        // returned 'Refresh Test'; the handler must also have logged onRefresh.
        QTRY_COMPARE_WITH_TIMEOUT(m_window->windowTitle(),
                                  QStringLiteral("main:function inner:function result:Refresh Test"), 20000);
        QTRY_VERIFY(m_widget.count(QStringLiteral("onRefresh")) >= 1);
    }

    void featureSwitchIsHandedToChromium()
    {
        // Chromium takes its switches from here when its first page comes to be; its helper
        // processes are forked from a zygote and do not show them.
        const QStringList flags = QString::fromLocal8Bit(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")).split(QLatin1Char(' '));
        // The flags are split on single spaces, so the switch must appear as a word of its own.
        QVERIFY(flags.contains(QStringLiteral("--enable-features=SharedArrayBuffer")));
    }

    void ownSchemeGoesToTheLauncherNotTheSystem()
    {
        // The launcher's playFarplay signal is where the own-scheme link is expected to end up.
        QSignalSpy received(&m_launcher, &BServer::playFarplay);
        run("document.getElementById('own').click()");
        QTRY_COMPARE_WITH_TIMEOUT(m_widget.count(QStringLiteral("onExternalProtocol")), 1, 20000);
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.first().first().toString(), QStringLiteral("-showMainwindow"));
        QTest::qWait(200);  // no late hand-over to the desktop either
        QCOMPARE(m_systemUrls, QStringList());
    }

    void rightClickShowsNoMenu()
    {
        // A right click inside the 700 × 500 page; the page's contextmenu listener renaming the
        // title proves the click reached it.
        QTest::mouseClick(m_view, Qt::RightButton, Qt::NoModifier, QPoint(400, 300));
        QTRY_COMPARE_WITH_TIMEOUT(m_window->windowTitle(), QStringLiteral("context menu asked"), 20000);
        QTest::qWait(300);  // no menu comes later either
        // No Qt pop-up widget, as a context menu would be, may be active.
        QVERIFY(!QApplication::activePopupWidget());
    }

    void dragsIntoThePageAreRefused()
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/notes.txt"))});
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Accepted in advance, so isAccepted() being false afterwards shows the view actively
        // refused the drag.
        enter.accept();
        QCoreApplication::sendEvent(m_view, &enter);
        QVERIFY(!enter.isAccepted());
    }

    void f12OpensTheDeveloperToolsWhenEnabled()
    {
        // A static switch shared by all handlers; it is turned off again below so later slots see
        // no developer tools.
        SimpleHandler::devToolsEnabled = true;
        m_view->setFocus();
        QTest::keyClick(m_view, Qt::Key_F12);
        QTRY_VERIFY_WITH_TIMEOUT(devToolsWindow(), 20000);
        SimpleHandler::devToolsEnabled = false;
        // Closed so it does not count as an extra window in later slots.
        devToolsWindow()->close();
    }

    void windowOpenMakesASecondBrowser()
    {
        run("window.open('/inner', '_blank')");
        QTRY_COMPARE_WITH_TIMEOUT(m_widget.count(QStringLiteral("onBrowserCreated(popup)")), 1, 20000);
        // Taken as the last recorded browser; IsPopup confirms it is not the main one.
        CefRefPtr<CefBrowser> popup = m_widget.browsers().last();
        QVERIFY(popup->IsPopup());
        QTRY_VERIFY_WITH_TIMEOUT(popup->GetMainFrame()->GetURL().ToString().find("/inner") != std::string::npos, 20000);
        // Closed so it does not linger into later slots.
        popup->GetHost()->CloseBrowser(false);
    }

    void unresolvableHostIsALoadError()
    {
        // Navigates the main frame away from /frames; the pop-up slot below loads it again.
        main()->LoadURL("http://no-such-host.invalid/");
        // Matches only the prefix of the logged call, so arguments after the error code do not
        // matter.
        QTRY_VERIFY_WITH_TIMEOUT(!m_widget.calls().filter(QStringLiteral("onLoadError(main, -105")).isEmpty(), 30000);
    }

    // A pop-up that closes itself (a sign-in window at its end) goes, as its close button
    // would take it: the client hears DoClose and OnBeforeClose.
    void popupClosesItself()
    {
        // Earlier slots already logged load ends, so the wait is for one more than the current
        // count.
        const int ends = m_widget.count(QStringLiteral("onLoadEnd(200)"));
        main()->LoadURL(m_server.url(QStringLiteral("/frames")).toString().toStdString());
        QTRY_VERIFY_WITH_TIMEOUT(m_widget.count(QStringLiteral("onLoadEnd(200)")) > ends, 30000);
        // An earlier slot already opened a pop-up, so the count to reach is one above the current
        // one.
        const int popups = m_widget.count(QStringLiteral("onBrowserCreated(popup)"));
        run("window.open('/inner', '_blank')");
        QTRY_COMPARE_WITH_TIMEOUT(m_widget.count(QStringLiteral("onBrowserCreated(popup)")), popups + 1, 20000);
        CefRefPtr<CefBrowser> popup = m_widget.browsers().last();
        const CefWindowHandle window = popup->GetHost()->GetWindowHandle();
        // The pop-up's native window must first exist as a visible QWidget, so its disappearance
        // below means it really went.
        QTRY_VERIFY_WITH_TIMEOUT(QWidget::find(WId(window)) && QWidget::find(WId(window))->isVisible(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(popup->GetMainFrame()->GetURL().ToString().find("/inner") != std::string::npos, 20000);
        popup->GetMainFrame()->ExecuteJavaScript("window.close()", popup->GetMainFrame()->GetURL(), 0);
        // QWidget::find returns null once the pop-up's widget is gone.
        QTRY_VERIFY_WITH_TIMEOUT(!QWidget::find(WId(window)), 20000);
    }

    // A frame's address is the one it committed: after a redirect, the page that came, so a
    // sign-in page reached through a redirect is known as such.
    void frameAddressFollowsRedirects()
    {
        m_server.setRoute(QStringLiteral("/signin"), "<html><body>sign in</body></html>");
        // /old answers with a redirect to the absolute URL of /signin.
        m_server.setRedirect(QStringLiteral("/old"), m_server.url(QStringLiteral("/signin")));
        const int ends = m_widget.count(QStringLiteral("onLoadEnd(200)"));
        main()->LoadURL(m_server.url(QStringLiteral("/old")).toString().toStdString());
        QTRY_VERIFY_WITH_TIMEOUT(m_widget.count(QStringLiteral("onLoadEnd(200)")) > ends, 30000);
        // The main frame's URL must be that of /signin, not /old.
        QCOMPARE(QString::fromStdString(main()->GetURL().ToString()), m_server.url(QStringLiteral("/signin")).toString());
    }

    // Chromium files its -3xx network errors (here ERR_UNSAFE_PORT) with the HTTP statuses;
    // they are load errors all the same, never a page that loaded.
    void networkErrorOfTheHttpRangeIsALoadError()
    {
        // Counts every onLoadEnd whatever its status, since none at all may follow this error.
        const int ends = m_widget.calls().filter(QStringLiteral("onLoadEnd(")).size();
        // Chromium refuses port 6000 as unsafe, giving error -312 instead of a connection.
        main()->LoadURL("http://127.0.0.1:6000/");
        QTRY_VERIFY_WITH_TIMEOUT(!m_widget.calls().filter(QStringLiteral("onLoadError(main, -312")).isEmpty(), 30000);
        QCOMPARE(m_widget.calls().filter(QStringLiteral("onLoadEnd(")).size(), ends);
    }

private:
    static QWidget* devToolsWindow()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // The developer tools are recognised only by being visible and titled DevTools.
            if (widget->isVisible() && widget->windowTitle() == QLatin1String("DevTools"))
                return widget;
        }
        return nullptr;
    }
    // The first recorded browser is the one created in initTestCase.
    CefRefPtr<CefFrame> main() const { return m_widget.browsers().first()->GetMainFrame(); }
    // Runs script in the main frame, with the frame's URL as its source and 0 as its line.
    void run(const char* script) const { main()->ExecuteJavaScript(script, main()->GetURL(), 0); }

    TestHome m_home;
    LocalHttpServer m_server;
    // The launcher object handed to the engine; its playFarplay signal is spied on.
    BServer m_launcher{nullptr, BServer::Program::Farplay};
    RecordingWidget m_widget;
    // Holds a reference so the handler lives as long as the test object does.
    CefRefPtr<SimpleHandler> m_handler;
    // Native parent of the browser window, sized 800 × 600 in initTestCase.
    QWidget m_host;
    QWidget* m_window = nullptr;
    QQuickWidget* m_view = nullptr;
    QStringList m_systemUrls;
};

int main(int argc, char** argv)
{
    // Qt WebEngine needs shared OpenGL contexts, and the attribute must be set before QApplication
    // exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestWebEngineBackend test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_webenginebackend.moc"
