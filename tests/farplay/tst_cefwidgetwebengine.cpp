#include "farplayengine.h"
#include "gamewidget.h"
#include "language.h"
#include "localhttpserver.h"
#include "logcapture.h"
#include "simplehandler.h"
#include "testhome.h"
#include "webtestmain.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QQuickItem>
#include <QtTest>

#include <csignal>

namespace {

// The game page opens a pop-up as sign-in flows do, at its user's click; refresh() asks
// Farplay to reload.
const char kGamePage[] = "<html><body style='background:#123'>game"
                         "<button style='position:absolute;left:0;top:100px;width:200px;height:50px'"
                         " onclick=\"window.open('/popup', 'signin', 'width=400,height=300')\">sign in</button>"
                         "<button style='position:absolute;left:0;top:200px;width:200px;height:50px'"
                         " onclick=\"window.open('/popup', '_blank', 'width=400,height=300')\">help</button>"
                         "<button style='position:absolute;left:0;top:300px;width:200px;height:50px'"
                         " onclick=\"window.open('/to-popup', 'signin', 'width=400,height=300')\">sign in, redirected</button>"
                         "</body></html>";
constexpr QPoint kSignInButton(100, 125);
constexpr QPoint kNewWindowButton(100, 225);
constexpr QPoint kRedirectedSignInButton(100, 325);
// A game page with a frame that cannot load; the title counts the frame's loads.
const char kFramedPage[] = "<html><body>game<iframe id='ad' style='width:600px;height:400px'"
                           " src='http://no-such-host.invalid/'></iframe><script>var loads = 0;"
                           "document.getElementById('ad').onload = function () { document.title = 'frame loads ' + ++loads; };"
                           "</script></body></html>";
const char kPopupPage[] = "<html><body>sign in</body></html>";

// The top-level browser windows other than host, hidden ones too.
int browserWindows(const QWidget* host)
{
    int windows = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        windows += widget != host && pageViewIn(widget) ? 1 : 0;
    return windows;
}

// The visible top-level browser windows other than host.
QList<QWidget*> popupWindows(const QWidget* host)
{
    QList<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget != host && widget->isVisible() && pageViewIn(widget))
            windows.append(widget);
    }
    return windows;
}

} // namespace

