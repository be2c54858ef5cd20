/*
 * Runs the shared scenarios against the Farplay engine's Qt WebEngine back end. start serves every
 * page the scenarios use from a loopback server, starts the engine and creates one browser filling
 * an 800 × 600 host. reset brings it back to /first with empty records before each scenario, act
 * performs one scenario, and shown and mainFrameUrl report what a user would see afterwards.
 * Clicks go either through QTest to the page's QQuickView or, where a real user's input is needed,
 * through XInput at a global position. System URLs, the drag outcome, an active pop-up menu and
 * extra top-level windows end up in the shown list as short tags.
 */
#pragma once

#include "farplayengine.h"
#include "gamewidget.h"
#include "localhttpserver.h"
#include "nativewindow.h"
#include "scenariodriver.h"
#include "xinput.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QQuickView>
#include <QQuickWidget>
#include <QQuickItem>
#include <QTest>

#include <csignal>

// The scenarios on Qt WebEngine: real pages over loopback, a real user's clicks and keys
// under Xvfb, the browser a native child of a host window as Farplay's is.
class WebEngineScenarioDriver : public QObject, public ScenarioDriver
{
    Q_OBJECT

public:
    bool start() override
    {
        // Each step returns false at once if it fails, leaving the remaining steps undone.
        if (!m_home.isValid() || !m_server.listen())
            return false;
        // A click on the page asks for full screen, one on a button opens a pop-up: a page
        // opens windows at its user's word only.
        const QByteArray page = "<html><head><title>first</title></head><body style='margin:0;height:100%'>"
                                "<a id='own' href='velmora://library/open'>own</a>"
                                "<button style='position:absolute;left:0;top:100px;width:200px;height:50px'"
                                " onclick=\"window.open('/popup', '_blank')\">pop-up</button>"
                                "<button style='position:absolute;left:0;top:200px;width:200px;height:50px'"
                                " onclick=\"window.open('/refused', '_blank')\">refused</button>"
                                "<script>document.body.onclick = function (event) {"
                                " if (event.target === document.body) document.documentElement.requestFullscreen(); };"
                                "</script></body></html>";
        m_server.setRoute(QStringLiteral("/first"), page);
        m_server.setRoute(QStringLiteral("/second"), "<html><body>second</body></html>");
        m_server.setRoute(QStringLiteral("/signin"), "<html><body>sign in</body></html>");
        // /old redirects to the absolute address of /signin, for the Redirect scenario.
        m_server.setRedirect(QStringLiteral("/old"), m_server.url(QStringLiteral("/signin")));
        m_server.setRoute(QStringLiteral("/popup"), "<html><head><title>pop-up</title></head><body>pop-up</body></html>");
        m_server.setRoute(QStringLiteral("/refused"), "<html><body>refused</body></html>");
        m_server.setRoute(QStringLiteral("/inner"), "<html><body>inner</body></html>");
        m_server.setRoute(QStringLiteral("/unasked"), "<html><body>unasked</body></html>");
        // The frame's host does not resolve, so the sub-frame fails while the page itself loads.
        m_server.setRoute(QStringLiteral("/failing-frame"),
                          "<html><body>game<iframe src='http://no-such-host.invalid/'></iframe></body></html>");
        // The title reports locked, released or refused, so the lock's outcome can be read from
        // title changes.
        m_server.setRoute(QStringLiteral("/lock"),
                          "<html><body style='margin:0;height:100%'><script>"
                          "document.body.onclick = function () { document.body.requestPointerLock(); };"
                          "document.addEventListener('pointerlockchange', function () {"
                          " document.title = document.pointerLockElement ? 'pointer locked' : 'pointer released'; });"
                          "document.addEventListener('pointerlockerror', function () { document.title = 'pointer refused'; });"
                          "</script></body></html>");
        // An advertisement's frame that fills the page: it goes to an own-scheme address by
        // itself, or holds a link to one.
        m_server.setRoute(QStringLiteral("/ad"), "<html><body style='margin:0'><a id='own' href='velmora://ad/open'"
                                                 " style='display:block;width:100vw;height:100vh'>ad</a><script>"
                                                 "if (location.search === '?auto') location.href = 'velmora://ad/open';"
                                                 "</script></body></html>");
        // Makes /framed/ad and /framed/adauto: the '?' is dropped from the route but kept in the
        // frame's src, so /framed/adauto frames /ad?auto, which navigates itself to the own
        // scheme.
        for (const QByteArray& frame : {QByteArray("/ad"), QByteArray("/ad?auto")}) {
            m_server.setRoute(QStringLiteral("/framed") + QString::fromLatin1(frame).remove(QLatin1Char('?')),
                              "<html><body style='margin:0'><iframe src='" + frame
                                  + "' style='position:fixed;left:0;top:0;width:100%;height:100%;border:0'>"
                                    "</iframe></body></html>");
        }
        // Once the inner frame loads, the main page calls refresh() in it.
        m_server.setRoute(QStringLiteral("/frames"),
                          "<html><body><iframe id='inner' src='/inner'></iframe><script>"
                          "document.getElementById('inner').addEventListener('load', function () {"
                          " frames[0].refresh(); });</script></body></html>");
        // From here on any velmora URL handed to QDesktopServices is recorded by handToSystem
        // instead of being opened.
        QDesktopServices::setUrlHandler(QStringLiteral("velmora"), this, "handToSystem");
        if (!startFarplayEngine(m_home, m_launcher, false))
            return false;
        m_host.resize(800, 600);
        m_host.show();
        CefWindowInfo windowInfo;
        windowInfo.SetAsChild(CefWindowHandle(m_host.winId()), CefRect{0, 0, 800, 600});
        // The browser starts on /first as a native child covering the whole host.
        if (!CefBrowserHost::CreateBrowser(windowInfo, m_client.get(), address("/first"), CefBrowserSettings(),
                                           nullptr, nullptr))
            return false;
        if (!waitUntil([this] { return m_recording.count(QStringLiteral("onBrowserCreated(browser)")) == 1; }))
            return false;
        m_browser = m_recording.browsers().first();
        const CefWindowHandle window = m_browser->GetHost()->GetWindowHandle();
        const qreal ratio = m_host.devicePixelRatioF();
        // In device pixels: at ratio 1.5 the 800 × 600 host becomes 1200 × 900.
        NativeWindow::setGeometry(window, CefRect{0, 0, int(800 * ratio), int(600 * ratio)});
        NativeWindow::show(window, true);
        if (!waitUntil([window] { return QWidget::find(WId(window)) && QWidget::find(WId(window))->isVisible(); }))
            return false;
        // start fails if pageViewIn finds no page view inside the browser's widget.
        m_view = pageViewIn(QWidget::find(WId(window)));
        return m_view && waitUntil([this] { return m_recording.count(QStringLiteral("onLoadEnd(200)")) >= 1; },
                                         30000);
    }

