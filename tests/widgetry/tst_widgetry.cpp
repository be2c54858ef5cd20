/*
 * Checks small widgets and a web page's console logging by what they visibly do: ImageButton's
 * face is read pixel by pixel from grab(), Toast and Waitloading by the labels and geometry they
 * leave on a shown parent, and MyWebEnginePage by the lines a LogCapture records while a page
 * writes to its console. Each slot builds its own widgets and images; only m_home is shared, and
 * it exists before any slot runs. Images come from writeSvg, one temporary folder per slot.
 */
#include "imagebutton.h"
#include "logcapture.h"
#include "mywebenginepage.h"
#include "testhome.h"
#include "toast.h"
#include "waitloading.h"
#include "webtestmain.h"

#include <QLabel>
#include <QtTest>

namespace {

// Writes a 10x10 SVG filled with colour and returns its path whether or not the write succeeded.
QString writeSvg(const QTemporaryDir& dir, const QString& name, const char* colour)
{
    const QString path = dir.path() + QLatin1Char('/') + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                              "<rect width='10' height='10' fill='")
                   + colour + "'/></svg>");
    return path;
}

} // namespace

class TestWidgetry : public QObject
{
    Q_OBJECT

private slots:
    void imageButtonFaceFollowsSetImage()
    {
        QTemporaryDir dir;
        ImageButton button;
        button.setStyleSheet(QStringLiteral("QPushButton { background: black; border: none; }"));
        button.setFixedSize(40, 40);
        button.setImageSize(QSize(20, 20));
        // With no image, the centre pixel (20, 20) of the 40x40 button shows only the style
        // sheet's black background.
        const QImage bare = button.grab().toImage();
        QCOMPARE(bare.pixelColor(20, 20), QColor(Qt::black));

        button.setImage(writeSvg(dir, QStringLiteral("red.svg"), "red"));
        const QImage red = button.grab().toImage();
        QCOMPARE(red.pixelColor(20, 20), QColor(Qt::red));
        // A 20x20 image centred in 40x40 covers pixels 10 to 29, so (2, 2) falls outside it and
        // stays black.
        QCOMPARE(red.pixelColor(2, 2), QColor(Qt::black));  // drawn at the image size, centred

        button.setImage(writeSvg(dir, QStringLiteral("blue.svg"), "blue"));
        QCOMPARE(button.grab().toImage().pixelColor(20, 20), QColor(Qt::blue));

        // A path to no file leaves the face bare again instead of keeping the blue image.
        button.setImage(dir.path() + QStringLiteral("/missing.svg"));
        QCOMPARE(button.grab().toImage().pixelColor(20, 20), QColor(Qt::black));
    }

    void imageButtonStaysAPushButton()
    {
        ImageButton button;
        QSignalSpy clicks(&button, &QPushButton::clicked);
        button.setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
        button.setToolTip(QStringLiteral("Close"));
        button.click();
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(button.toolTip(), QStringLiteral("Close"));
        QCOMPARE(button.shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    }

    void toastReturnsAtOnceAndGoesAway()
    {
        QWidget parent;
        parent.resize(600, 400);
        parent.show();
        // A queued call runs only if showTip spins the event loop, which it must not do.
        bool loopRan = false;
        QMetaObject::invokeMethod(&parent, [&loopRan] { loopRan = true; }, Qt::QueuedConnection);
        Toast::showTip(QStringLiteral("Press ESC to exit fullscreen."), &parent, false, 300, Toast::TopCenter);
        QVERIFY(!loopRan);
        QList<QLabel*> tips = parent.findChildren<QLabel*>();
        QCOMPARE(tips.size(), 1);
        QVERIFY(tips.first()->isVisible());
        QCOMPARE(tips.first()->text(), QStringLiteral("Press ESC to exit fullscreen."));
        // In the 600x400 parent, TopCenter puts the tip above y 200 and its centre on x 299;
        // BottomCenter below y 200.
        QVERIFY(tips.first()->y() < parent.height() / 2);
        QCOMPARE(tips.first()->geometry().center().x(), parent.rect().center().x());

        Toast::showTip(QStringLiteral("again"), &parent, false, 300, Toast::BottomCenter);
        tips = parent.findChildren<QLabel*>();
        QCOMPARE(tips.size(), 1);  // the newer notice replaces the older
        QVERIFY(tips.first()->y() > parent.height() / 2);
        // The label removes itself; the check allows it up to 3 s.
        QTRY_VERIFY_WITH_TIMEOUT(parent.findChildren<QLabel*>().isEmpty(), 3000);
    }

    void waitloadingVisibility()
    {
        QTemporaryDir dir;
        QWidget parent;
        parent.resize(300, 200);
        parent.show();
        Waitloading spinner(writeSvg(dir, QStringLiteral("lo.svg"), "green"), &parent);
        QVERIFY(spinner.isHidden());

        spinner.stop();  // never started: nothing changes
        QVERIFY(spinner.isHidden());
        QVERIFY(!spinner.isRunning());

        spinner.start();
        QVERIFY(spinner.isVisible());
        QVERIFY(spinner.isRunning());
        // QRect::center of 300x200 is (149, 99); after the resize to 500x400 it is (249, 199), and
        // the spinner must follow.
        QCOMPARE(spinner.geometry().center(), parent.rect().center());
        parent.resize(500, 400);
        QCOMPARE(spinner.geometry().center(), parent.rect().center());

        spinner.stop();
        QVERIFY(spinner.isHidden());
        QVERIFY(!spinner.isRunning());
    }

    // What a page writes to its console is one log line, whatever it holds: its line breaks
    // and control characters cannot begin lines of their own that pass for the program's.
    void pageConsoleMessageIsOneLogLine_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("logged");  // as the line shows it
        // The doubled backslashes reach the script as \r\n escapes, so the message holds a real CR
        // LF, while the expected text keeps them written out: the log must show the break escaped,
        // not begin the forged line.
        QTest::newRow("error, line breaks")
            << "console.error('first\\r\\n2026-01-01 00:00:00.000 info [main] velmora.remixery: forged')"
            << "first\\r\\n2026-01-01 00:00:00.000 info [main] velmora.remixery: forged";
        QTest::newRow("log, control characters") << "console.log('tab\\there\\u001b[2J')"
                                                 << "tab\\there\\u001B[2J";
    }

    void pageConsoleMessageIsOneLogLine()
    {
        QFETCH(QString, script);
        QFETCH(QString, logged);
        QVERIFY(m_home.isValid());
        LogCapture log;
        MyWebEnginePage page;
        page.setHtml(QStringLiteral("<script>%1</script>").arg(script));
        // The page loads asynchronously, so the check waits until exactly one console line has
        // arrived.
        QTRY_COMPARE(log.count(QStringLiteral("[web console]")), 1);
        const QString line = log.lines().filter(QStringLiteral("[web console]")).first();
        QVERIFY2(line.contains(logged), qPrintable(line));
        // Every character must be printable, so no raw CR, LF, tab or ESC is left in the line.
        for (const QChar c : line)
            QVERIFY2(c.isPrint(), qPrintable(line));
    }

private:
    // Built with the test object, so its XDG folders are in place before the first slot runs.
    TestHome m_home;
};

// Sets shared GL contexts before QApplication, as the web engine behind MyWebEnginePage needs.
VD_WEB_TEST_MAIN(TestWidgetry)
#include "tst_widgetry.moc"
