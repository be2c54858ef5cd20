#include "cefwidget.h"
#include "farplayengine.h"
#include "language.h"
#include "localhttpserver.h"
#include "testhome.h"
#include "webtestmain.h"

#include <QApplication>
#include <QQuickWidget>
#include <QtTest>

namespace {

// The game page opens a pop-up as sign-in flows do, at its user's click; refresh() asks
// Farplay to reload.
const char kGamePage[] = "<html><body style='background:#123'>game"
                         "<button style='position:absolute;left:0;top:100px;width:200px;height:50px'"
                         " onclick=\"window.open('/popup', 'signin', 'width=400,height=300')\">sign in</button>"
                         "</body></html>";
constexpr QPoint kSignInButton(100, 125);
const char kPopupPage[] = "<html><body>sign in</body></html>";

QQuickWidget* gameView(CefRefPtr<CefBrowser> browser)
{
    return QWidget::find(WId(browser->GetHost()->GetWindowHandle()))->findChild<QQuickWidget*>();
}

// The visible top-level browser windows other than host.
QList<QWidget*> popupWindows(const QWidget* host)
{
    QList<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget != host && widget->isVisible() && widget->findChild<QQuickWidget*>())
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
        QVERIFY(startFarplayEngine(m_home, m_launcher, false));
    }

    void cleanupTestCase() { CefShutdown(); }

    // A pop-up is a window of its own: the widget goes on fitting and reloading the game's
    // browser, and never moves or loads into the pop-up.
    void popupLeavesTheGameBrowserAlone()
    {
        QWidget host;
        host.resize(806, 603);
        auto* widget = new CefWidget(&host);
        widget->setGeometry(0, 0, 806, 603);
        host.show();
        widget->setUrl(m_server.url(QStringLiteral("/game")).toString());
        widget->startBrowser();
        QTRY_VERIFY_WITH_TIMEOUT(widget->browser() && !widget->isLoadingShown(), 30000);
        CefRefPtr<CefBrowser> game = widget->browser();

        CefRefPtr<CefFrame> frame = game->GetMainFrame();
        QTest::mouseClick(gameView(game), Qt::LeftButton, Qt::NoModifier, kSignInButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_server.requestCount(QStringLiteral("/popup")), 1, 30000);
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
        QTRY_COMPARE_WITH_TIMEOUT(m_server.requestCount(QStringLiteral("/game")), 2, 30000);
        QCOMPARE(m_server.requestCount(QStringLiteral("/popup")), 1);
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

private:
    TestHome m_home;
    LocalHttpServer m_server;
    BServer m_launcher{nullptr, BServer::Program::Farplay};
};

VD_WEB_TEST_MAIN(TestCefWidgetWebEngine)

#include "tst_cefwidgetwebengine.moc"