    void stop() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("velmora"));
        // Detaches the recording widget before CEF shuts down.
        m_client->setWidgetHandler(nullptr);
        CefShutdown();
    }

    bool reset() override
    {
        // Pop-ups and developer tools left by the previous scenario are closed, and their going is
        // awaited for up to 20 s.
        for (QWidget* window : otherWindows())
            window->close();
        if (!waitUntil([this] { return otherWindows().isEmpty(); }, 20000))
            return false;
        if (!loadAndWait("/first"))
            return false;
        // Cleared after the reload, so the reload's own callbacks do not count toward the next
        // scenario.
        clearRecords();
        m_drags.clear();
        m_systemUrls.clear();
        return true;
    }

    void act(Scenario scenario) override
    {
        switch (scenario) {
        case Scenario::PageLoads: main()->LoadURL(address("/second")); break;
        case Scenario::HttpErrorStatus: main()->LoadURL(address("/missing")); break;
        case Scenario::UnresolvableHost: main()->LoadURL("http://no-such-host.invalid/"); break;
        case Scenario::NetworkErrorOfTheHttpRange: main()->LoadURL("http://127.0.0.1:6000/"); break;  // unsafe port
        case Scenario::Redirect: main()->LoadURL(address("/old")); break;
        case Scenario::OwnSchemeLink: run(main(), "document.getElementById('own').click()"); break;
        case Scenario::FrameOwnSchemeByScript: main()->LoadURL(address("/framed/adauto")); break;
        case Scenario::FrameOwnSchemeClicked:
            // The ad frame fills the page, so a real click at the view's centre lands on its link;
            // nothing is clicked if the load never ends.
            if (loadAndWait("/framed/ad"))
                XInput::clickAt(m_view->mapToGlobal(QPoint(400, 300)));
            break;
        case Scenario::RightClick: QTest::mouseClick(m_view, Qt::RightButton, Qt::NoModifier, QPoint(400, 300)); break;
        case Scenario::FileDrag: {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/notes.txt"))});
            QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            enter.accept();
            QCoreApplication::sendEvent(m_view, &enter);
            // Accepted in advance above, so the tag reads drag:accepted only if the view left the
            // event accepted.
            m_drags = enter.isAccepted() ? QStringLiteral("drag:accepted") : QStringLiteral("drag:refused");
            break;
        }
        case Scenario::FullScreenThenEscape:
            QTest::mouseClick(m_view, Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));  // the page asks on a click
            // (400, 300) hits the body, whose handler requests full screen; Escape is pressed only
            // once the client has logged full screen beginning, within 20 s.
            if (waitUntil([this] { return m_recording.count(QStringLiteral("onFullscreenChange(1)")) == 1; },
                                20000)) {
                m_view->requestActivate();
                QTest::keyClick(m_view, Qt::Key_Escape);
            }
            break;
        case Scenario::F12WithToolsEnabled:
            // Turns on the switch under which F12 opens the developer tools.
            SimpleHandler::devToolsEnabled = true;
            m_view->requestActivate();
            QTest::keyClick(m_view, Qt::Key_F12);
            break;
        case Scenario::RefreshFromSubFrame: main()->LoadURL(address("/frames")); break;
        case Scenario::TitleChange: run(main(), "document.title = 'Sky Racer'"); break;
        // A QTest click on the pop-up button, the user's own act, as opposed to PopupUnasked's
        // call from script.
        case Scenario::PopupOpens: QTest::mouseClick(m_view, Qt::LeftButton, Qt::NoModifier, kPopupButton); break;
        case Scenario::PopupRefused: QTest::mouseClick(m_view, Qt::LeftButton, Qt::NoModifier, kRefusedButton); break;
        case Scenario::PopupClosesItself: {
            QTest::mouseClick(m_view, Qt::LeftButton, Qt::NoModifier, kPopupButton);
            // Once the pop-up's own page is there, that page closes it.
            if (waitUntil([this] { return m_recording.count(QStringLiteral("OnTitleChange(pop-up)")) == 1; }, 20000))
                run(m_recording.browsers().last()->GetMainFrame(), "window.close()");
            break;
        }
        // Opened by script with no click, so no user asked for it.
        case Scenario::PopupUnasked: run(main(), "window.open('/unasked', '_blank')"); break;
        case Scenario::SubFrameLoadError: main()->LoadURL(address("/failing-frame")); break;
        case Scenario::PointerLockAfterClick:
            // A real click of the user's, on the page once it has loaded.
            if (loadAndWait("/lock"))
                XInput::clickAt(m_view->mapToGlobal(QPoint(400, 300)));
            break;
        case Scenario::PermissionRequest:
            run(main(), "navigator.geolocation.getCurrentPosition(function () { document.title = 'location given'; },"
                        " function () { document.title = 'location refused'; })");
            break;
        case Scenario::RendererEnds:
            ::kill(pid_t(m_view->rootObject()->property("renderProcessPid").toLongLong()), SIGKILL);
            break;
        case Scenario::FocusBeforeLoad:
        // No action is taken for these two.
        case Scenario::ResourceRequest: break;
        }
    }

    // Runs script in the page as its own code would.
    void runInPage(const char* script) { run(main(), script); }
    // A click of the page's user, on its body.
    void clickPage() { QTest::mouseClick(m_view, Qt::LeftButton, Qt::NoModifier, QPoint(400, 300)); }

