/*
 * Tests the Farplay game window on the scripted engine without a real browser, building each
 * window from a FarplayLaunchInfo and checking its titles, icon, buttons and window state. The
 * launcher is the fixture's m_launcher BServer: closing a sign-in window should send it exactly
 * one message, and a QSignalSpy on messageReceived counts what arrives. The other tests drive the
 * window directly through its form() widgets, key clicks, onFileEvent and gameFullscreenSwitch.
 * Placement is checked as a pure static function of the available screen area.
 */
#include "farplay.h"
#include "launchernotice.h"
#include "scriptedfarplaytest.h"
#include "silentlauncher.h"
#include "testhome.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

// The game window on the scripted engine: texts and images for each launch type, the close
// paths to the launcher, full screen, placement, the maximise button and the icon retry.
class TestFarplayDialog : public ScriptedFarplayTest
{
    Q_OBJECT

private slots:

    // With no launch data at all, the title comes from the product name, the URL comes from the
    // app config's FarplayDefaultUrl, and the icon is the default image.
    void defaultsForAnEmptyLaunch()
    {
        Farplay dialog{FarplayLaunchInfo()};
        QCOMPARE(dialog.gameTitle(), QStringLiteral("Velmora Deck"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Velmora Deck"));
        QCOMPARE(dialog.gameUrl(), Hubcore::instance()->getAppConfigValue(FarplayDefaultUrl).toString());
        QVERIFY(dialog.iconPath().endsWith(QStringLiteral("/image/default_img.svg")));
        QCOMPARE(dialog.form().widget_title->height(), 50);
    }

    // Only the two sign-in types ("login" and "fromCloudLogin") closed by their button send the
    // launcher a message. A close by file event, or of a game window, sends none.
    void closing_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("byFileEvent");
        QTest::addColumn<int>("messages");
        QTest::newRow("sign-in, close button") << "fromCloudLogin" << false << 1;
        QTest::newRow("login, close button") << "login" << false << 1;
        QTest::newRow("sign-in, file event 2") << "fromCloudLogin" << true << 0;
        QTest::newRow("game, close button") << "fromCloudGame" << false << 0;
    }

    void closing()
    {
        QFETCH(QString, type);
        QFETCH(bool, byFileEvent);
        QFETCH(int, messages);
        FarplayLaunchInfo info;
        info.type = type;
        info.gameName = QStringLiteral("Sky Racer");
        info.iconPath = QStringLiteral("/tmp/any-icon.png");
        auto* dialog = new Farplay(info);
        QSignalSpy received(&m_launcher, &BServer::messageReceived);
        QSignalSpy deleted(dialog, &Farplay::deleteSelf);
        // "ogin" matches both "login" and "fromCloudLogin" but not "fromCloudGame".
        const bool signIn = type.contains(QLatin1String("ogin"));
        QCOMPARE(dialog->gameTitle(), signIn ? QStringLiteral("Sign in Velmora Deck") : QStringLiteral("Sky Racer"));
        if (signIn)
            QVERIFY(dialog->iconPath().endsWith(QStringLiteral("/image/account/Default_img.svg")));
        dialog->show();
        if (byFileEvent)
            dialog->onFileEvent(FileWatcher::CloseLogin);
        else
            dialog->form().pushButton_close->click();
        QVERIFY(!dialog->isVisible());
        // Both close paths emit deleteSelf once, whether or not a message follows.
        QCOMPARE(deleted.count(), 1);
        QTRY_COMPARE(received.count(), messages);
        // The wait catches a late second message, which the first QTRY alone would miss.
        QTest::qWait(300);  // nothing more arrives
        QCOMPARE(received.count(), messages);
        if (messages)
            QCOMPARE(received.first().first().toString(), QStringLiteral("-closeLogin"));
        delete dialog;
    }

    // A launcher that does not answer holds the sender's own thread, never the GUI thread:
    // the window is gone while its text is still on its way.
    void silentLauncherHoldsNoWindowClose()
    {
        SilentLauncher silent(m_home.runtime());
        QVERIFY(silent.isValid());
        FarplayLaunchInfo info;
        info.type = QStringLiteral("fromCloudLogin");
        Farplay dialog(info);
        dialog.show();
        dialog.form().pushButton_close->click();
        QVERIFY(!dialog.isVisible());
        // The click has already returned with the window hidden, while one notice to the silent
        // launcher is still pending. Closing the listener lets that send end, and the count goes
        // back to zero.
        QCOMPARE(LauncherNotice::inFlight(), 1);
        silent.close();
        QTRY_COMPARE(LauncherNotice::inFlight(), 0);
    }

    // CloseLogin only closes sign-in windows. A window opened with an empty launch stays shown.
    void ordinaryWindowIgnoresFileEventTwo()
    {
        Farplay dialog{FarplayLaunchInfo()};
        dialog.show();
        dialog.onFileEvent(FileWatcher::CloseLogin);
        QVERIFY(dialog.isVisible());
    }

    void fullScreenBelongsToTheGame()
    {
        Farplay dialog{FarplayLaunchInfo()};
        dialog.show();
        // F11 from the user does nothing. Only the game, through gameFullscreenSwitch, enters full
        // screen. Escape leaves full screen but keeps the title bar hidden until the game switches
        // back.
        QTest::keyClick(&dialog, Qt::Key_F11);
        QVERIFY(!(dialog.windowState() & Qt::WindowFullScreen));
        dialog.gameFullscreenSwitch(true);
        QVERIFY(dialog.windowState() & Qt::WindowFullScreen);
        QVERIFY(dialog.form().widget_title->isHidden());
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!(dialog.windowState() & Qt::WindowFullScreen));
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.form().widget_title->isHidden());
        dialog.gameFullscreenSwitch(false);
        QVERIFY(!dialog.form().widget_title->isHidden());
    }

    // Both rows are centred in the available area. For example, (1920 − 1195) / 2 = 362 and (1040
    // − 647) / 2 = 196. On the small screen the size is 696 x 446, the same minimum that
    // windowKeepsItsMinimumSize checks.
    void placement_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("placed");
        QTest::newRow("1920 x 1040") << QRect(0, 0, 1920, 1040) << QRect(362, 196, 1195, 647);
        QTest::newRow("small screen") << QRect(0, 0, 1000, 600) << QRect(152, 77, 696, 446);
    }

    void placement()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, placed);
        QCOMPARE(Farplay::placement(available), placed);
    }

    // Resizing by its edges or by the system never makes the window smaller than this.
    void windowKeepsItsMinimumSize()
    {
        Farplay dialog{FarplayLaunchInfo()};
        dialog.show();
        dialog.resize(300, 150);
        QCOMPARE(dialog.size(), QSize(696, 446));
    }

    // The tooltip tracks the window state. A LanguageChange must re-translate the current tooltip,
    // "Restore", and must not reset it to "Maximize".
    void maximiseButtonFollowsTheState()
    {
        Farplay dialog{FarplayLaunchInfo()};
        dialog.show();
        HxlPushButton* button = dialog.form().pushButton_max;
        QCOMPARE(button->toolTip(), QStringLiteral("Maximize"));
        button->click();
        QVERIFY(dialog.windowState() & Qt::WindowMaximized);
        QCOMPARE(button->toolTip(), QStringLiteral("Restore"));
        QEvent languageChange(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&dialog, &languageChange);
        QCOMPARE(button->toolTip(), QStringLiteral("Restore"));
        button->click();
        QCOMPARE(button->toolTip(), QStringLiteral("Maximize"));
    }

    void textsAreTranslated()
    {
        QTranslator german;
        QVERIFY(german.load(QStringLiteral(VD_PROGRAM_DIR "/translations/velmora_de.qm")));
        // The translator is installed before the dialog is built, so its texts are already German.
        QCoreApplication::installTranslator(&german);
        FarplayLaunchInfo info;
        info.type = QStringLiteral("login");
        Farplay dialog(info);
        QCOMPARE(dialog.gameTitle(), QStringLiteral("Bei Velmora Deck anmelden"));
        QCOMPARE(dialog.form().pushButton_close->toolTip(), QStringLiteral("Schließen"));
        QCoreApplication::removeTranslator(&german);
        // Removing the translator posts a LanguageChange event, so the English text only comes
        // back once the event loop runs. QTRY gives it that chance.
        QTRY_COMPARE(dialog.form().pushButton_close->toolTip(), QStringLiteral("Close"));
    }

    // The icon file is missing at construction, so the dialog keeps retrying. Copying the default
    // image to that path must stop the retries within 5 s.
    void missingIconIsLookedForUntilItAppears()
    {
        const QString icon = m_home.path() + QStringLiteral("/icon.svg");
        FarplayLaunchInfo info;
        info.iconPath = icon;
        Farplay dialog(info);
        QVERIFY(dialog.iconRetrying());
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/image/default_img.svg"), icon));
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.iconRetrying(), 5000);
    }

private:
};

// QTEST_MAIN creates a QApplication, which the widgets need.
QTEST_MAIN(TestFarplayDialog)
#include "tst_farplaydialog.moc"
