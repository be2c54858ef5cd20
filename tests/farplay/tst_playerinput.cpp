#include "bserver.h"
#include "farplay.h"
#include "farplayengine.h"
#include "gamewidget.h"
#include "localhttpserver.h"
#include "testhome.h"
#include "webtestmain.h"
#include "xinput.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A game that shows in its title what the player's keys did: each key with its modifiers, and
// "c", "p", "a" ask with confirm, prompt and alert, "n" goes to another page and asks to be
// left. A click opens the file chooser.
const char kKeysPage[] =
    "<html><body style='margin:0;height:100%;background:#264'>"
    "<input type='file' style='position:fixed;left:0;top:0;width:100%;height:100%;opacity:0'><script>"
    "document.title = 'ready';"
    "document.addEventListener('keydown', function (event) {"
    " event.preventDefault();"
    " if (event.key === 'c') document.title = 'confirm ' + confirm('Go on?');"
    " else if (event.key === 'p') document.title = 'prompt ' + prompt('Your name?', 'Ann');"
    " else if (event.key === 'a') { alert('Saved.'); document.title = 'alert done'; }"
    " else if (event.key === 'n') {"
    "  onbeforeunload = function (event) { event.preventDefault(); event.returnValue = ''; };"
    "  location.href = '/pointer'; }"
    " else document.title = 'key ' + (event.ctrlKey ? 'ctrl ' : '') + event.key; });"
    "document.querySelector('input').onchange = function (event) {"
    " document.title = 'file chosen ' + event.target.files[0].name; };"
    "</script></body></html>";

// Tells in its title where the pointer was on the screen at a press, as the page sees it.
const char kPointerPage[] =
    "<html><body style='margin:0;height:100%;background:#426'>"
    "<a href='#' style='position:fixed;left:0;top:0;width:100px;height:100px;background:#fff'>link</a>"
    "<script>document.title = 'ready';"
    "function tell(event) { document.title = event.type + ' at ' + event.screenX + ',' + event.screenY; }"
    "document.documentElement.onmouseleave = function () { document.title = 'left'; };"
    "document.onmousedown = tell;"
    "document.onmousemove = function (event) { if (!event.buttons) tell(event); };"
    "</script></body></html>";

} // namespace