protected:
    QStringList shown() const override
    {
        // Starts from the system: entries, then adds the drag tag, menu:shown for an active pop-up
        // widget and one tag for each extra window.
        QStringList shown = m_systemUrls;
        if (!m_drags.isEmpty())
            shown << m_drags;
        if (QApplication::activePopupWidget())
            shown << QStringLiteral("menu:shown");
        for (QWidget* window : otherWindows())
            shown << (window->windowTitle() == QLatin1String("DevTools") ? QStringLiteral("devtools:shown")
                                                                         : QStringLiteral("window:popup"));
        return shown;
    }

    // The frame's committed address, so after a redirect it is the target's.
    std::string mainFrameUrl() const override { return main()->GetURL().ToString(); }

private slots:
    // Prefixed with system: so these entries stand apart from the other tags in shown.
    void handToSystem(const QUrl& url) { m_systemUrls.append(QStringLiteral("system:") + url.toString()); }

private:
    // The pop-up button spans y 100 to 150 and the refused one y 200 to 250, both x 0 to 200, so
    // these are their centres; (400, 300) misses both and lands on the body.
    static constexpr QPoint kPopupButton{100, 125};
    static constexpr QPoint kRefusedButton{100, 225};

    bool loadAndWait(const char* path)
    {
        // Waits up to 30 s for one more successful load end than before, returning false on
        // timeout.
        const int ends = m_recording.count(QStringLiteral("onLoadEnd(200)"));
        main()->LoadURL(address(path));
        return waitUntil([&] { return m_recording.count(QStringLiteral("onLoadEnd(200)")) > ends; }, 30000);
    }

    // The absolute loopback URL for a path, as the std::string that CEF takes.
    std::string address(const char* path) const { return m_server.url(QString::fromLatin1(path)).toString().toStdString(); }
    CefRefPtr<CefFrame> main() const { return m_browser->GetMainFrame(); }
    // Runs script in the given frame, which may be a pop-up's, with that frame's URL as its
    // source.
    static void run(CefRefPtr<CefFrame> frame, const char* script) { frame->ExecuteJavaScript(script, frame->GetURL(), 0); }

    // Visible top-level windows besides the host: pop-ups and developer tools.
    QList<QWidget*> otherWindows() const
    {
        QList<QWidget*> windows;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // A pop-up's window is recognised by the page view it holds.
            if (widget != &m_host && widget->isVisible() && pageViewIn(widget))
                windows.append(widget);
            else if (widget != &m_host && widget->isVisible() && qobject_cast<QQuickWidget*>(widget))
                windows.append(widget);  // the developer tools are a quick widget of their own
        }
        return windows;
    }

    LocalHttpServer m_server;
    QWidget m_host;
    // The page's view inside the browser window, found in start; clicks and keys go to it.
    QQuickView* m_view = nullptr;
    CefRefPtr<CefBrowser> m_browser;
    // The last drag outcome tag, empty when no drag has been made since reset.
    QString m_drags;
    QStringList m_systemUrls;
};