// The game window's browser widget on Qt WebEngine, with real pages over loopback.
class TestCefWidgetWebEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QVERIFY(m_server.listen());
        m_server.setRoute(QStringLiteral("/game"), kGamePage);
        m_server.setRoute(QStringLiteral("/popup"), kPopupPage);
        m_server.setRedirect(QStringLiteral("/to-popup"), m_server.url(QStringLiteral("/popup")));
        m_server.setRoute(QStringLiteral("/framed"), kFramedPage);
        QVERIFY(startFarplayEngine(m_home, m_launcher, false));
    }

    void cleanupTestCase() { CefShutdown(); }

    // A pop-up is a window of its own: the widget goes on fitting and reloading the game's
    // browser, and never moves or loads into the pop-up. Sign-in pop-ups open at the user's
    // click, straight to the provider or through a redirect.
    void popupLeavesTheGameBrowserAlone_data()
    {
        QTest::addColumn<QPoint>("button");
        QTest::newRow("sign-in page") << kSignInButton;
        QTest::newRow("sign-in page after a redirect") << kRedirectedSignInButton;
    }

    void popupLeavesTheGameBrowserAlone()
    {
        QFETCH(QPoint, button);
        const int popups = m_server.requestCount(QStringLiteral("/popup"));
        const int games = m_server.requestCount(QStringLiteral("/game"));
        QWidget host;
        CefWidget* widget = openGameWidget(host, m_server.url(QStringLiteral("/game")));
        QVERIFY(widget);
        CefRefPtr<CefBrowser> game = widget->browser();

        CefRefPtr<CefFrame> frame = game->GetMainFrame();
        QTest::mouseClick(pageViewOf(game), Qt::LeftButton, Qt::NoModifier, button);
        QTRY_COMPARE_WITH_TIMEOUT(m_server.requestCount(QStringLiteral("/popup")), popups + 1, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(popupWindows(&host).size(), 1, 30000);
        QWidget* popup = popupWindows(&host).first();
        const QRect popupPlace = popup->geometry();
        QVERIFY(!widget->browser()->IsPopup());
        QCOMPARE(widget->browser().get(), game.get());

        host.resize(700, 500);
        widget->resize(700, 500);
        QTRY_COMPARE(QWidget::find(WId(game->GetHost()->GetWindowHandle()))->geometry().size(), QSize(700 - 6, 500 - 3));
        QCOMPARE(popup->geometry(), popupPlace);
        frame->ExecuteJavaScript("refresh()", frame->GetURL(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_server.requestCount(QStringLiteral("/game")), games + 2, 30000);
        QCOMPARE(m_server.requestCount(QStringLiteral("/popup")), popups + 1);
        popup->close();
        QTRY_VERIFY(popupWindows(&host).isEmpty());
    }

    // A game page that cannot load gives way to the local offline page, in the user's language.
    void offlinePageSpeaksTheUsersLanguage()
    {
        QVERIFY(Language::instance()->setLanguage(QStringLiteral("de")));
        QWidget host;
        host.resize(806, 603);
        auto* widget = new CefWidget(&host);
        widget->setGeometry(0, 0, 806, 603);
        host.show();
        widget->setUrl(QStringLiteral("http://127.0.0.1:6000/"));  // an unsafe port: refused at once
        widget->startBrowser();
        QTRY_VERIFY_WITH_TIMEOUT(widget->browser(), 30000);
        const WId window = WId(widget->browser()->GetHost()->GetWindowHandle());
        // The page's title becomes its window's.
        QTRY_COMPARE_WITH_TIMEOUT(QWidget::find(window)->windowTitle(), QStringLiteral("Das Spiel ist nicht erreichbar"),
                                  30000);
        QVERIFY(QString::fromStdString(widget->browser()->GetMainFrame()->GetURL().ToString()).contains(
            QStringLiteral("offline_cef.html?location=cefBrowser&lang=de")));
        QVERIFY(Language::instance()->setLanguage(QStringLiteral("en")));
    }

    // The game page's renderer process killed: the offline page shows, and its button brings
    // the game back.
    void killedRendererGivesWayToTheOfflinePage()
    {
        LogCapture log;
        QWidget host;
        CefWidget* widget = openGameWidget(host, m_server.url(QStringLiteral("/game")));
        QVERIFY(widget);
        CefRefPtr<CefBrowser> game = widget->browser();
        const qint64 renderer = pageViewOf(game)->rootObject()->property("renderProcessPid").toLongLong();
        QVERIFY(renderer > 0);
        QCOMPARE(::kill(pid_t(renderer), SIGKILL), 0);
        QTRY_VERIFY_WITH_TIMEOUT(mainUrl(game).contains(QStringLiteral("offline_cef.html")), 30000);
        QCOMPARE(log.count(QStringLiteral("[farplay] the game page's renderer process ended"), "velmora.farplay"), 1);
        QTRY_COMPARE_WITH_TIMEOUT(browserWindowOf(game)->windowTitle(),
                                  QStringLiteral("The game can't be reached"), 30000);
        const int requests = m_server.requestCount(QStringLiteral("/game"));
        game->GetMainFrame()->ExecuteJavaScript("document.getElementById('retry').click()", mainUrl(game).toStdString(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_server.requestCount(QStringLiteral("/game")), requests + 1, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(mainUrl(game).endsWith(QStringLiteral("/game")), 30000);
    }

    // A frame of the game that cannot load shows the offline page in its place; the rest of
    // the page stays.
    void failingFrameShowsTheOfflinePage()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("velmora.engine.debug=true"));
        LogCapture log;
        QWidget host;
        CefWidget* widget = openGameWidget(host, m_server.url(QStringLiteral("/framed")));
        QVERIFY(widget);
        CefRefPtr<CefBrowser> game = widget->browser();
        // Chromium's error page, then the offline page, each a load of the frame.
        QTRY_VERIFY_WITH_TIMEOUT(browserWindowOf(game)->windowTitle()
                                     == QLatin1String("frame loads 2"),
                                 30000);
        for (const char* file : {"/offline_cef.html\"", "/offline.js\"", "/offline.css\""})
            QTRY_COMPARE(log.lines().filter(QStringLiteral("local file for a frame:")).filter(QLatin1String(file)).size(), 1);
        QVERIFY(mainUrl(game).endsWith(QStringLiteral("/framed")));
        QCOMPARE(m_server.requestCount(QStringLiteral("/framed")), 1);
        QLoggingCategory::setFilterRules(QString());
    }

    // A game page cannot open windows by itself: none of a hundred comes, nor stays hidden.
    void popupsTheUserDidNotOpenNeverCome()
    {
        LogCapture log;
        QWidget host;
        CefWidget* widget = openGameWidget(host, m_server.url(QStringLiteral("/game")));
        QVERIFY(widget);
        CefRefPtr<CefFrame> frame = widget->browser()->GetMainFrame();
        frame->ExecuteJavaScript("for (var i = 0; i < 100; ++i) window.open('/popup?' + i, 'w' + i)", frame->GetURL(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(log.count(QStringLiteral("[farplay] pop-up refused, not opened by the user")), 100, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(browserWindows(&host), 0, 30000);
        QVERIFY(popupWindows(&host).isEmpty());
    }

    // A window holds a few pop-ups at once, each opened by the user; a closed one makes room.
    void fewPopupsAtOnce()
    {
        LogCapture log;
        QWidget host;
        CefWidget* widget = openGameWidget(host, m_server.url(QStringLiteral("/game")));
        QVERIFY(widget);
        QQuickView* view = pageViewOf(widget->browser());
        for (int click = 1; click <= SimpleHandler::kMaxOpenPopups; ++click) {
            QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, kNewWindowButton);
            QTRY_COMPARE_WITH_TIMEOUT(popupWindows(&host).size(), click, 30000);
        }
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, kNewWindowButton);
        QTRY_COMPARE_WITH_TIMEOUT(log.count(QStringLiteral("[farplay] pop-up refused, 3 already open")), 1, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(browserWindows(&host), SimpleHandler::kMaxOpenPopups, 30000);
        popupWindows(&host).first()->close();
        QTRY_COMPARE(popupWindows(&host).size(), SimpleHandler::kMaxOpenPopups - 1);
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, kNewWindowButton);
        QTRY_COMPARE_WITH_TIMEOUT(popupWindows(&host).size(), SimpleHandler::kMaxOpenPopups, 30000);
        for (QWidget* popup : popupWindows(&host))
            popup->close();
        QTRY_COMPARE(browserWindows(&host), 0);
    }

private:
    static QString mainUrl(CefRefPtr<CefBrowser> browser)
    {
        return QString::fromStdString(browser->GetMainFrame()->GetURL().ToString());
    }

    TestHome m_home;
    LocalHttpServer m_server;
    BServer m_launcher;
};

VD_WEB_TEST_MAIN(TestCefWidgetWebEngine)

#include "tst_cefwidgetwebengine.moc"
