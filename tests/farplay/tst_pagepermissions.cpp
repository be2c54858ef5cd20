/*
 * Checks that every page permission request on Qt WebEngine is refused at once, with exactly one
 * log line in the velmora.engine category. One WebEngineScenarioDriver is started for the whole
 * class and reset before each data row. A row's script writes its outcome into document.title, and
 * the test waits for that title among the driver's observations.
 */
#include "logcapture.h"
#include "webenginescenariodriver.h"
#include "webtestmain.h"

#include <QtTest>

// Every permission a page may ask for, on Qt WebEngine: refused at once, as the framework
// refuses it without a permission handler, with one log line, instead of a request that
// waits for ever.
class TestPagePermissions : public QObject
{
    Q_OBJECT

private slots:
    // The Chromium flags are read when the engine starts, so the variable has to be set before
    // m_driver.start().
    void initTestCase()
    {
        // A camera and a microphone, as a player's machine has: a page gets as far as asking.
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--use-fake-device-for-media-stream");
        QVERIFY(m_driver.start());
    }
    void cleanupTestCase() { m_driver.stop(); }

    // Expected titles follow the web APIs: geolocation error code 1 is PERMISSION_DENIED, and a
    // refused requestQuota grants 0 bytes. registerProtocolHandler has no callback, so its title
    // is set straight away and only the log line shows the refusal. getDisplayMedia needs a user
    // gesture, hence onClick for the screen rows.
    void requestIsRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("onClick");  // the page asks at its user's click only
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("logged");
        const QString media = QStringLiteral("navigator.mediaDevices.%1.then(function () { document.title = 'given'; },"
                                             " function (error) { document.title = error.name; })");
        QTest::newRow("location")
            << "navigator.geolocation.getCurrentPosition(function () { document.title = 'given'; },"
               " function (error) { document.title = 'code ' + error.code; })"
            << false << "code 1" << "permission refused: location for";
        QTest::newRow("notifications")
            << "Notification.requestPermission().then(function (answer) { document.title = answer; })" << false
            << "denied" << "permission refused: notifications for";
        QTest::newRow("microphone") << media.arg(QStringLiteral("getUserMedia({audio: true})")) << false
                                    << "NotAllowedError" << "permission refused: microphone for";
        QTest::newRow("camera") << media.arg(QStringLiteral("getUserMedia({video: true})")) << false
                                << "NotAllowedError" << "permission refused: camera for";
        QTest::newRow("camera and microphone") << media.arg(QStringLiteral("getUserMedia({audio: true, video: true})"))
                                               << false << "NotAllowedError"
                                               << "permission refused: camera and microphone for";
        QTest::newRow("screen") << media.arg(QStringLiteral("getDisplayMedia({video: true})")) << true
                                << "NotAllowedError" << "permission refused: screen for";
        QTest::newRow("screen and its sound") << media.arg(QStringLiteral("getDisplayMedia({video: true, audio: true})"))
                                              << true << "NotAllowedError"
                                              << "permission refused: screen and its sound for";
        QTest::newRow("persistent storage")
            << "navigator.webkitPersistentStorage.requestQuota(1 << 20, function (bytes) { document.title = 'quota ' + bytes; },"
               " function (error) { document.title = error.name; })"
            << false << "quota 0" << "permission refused: persistent storage for";
        QTest::newRow("links of a scheme")
            << "navigator.registerProtocolHandler('web+velmora', location.origin + '/?link=%s', 'Game'); document.title = 'asked'"
            << false << "asked" << "permission refused: handling web+velmora links for";
    }

    void requestIsRefusedAtOnce()
    {
        QFETCH(QString, script);
        QFETCH(bool, onClick);
        QFETCH(QString, answer);
        QFETCH(QString, logged);
        QVERIFY(m_driver.reset());
        LogCapture log;
        if (onClick) {
            // The script runs inside a click handler, and the 'ready' title proves the handler is
            // installed before the click is sent.
            m_driver.runInPage(QStringLiteral("document.body.onclick = function () { %1 }; document.title = 'ready'")
                                   .arg(script).toUtf8().constData());
            QTRY_VERIFY_WITH_TIMEOUT(m_driver.observations().contains(QStringLiteral("OnTitleChange(ready)")), 20000);
            m_driver.clickPage();
        } else {
            m_driver.runInPage(script.toUtf8().constData());
        }
        QTRY_VERIFY_WITH_TIMEOUT(m_driver.observations().contains(QStringLiteral("OnTitleChange(%1)").arg(answer)), 20000);
        // Exactly one line: a refusal that logged twice fails here.
        QTRY_COMPARE(log.count(logged, "velmora.engine"), 1);
        QTest::qWait(300);  // no second line, no later answer
        QCOMPARE(log.count(logged, "velmora.engine"), 1);
        // 'given' must never have appeared, not just be absent from the final title.
        QCOMPARE(m_driver.observations().filter(QStringLiteral("OnTitleChange(given)")), QStringList());
    }

private:
    WebEngineScenarioDriver m_driver;
};

VD_WEB_TEST_MAIN(TestPagePermissions)

#include "tst_pagepermissions.moc"
