#include "farplayengine.h"
#include "gamewidget.h"
#include "localhttpserver.h"
#include "logcapture.h"
#include "testhome.h"
#include "webtestmain.h"
#include "xinput.h"

#include <QApplication>
#include <QCursor>
#include <QQuickWidget>
#include <QtTest>
#include <QtWebEngine/qtwebengineversion.h>

namespace {

// A mouse-look game: it locks the pointer on a click and adds up the movement it gets while
// locked; it tells its state in its title, and its parent page when it is a frame.
const char kLockPage[] =
    "<html><body style='margin:0;height:100%;background:#246'><script>"
    "var moved = 0;"
    "function tell(state) { document.title = state; if (parent !== window) parent.postMessage(state, '*'); }"
    "tell('ready at ' + location.host);"
    "document.body.onclick = function () { document.body.requestPointerLock(); };"
    "document.addEventListener('pointerlockchange', function () {"
    " tell(document.pointerLockElement ? 'locked' : 'released after ' + moved); });"
    "document.addEventListener('pointerlockerror', function () { tell('refused'); });"
    "document.addEventListener('mousemove', function (event) {"
    " if (document.pointerLockElement) { moved += Math.abs(event.movementX) + Math.abs(event.movementY);"
    " tell('moved ' + moved); } });"
    "</script></body></html>";

// The game page with a frame that fills it, from the other origin.
QByteArray framePage(const QUrl& frame)
{
    return "<html><body style='margin:0'><iframe style='position:fixed;left:0;top:0;width:100%;height:100%;border:0'"
           " src='" + frame.toEncoded() + "'></iframe><script>"
           "addEventListener('message', function (event) { document.title = 'frame ' + event.data; });"
           "</script></body></html>";
}

} // namespace