// The player's keys in Farplay's game window on Qt WebEngine, with real X input: the game has
// them as soon as it shows, no window shortcut takes one (a sign-in window closes on Ctrl+S),
// and the page's dialogs wait for the player.
class TestPlayerInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QVERIFY(m_game.listen());
        m_game.setRoute(QStringLiteral("/keys"), kKeysPage);
        m_game.setRoute(QStringLiteral("/pointer"), kPointerPage);
        QVERIFY(startFarplayEngine(m_home, m_launcher, false));
    }

    void cleanupTestCase() { CefShutdown(); }

    void cleanup() { delete m_dialog.data(); }

    void keysBelongToTheGame_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("closesOnCtrlS");
        QTest::newRow("game window") << "fromCloudGame" << false;
        QTest::newRow("sign-in window") << "fromCloudLogin" << true;
        QTest::newRow("login window") << "login" << true;
    }

    void keysBelongToTheGame()
    {
        QFETCH(QString, type);
        QFETCH(bool, closesOnCtrlS);
        showGame(type);
        QSignalSpy closed(m_dialog.data(), &Farplay::deleteSelf);
        // The first key, before any click, reaches the page.
        QVERIFY(XInput::key(QStringLiteral("x")));
        QTRY_COMPARE_WITH_TIMEOUT(title(), QStringLiteral("key x"), 20000);
        QVERIFY(XInput::key(QStringLiteral("ctrl+s")));
        if (closesOnCtrlS) {
            QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 20000);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(title(), QStringLiteral("key ctrl s"), 20000);
            QCOMPARE(closed.count(), 0);
        }
    }

    // The player goes to another window and comes back to the game's window, as a window
    // manager gives it the focus: the keys are the game's again.
    void keysComeBackWithTheWindow()
    {
        showGame(QStringLiteral("fromCloudGame"));
        QWidget other;
        other.show();
        QVERIFY(!XInput::run({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(other.winId())}).isNull());
        QTRY_VERIFY_WITH_TIMEOUT(other.isActiveWindow(), 20000);
        QVERIFY(!XInput::run({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(m_dialog->winId())})
                     .isNull());
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::focusWindow(), pageViewOf(m_dialog->form().widget_browser->browser()),
                                  20000);
        QVERIFY(XInput::key(QStringLiteral("x")));
        QTRY_COMPARE_WITH_TIMEOUT(title(), QStringLiteral("key x"), 20000);
    }

    void dialogsWaitForThePlayer_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("result");
        QTest::newRow("confirm, yes") << "c" << "Go on?" << "Return" << "confirm true";
        QTest::newRow("confirm, no") << "c" << "Go on?" << "Escape" << "confirm false";
        QTest::newRow("prompt, taken") << "p" << "Your name?" << "Return" << "prompt Ann";
        QTest::newRow("prompt, dismissed") << "p" << "Your name?" << "Escape" << "prompt null";
        QTest::newRow("alert") << "a" << "Saved." << "Return" << "alert done";
    }

    void dialogsWaitForThePlayer()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QString, answer);
        QFETCH(QString, result);
        showGame(QStringLiteral("fromCloudGame"));
        QVERIFY(XInput::key(key));
        QDialog* asking = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((asking = shownDialog()) != nullptr, 20000);
        QCOMPARE(asking->windowModality(), Qt::WindowModal);
        QCOMPARE(asking->window()->parentWidget()->window(), m_dialog.data());
        QVERIFY(!asking->findChildren<QLabel*>(QString()).isEmpty());
        QCOMPARE(asking->findChildren<QLabel*>().first()->text(), text);
        QCOMPARE(title(), QStringLiteral("ready"));  // the page waits for the player
        QTRY_VERIFY_WITH_TIMEOUT(asking->isActiveWindow(), 20000);
        QVERIFY(XInput::key(answer));
        QTRY_COMPARE_WITH_TIMEOUT(title(), result, 20000);
    }

    // A page that asks before it is left: the player stays, or leaves.
    void leavingAPageAsksThePlayer_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("path");
        QTest::newRow("leave") << "Return" << "/pointer";
        QTest::newRow("stay") << "Escape" << "/keys";
    }

    void leavingAPageAsksThePlayer()
    {
        QFETCH(QString, answer);
        QFETCH(QString, path);
        showGame(QStringLiteral("fromCloudGame"));
        QVERIFY(XInput::key(QStringLiteral("n")));
        QDialog* asking = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((asking = shownDialog()) != nullptr, 20000);
        QCOMPARE(asking->windowTitle(), QStringLiteral("Leave this page?"));
        QTRY_VERIFY_WITH_TIMEOUT(asking->isActiveWindow(), 20000);
        QVERIFY(XInput::key(answer));
        QTRY_VERIFY_WITH_TIMEOUT(!shownDialog(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(mainPath(), path, 20000);
        if (path == QLatin1String("/keys"))
            QVERIFY(gameTakesKeysAgain());  // the page is still there
    }

    void fileChooserOpensAFileDialog_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::newRow("a file chosen") << true;
        QTest::newRow("cancelled") << false;
    }

    void fileChooserOpensAFileDialog()
    {
        QFETCH(bool, choose);
        showGame(QStringLiteral("fromCloudGame"));
        QVERIFY(XInput::clickAt(screenCentreOf(pageViewOf(m_dialog->form().widget_browser->browser()))));
        QFileDialog* chooser = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((chooser = qobject_cast<QFileDialog*>(shownDialog())) != nullptr, 20000);
        QCOMPARE(chooser->fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(chooser->windowModality(), Qt::WindowModal);
        QTRY_VERIFY_WITH_TIMEOUT(chooser->isActiveWindow(), 20000);
        if (choose) {
            // The player types the file's path and takes it.
            QVERIFY(!XInput::run({QStringLiteral("type"), QStringLiteral(__FILE__)}).isNull());
            QVERIFY(XInput::key(QStringLiteral("Return")));
            QTRY_COMPARE_WITH_TIMEOUT(title(), QStringLiteral("file chosen tst_playerinput.cpp"), 20000);
            return;
        }
        // Cancelled by the player, it gives the page its answer: the game goes on.
        QVERIFY(XInput::key(QStringLiteral("Escape")));
        QTRY_VERIFY_WITH_TIMEOUT(!shownDialog(), 20000);
        QVERIFY(gameTakesKeysAgain());
    }

    // A press's screenX and screenY are where the pointer is on the screen, wherever the
    // window is.
    void pressTellsThePointersScreenPosition_data()
    {
        QTest::addColumn<QPoint>("moveBy");
        QTest::addColumn<bool>("byTitleBar");
        QTest::newRow("where the window was placed") << QPoint() << false;
        QTest::newRow("moved by the program") << QPoint(-210, -130) << false;
        QTest::newRow("dragged by its title bar") << QPoint(-180, -110) << true;
    }

    void pressTellsThePointersScreenPosition()
    {
        QFETCH(QPoint, moveBy);
        QFETCH(bool, byTitleBar);
        showGame(QStringLiteral("fromCloudGame"), QStringLiteral("/pointer"));
        const QPoint target = m_dialog->pos() + moveBy;
        if (byTitleBar) {
            const QPoint grip = m_dialog->mapToGlobal(QPoint(200, 25));
            const QPoint to = grip + moveBy;
            QVERIFY(!XInput::run({QStringLiteral("mousemove"), QString::number(grip.x()), QString::number(grip.y()),
                                  QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"),
                                  QString::number(grip.x() + moveBy.x() / 2), QString::number(grip.y() + moveBy.y() / 2),
                                  QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y()),
                                  QStringLiteral("mouseup"), QStringLiteral("1")})
                         .isNull());
        } else {
            m_dialog->move(target);
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_dialog->pos(), target, 20000);
        QWindow* view = pageViewOf(m_dialog->form().widget_browser->browser());
        const QPoint at = view->mapToGlobal(QPoint(150, 120));
        QVERIFY(XInput::moveTo(at));
        QTRY_COMPARE_WITH_TIMEOUT(title(), QStringLiteral("mousemove at %1,%2").arg(at.x()).arg(at.y()), 20000);
        QVERIFY(XInput::clickAt(at + QPoint(40, 30)));
        QTRY_COMPARE_WITH_TIMEOUT(title(), QStringLiteral("mousedown at %1,%2").arg(at.x() + 40).arg(at.y() + 30), 20000);
    }

    // The pointer over the page as in a browser: a link's hand, and the page hears it leave.
    void pointerOverThePage()
    {
        showGame(QStringLiteral("fromCloudGame"), QStringLiteral("/pointer"));
        QWindow* view = pageViewOf(m_dialog->form().widget_browser->browser());
        QVERIFY(XInput::moveTo(view->mapToGlobal(QPoint(300, 300))));
        QTRY_VERIFY_WITH_TIMEOUT(title().startsWith(QLatin1String("mousemove at")), 20000);
        QCOMPARE(view->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(XInput::moveTo(view->mapToGlobal(QPoint(50, 50))));
        QTRY_COMPARE_WITH_TIMEOUT(view->cursor().shape(), Qt::PointingHandCursor, 20000);
        QVERIFY(XInput::moveTo(m_dialog->mapToGlobal(QPoint(-20, -20))));
        QTRY_COMPARE_WITH_TIMEOUT(title(), QStringLiteral("left"), 20000);
    }

private:
    void showGame(const QString& type, const QString& path = QStringLiteral("/keys"))
    {
        FarplayLaunchInfo info;
        info.type = type;
        info.url = m_game.url(path).toString();
        m_dialog = new Farplay(info);
        m_dialog->show();
        m_dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_dialog.data()));
        CefWidget* widget = m_dialog->form().widget_browser;
        QTRY_VERIFY_WITH_TIMEOUT(widget->browser() && !widget->isLoadingShown(), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(title(), QStringLiteral("ready"), 20000);
    }

    QString title() const
    {
        CefWidget* widget = m_dialog ? m_dialog->form().widget_browser : nullptr;
        return widget && widget->browser() ? browserWindowOf(widget->browser())->windowTitle() : QString();
    }

    // Once a dialog of the page's has gone and the game window is active again (what a window
    // manager does), the player's keys reach the page.
    bool gameTakesKeysAgain()
    {
        m_dialog->activateWindow();
        return QTest::qWaitFor([this] { return m_dialog->isActiveWindow(); }, 20000) && XInput::key(QStringLiteral("x"))
            && QTest::qWaitFor([this] { return title() == QLatin1String("key x"); }, 20000);
    }

    QString mainPath() const
    {
        CefRefPtr<CefBrowser> browser = m_dialog->form().widget_browser->browser();
        return QUrl(QString::fromStdString(browser->GetMainFrame()->GetURL().ToString())).path();
    }

    // A dialog the page asked for, showing.
    static QDialog* shownDialog()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(window);
            if (dialog && dialog->isVisible() && !qobject_cast<Farplay*>(dialog))
                return dialog;
        }
        return nullptr;
    }

    TestHome m_home;
    LocalHttpServer m_game;
    BServer m_launcher;
    QPointer<Farplay> m_dialog;
};

VD_WEB_TEST_MAIN(TestPlayerInput)

#include "tst_playerinput.moc"
