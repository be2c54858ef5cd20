/*
 * Checks two small widgets under the 150 % device pixel ratio that main sets. The animation label
 * must play its GIF at screen resolution and keep exactly one movie, running only while the label
 * is shown. The title bar button must show its own tool tip dialog instead of Qt's, centred below
 * it, and show none when it has no text or the pointer has already left. Each slot builds its
 * widgets afresh on the stack, and the hover helper sends the HoverEnter that precedes each
 * ToolTip event.
 */
#include "giflabel.h"
#include "hxlpushbutton.h"
#include "tooltip.h"
#include "tooltiphelper.h"

#include <QApplication>
#include <QLabel>
#include <QMovie>
#include <QToolTip>
#include <QtTest>

// The animation label at a 150 % screen scale, and the title bar button's own tool tips.
class TestSmallWidgets : public QObject
{
    Q_OBJECT

private slots:
    void gifFramesAtTheScreenResolution()
    {
        // Relies on main's QT_SCALE_FACTOR of 1.5; at another ratio the pixel sizes checked below
        // would not hold.
        QCOMPARE(qApp->devicePixelRatio(), 1.5);
        GifLabel label;
        label.resize(200, 76);
        label.show();
        label.setGif(QStringLiteral(VD_LOADING_GIF));
        QTRY_VERIFY(!label.frame().isNull());
        // The label is 200 × 76 and the movie's scaled size is 76 × 76 in logical pixels, while
        // the frame is 76 × 1.5 = 114 device pixels a side.
        QCOMPARE(label.frame().size(), QSize(114, 114));
        QCOMPARE(label.movie()->scaledSize(), QSize(76, 76));
    }

    void gifReplacedLeavesOneMovie()
    {
        GifLabel label;
        label.resize(76, 76);
        label.setGif(QStringLiteral(VD_LOADING_GIF));
        QCOMPARE(label.movie()->state(), QMovie::NotRunning);  // not shown yet
        label.show();
        // QPointer turns null once this first movie is deleted, which the check after the second
        // setGif relies on.
        QPointer<QMovie> first = label.movie();
        QCOMPARE(first->state(), QMovie::Running);
        label.setGif(QStringLiteral(VD_LOADING_GIF));
        QVERIFY(!first);
        // Replacing the GIF must not leave the old movie behind as a stray child.
        QCOMPARE(label.findChildren<QMovie*>().size(), 1);
        QCOMPARE(label.movie()->state(), QMovie::Running);
        label.hide();
        // Hiding stops the movie, so a hidden label does not keep animating.
        QCOMPARE(label.movie()->state(), QMovie::NotRunning);
    }

    void tipBelowTheButtonCentred()
    {
        QWidget window;
        window.resize(300, 200);
        auto* button = new HxlPushButton(&window);
        button->setGeometry(100, 50, 40, 24);
        button->setToolTip(QStringLiteral("Minimise the game window"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        hover(button);
        QEvent tooltip(QEvent::ToolTip);
        QVERIFY(QCoreApplication::sendEvent(button, &tooltip));
        ToolTipDlg* tip = button->toolTipHelper()->dialog();
        QVERIFY(tip && tip->isVisible());
        const QPoint origin = button->mapToGlobal(QPoint(0, 0));
        // Centred on the 40-pixel button and placed just below its 24-pixel height; e.g. a
        // 120-wide tip at a button origin x of 500 sits at x = 500 − (120 − 40) / 2 = 460.
        QCOMPARE(tip->pos(), QPoint(origin.x() - (tip->width() - 40) / 2, origin.y() + 24));
        QCOMPARE(tip->toolTip()->label()->text(), QStringLiteral("Minimise the game window"));
        // The stock Qt tool tip stays hidden while the dialog is shown in its place.
        QVERIFY(!QToolTip::isVisible());

        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(button, &leave);
        // The dialog may go only later through the event loop, hence QTRY rather than a direct
        // check.
        QTRY_VERIFY(!button->toolTipHelper()->dialog());
    }

    void noTipWithoutText()
    {
        QWidget window;
        auto* button = new HxlPushButton(&window);
        window.show();
        hover(button);
        QEvent tooltip(QEvent::ToolTip);
        QVERIFY(QCoreApplication::sendEvent(button, &tooltip));
        QVERIFY(!button->toolTipHelper()->dialog());
        QVERIFY(!QToolTip::isVisible());
    }

    void lateTipAfterLeavingShowsNothing()
    {
        QWidget window;
        auto* button = new HxlPushButton(&window);
        button->setToolTip(QStringLiteral("Close"));
        window.show();
        hover(button);
        QEvent hoverLeave(QEvent::HoverLeave);
        QCoreApplication::sendEvent(button, &hoverLeave);
        QEvent tooltip(QEvent::ToolTip);
        // A ToolTip event that arrives after HoverLeave must not bring the dialog back.
        QVERIFY(QCoreApplication::sendEvent(button, &tooltip));
        QVERIFY(!button->toolTipHelper()->dialog());
    }

private:
    static void hover(QWidget* widget)
    {
        // An old position of (-1, -1) marks that there was no earlier position inside the widget.
        QHoverEvent enter(QEvent::HoverEnter, QPointF(5, 5), QPointF(-1, -1));
        QCoreApplication::sendEvent(widget, &enter);
    }
};

int main(int argc, char** argv)
{
    // Must be set before QApplication is constructed, since Qt reads the scale factor then.
    qputenv("QT_SCALE_FACTOR", "1.5");
    QApplication app(argc, argv);
    TestSmallWidgets test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_smallwidgets.moc"