// Pointer lock in Farplay's game window on Qt WebEngine, with a user's real mouse and keys
// under Xvfb: the game's origin gets it, Escape and a lost focus or window give the pointer
// back, other origins are refused, and a Qt WebEngine other than the one built for refuses
// it as before.
class TestPointerLock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QVERIFY(m_game.listen());
        QVERIFY(m_other.listen());
        for (LocalHttpServer* server : {&m_game, &m_other})
            server->setRoute(QStringLiteral("/lock"), kLockPage);
        m_game.setRoute(QStringLiteral("/framed"), framePage(m_other.url(QStringLiteral("/lock"))));
        m_game.setRedirect(QStringLiteral("/start"), m_other.url(QStringLiteral("/lock")));
        QVERIFY(startFarplayEngine(m_home, m_launcher, false));
    }

    void cleanupTestCase() { CefShutdown(); }

    void cleanup() { m_host.reset(); }

    // First, while views are still to be made: the check fails, and the lock is refused.
    void anotherQtWebEngineRefusesTheLock()
    {
        LogCapture log;
        WebEngineBackend::expectQtWebEngine(QStringLiteral("5.15.0"));
        showGame(m_game.url(QStringLiteral("/lock")));
        WebEngineBackend::expectQtWebEngine(QStringLiteral(QTWEBENGINE_VERSION_STR));
        QVERIFY(clickGame());
        QTRY_COMPARE_WITH_TIMEOUT(title(), QStringLiteral("refused"), 20000);
        QCOMPARE(log.count(QStringLiteral("[engine] pointer lock unavailable: Qt WebEngine %1 met, built for 5.15.0")
                               .arg(QStringLiteral(QTWEBENGINE_VERSION_STR)),
                           "velmora.engine"),
                 1);
        QCOMPARE(log.count(QStringLiteral("pointer lock granted")), 0);
    }

    void gamePageLocksOnClickAndEscapeReleases()
    {
        showGame(m_game.url(QStringLiteral("/lock")));
        QVERIFY(clickGame());
        QTRY_COMPARE_WITH_TIMEOUT(title(), QStringLiteral("locked"), 20000);
        const QPoint lockedAt = XInput::pointer();
        QVERIFY(XInput::moveBy(30, 20));
        QTRY_VERIFY_WITH_TIMEOUT(title().startsWith(QLatin1String("moved ")), 20000);
        QVERIFY(title().mid(6).toInt() > 0);
        QTRY_COMPARE(XInput::pointer(), lockedAt);  // held where it was locked
        QVERIFY(XInput::key(QStringLiteral("Escape")));
        QTRY_VERIFY_WITH_TIMEOUT(title().startsWith(QLatin1String("released after ")), 20000);
        QVERIFY(pointerIsFree());
    }

    void pointerComesBackWhenTheWindowGoes_data()
    {
        QTest::addColumn<bool>("closes");
        QTest::newRow("another window takes the focus") << false;
        QTest::newRow("the window closes") << true;
    }

    void pointerComesBackWhenTheWindowGoes()
    {
        QFETCH(bool, closes);
        showGame(m_game.url(QStringLiteral("/lock")));
        QVERIFY(clickGame());
        QTRY_COMPARE_WITH_TIMEOUT(title(), QStringLiteral("locked"), 20000);
        QWidget other;
        if (closes) {
            m_host.reset();
        } else {
            other.setWindowTitle(QStringLiteral("other"));
            other.setGeometry(1200, 0, 200, 200);
            other.show();
            other.activateWindow();
            QTRY_VERIFY_WITH_TIMEOUT(title().startsWith(QLatin1String("released after ")), 20000);
        }
        QVERIFY(pointerIsFree());
    }

    void lockGoesToTheGamesOriginOnly_data()
    {
        QTest::addColumn<QString>("launch");
        QTest::addColumn<QString>("then");  // a page the game's window goes on to, if any
        QTest::addColumn<QString>("state");
        QTest::newRow("a page of another origin") << m_game.url(QStringLiteral("/lock")).toString()
                                                  << m_other.url(QStringLiteral("/lock")).toString() << "refused";
        QTest::newRow("the game's address redirected") << m_game.url(QStringLiteral("/start")).toString() << ""
                                                       << "locked";
        QTest::newRow("a frame of another origin in the game page") << m_game.url(QStringLiteral("/framed")).toString()
                                                                    << "" << "frame locked";
    }

    void lockGoesToTheGamesOriginOnly()
    {
        QFETCH(QString, launch);
        QFETCH(QString, then);
        QFETCH(QString, state);
        LogCapture log;
        showGame(QUrl(launch));
        if (!then.isEmpty()) {
            CefRefPtr<CefFrame> frame = m_widget->browser()->GetMainFrame();
            frame->LoadURL(then.toStdString());
            // Its page is there, and a click reaches it.
            QTRY_COMPARE_WITH_TIMEOUT(title(), QStringLiteral("ready at ") + QUrl(then).authority(), 20000);
        }
        QVERIFY(clickGame());
        QTRY_COMPARE_WITH_TIMEOUT(title(), state, 20000);
        const bool granted = state.endsWith(QLatin1String("locked"));
        QCOMPARE(log.count(granted ? QStringLiteral("[engine] pointer lock granted to")
                                   : QStringLiteral("[engine] pointer lock refused to %1").arg(originOf(then)),
                           "velmora.engine"),
                 1);
        if (granted)
            QVERIFY(XInput::key(QStringLiteral("Escape")));
    }

private:
    void showGame(const QUrl& url)
    {
        m_host = std::make_unique<QWidget>();
        m_widget = openGameWidget(*m_host, url);
        QVERIFY(m_widget);
    }

    QString title() const { return browserWindowOf(m_widget->browser())->windowTitle(); }

    // A real click of the user's into the middle of the game.
    bool clickGame() const
    {
        QWidget* view = pageViewOf(m_widget->browser());
        return XInput::clickAt(view->mapToGlobal(view->rect().center()));
    }

    // The pointer shows and goes where the mouse takes it.
    static bool pointerIsFree()
    {
        if (!QTest::qWaitFor([] { return !QGuiApplication::overrideCursor(); }, 20000))
            return false;
        const QPoint before = XInput::pointer();
        return XInput::moveBy(30, 20) && QTest::qWaitFor([before] { return XInput::pointer() == before + QPoint(30, 20); }, 5000);
    }

    static QString originOf(const QString& url)
    {
        return QUrl(url).adjusted(QUrl::RemovePath | QUrl::RemoveQuery).toString();
    }

    TestHome m_home;
    LocalHttpServer m_game;
    LocalHttpServer m_other;
    BServer m_launcher;
    std::unique_ptr<QWidget> m_host;
    CefWidget* m_widget = nullptr;
};

VD_WEB_TEST_MAIN(TestPointerLock)

#include "tst_pointerlock.moc"
