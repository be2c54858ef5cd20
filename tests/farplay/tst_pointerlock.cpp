#include "farplayengine.h"
#include "gamewidget.h"
#include "localhttpserver.h"
#include "logcapture.h"
#include "testhome.h"
#include "webtestmain.h"
#include "xinput.h"

#include <QApplication>
#include <QCursor>
#include <QtTest>
#include <QtWebEngine/qtwebengineversion.h>

namespace {

// A mouse-look game: it locks the pointer on a click and adds up the movement it gets while
// locked; it tells its state in its title, and its parent page when it is a frame.
const char kLockPage[] =
    "<html><body style='margin:0;height:100%;background:#246'><script>"
    "var moved = 0, sumX = 0, sumY = 0, still = 0;"
    "function tell(state) { document.title = state; if (parent !== window) parent.postMessage(state, '*'); }"
    "tell('ready at ' + location.host);"
    "document.body.onclick = function () { document.body.requestPointerLock(); };"
    "document.addEventListener('pointerlockchange', function () {"
    " tell(document.pointerLockElement ? 'locked' : 'released after ' + moved); });"
    "document.addEventListener('pointerlockerror', function () { tell('refused'); });"
    "document.addEventListener('mousemove', function (event) {"
    " if (!document.pointerLockElement) return;"
    " moved += Math.abs(event.movementX) + Math.abs(event.movementY); sumX += event.movementX; sumY += event.movementY;"
    " if (!event.movementX && !event.movementY) ++still;"
    " tell('moved ' + moved + ' by ' + sumX + ',' + sumY + ', still ' + still); });"
    "</script></body></html>";

// A game that asks for the lock as the query says: "move" when the pointer first moves over
// it, "again" on a click and
// at once whenever it loses the lock, "late" 6 s after a click (longer than a click lets a page
// act on it), "self" on a click, then it releases the lock itself and asks again 6 s later.
const char kAskingPage[] =
    "<html><body style='margin:0;height:100%;background:#642'><script>"
    "var mode = location.search.slice(1), locks = 0;"
    "function lock() { document.body.requestPointerLock(); }"
    "document.body.onclick = function () { if (mode === 'late') setTimeout(lock, 6000); else lock(); };"
    "document.addEventListener('pointerlockchange', function () {"
    " if (document.pointerLockElement) {"
    "  document.title = 'locked ' + ++locks; if (mode === 'self') document.exitPointerLock();"
    " } else {"
    "  document.title = 'released ' + locks;"
    "  if (mode === 'again') lock();"
    "  if (mode === 'self' && locks === 1) setTimeout(lock, 6000);"
    " } });"
    "document.addEventListener('pointerlockerror', function () { document.title = 'refused after ' + locks; });"
    "document.onmousemove = function () { if (mode === 'move') { mode = ''; lock(); } };"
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
        m_game.setRoute(QStringLiteral("/asking"), kAskingPage);
        m_game.setRoute(QStringLiteral("/scripted"), "<html><script>location.replace('"
                                                         + m_other.url(QStringLiteral("/lock")).toEncoded()
                                                         + "')</script></html>");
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
        QVERIFY(title().section(QLatin1Char(' '), 1, 1).toInt() > 0);
        QTRY_COMPARE(XInput::pointer(), lockedAt);  // held where it was locked
        QVERIFY(XInput::key(QStringLiteral("Escape")));
        QTRY_VERIFY_WITH_TIMEOUT(title().startsWith(QLatin1String("released after ")), 20000);
        QVERIFY(pointerIsFree());
    }

    // Moves quicker than the pointer can be put back, all to the right and down as a player
    // turning round: the page gets the travel made, no more, no less, and no move of nothing.
    void lockedMovementIsTheTravelMade()
    {
        showGame(m_game.url(QStringLiteral("/lock")));
        QVERIFY(clickGame());
        QTRY_COMPARE_WITH_TIMEOUT(title(), QStringLiteral("locked"), 20000);
        QStringList moves;
        int sumX = 0, sumY = 0;
        for (int i = 0; i < 40; ++i) {
            const int dx = 12 + 3 * (i % 8), dy = i % 2;
            moves << QStringLiteral("mousemove_relative") << QStringLiteral("--") << QString::number(dx)
                  << QString::number(dy);
            sumX += dx;
            sumY += dy;
        }
        QVERIFY(!XInput::run(moves).isNull());
        const QString travelled = QStringLiteral("moved %1 by %2,%3, still 0").arg(sumX + sumY).arg(sumX).arg(sumY);
        QTRY_COMPARE_WITH_TIMEOUT(title().section(QLatin1Char(' '), 1, 1).toInt(), sumX + sumY, 20000);
        QTest::qWait(500);  // nothing more comes
        QCOMPARE(title(), travelled);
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
        QTest::newRow("the game's page sent elsewhere by its script")
            << m_game.url(QStringLiteral("/scripted")).toString() << "" << "refused";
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
                                   : QStringLiteral("[engine] pointer lock refused to %1 - not the game's origin")
                                         .arg(originOf(mainUrl())),
                           "velmora.engine"),
                 1);
        if (granted)
            QVERIFY(XInput::key(QStringLiteral("Escape")));
    }

    // The game's server was down at the first load; the offline page's "Try again" loads the
    // game's address again, and where its server redirects it is the game's.
    void tryAgainFollowsTheGamesRedirects()
    {
        m_game.setMode(LocalHttpServer::Mode::Drop);
        showGame(m_game.url(QStringLiteral("/start")));
        m_game.setMode(LocalHttpServer::Mode::Serve);
        QTRY_VERIFY_WITH_TIMEOUT(mainUrl().contains(QLatin1String("offline_cef.html")), 30000);
        CefRefPtr<CefFrame> frame = m_widget->browser()->GetMainFrame();
        frame->ExecuteJavaScript("refresh()", frame->GetURL(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(title(), QStringLiteral("ready at ") + m_other.url().authority(), 30000);
        // The page that came in place of the offline page's may not take the pointer yet
        // when it tells it is ready: the player clicks again, as one would.
        QTRY_VERIFY_WITH_TIMEOUT(clickGame() && QTest::qWaitFor([this] { return title() == QLatin1String("locked"); }, 2000),
                                 20000);
        QVERIFY(XInput::key(QStringLiteral("Escape")));
    }

    // As a browser grants it: after the player's click, or to a page that released its own
    // lock; never again at once after the player's Escape, nor long after the last click.
    void lockFollowsThePlayersActs_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("click");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<QString>("state");
        QTest::newRow("asked with no act of the player's") << "move" << false << false << "refused after 0";
        QTest::newRow("asked again at once after the player's Escape") << "again" << true << true << "refused after 1";
        QTest::newRow("asked 6 s after the click") << "late" << true << false << "refused after 0";
        QTest::newRow("released by the page, asked again 6 s later") << "self" << true << false << "released 2";
    }

    void lockFollowsThePlayersActs()
    {
        QFETCH(QString, mode);
        QFETCH(bool, click);
        QFETCH(bool, escape);
        QFETCH(QString, state);
        LogCapture log;
        QUrl address = m_game.url(QStringLiteral("/asking"));
        address.setQuery(mode);
        showGame(address);
        // The page has the keys as soon as it shows: a browser asks about a lock only then.
        m_host->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
        if (click)
            QVERIFY(clickGame());
        else  // over the page, wherever the pointer was
            QVERIFY(!XInput::run({QStringLiteral("mousemove"), QString::number(viewCenter().x()),
                                  QString::number(viewCenter().y())})
                         .isNull()
                    && XInput::moveBy(7, 5));
        if (escape) {
            QTRY_COMPARE_WITH_TIMEOUT(title(), QStringLiteral("locked 1"), 20000);
            QVERIFY(XInput::key(QStringLiteral("Escape")));
        }
        QTRY_COMPARE_WITH_TIMEOUT(title(), state, 30000);
        if (state.startsWith(QLatin1String("refused")))
            QCOMPARE(log.count(QStringLiteral("[engine] pointer lock refused to %1 - no click, key or touch of the user's")
                                   .arg(originOf(address.toString())),
                               "velmora.engine"),
                     1);
        QVERIFY(pointerIsFree());
        if (mode == QLatin1String("again")) {
            // A new click brings the lock back.
            QVERIFY(clickGame());
            QTRY_COMPARE_WITH_TIMEOUT(title(), QStringLiteral("locked 2"), 20000);
            QVERIFY(XInput::key(QStringLiteral("Escape")));
            QTRY_COMPARE_WITH_TIMEOUT(title(), QStringLiteral("refused after 2"), 20000);
        }
    }

private:
    void showGame(const QUrl& url)
    {
        m_host = std::make_unique<QWidget>();
        m_widget = openGameWidget(*m_host, url);
        QVERIFY(m_widget);
    }

    QString title() const { return browserWindowOf(m_widget->browser())->windowTitle(); }
    QString mainUrl() const { return QString::fromStdString(m_widget->browser()->GetMainFrame()->GetURL().ToString()); }

    QPoint viewCenter() const
    {
        return screenCentreOf(pageViewOf(m_widget->browser()));
    }

    // A real click of the user's into the middle of the game.
    bool clickGame() const { return XInput::clickAt(viewCenter()); }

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
