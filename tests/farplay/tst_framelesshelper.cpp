/*
 * Tests FramelessHelper, which lets a frameless widget be moved by its title zone and resized by
 * its edges, on a real 400×300 window rebuilt before every test function. init attaches a new
 * helper with a 50-pixel title zone, 5-pixel edges, double-click maximising, moving, resizing and
 * a rubber-band preview. The tests push mouse, hover or double-click events into the window and
 * then read back the per-window FramelessWidgetState, the cursor or the geometry. The static
 * hitTest is checked on its own, against a rectangle alone.
 */
#include "framelesshelper.h"

#include <QApplication>
#include <QHoverEvent>
#include <QRubberBand>
#include <QtTest>

// QTest data columns can only hold registered metatypes, so the edges column needs this
// declaration.
Q_DECLARE_METATYPE(Qt::Edges)

// The frameless window helper with Farplay's configuration, on real windows under Xvfb
// (without a window manager, so moves and resizes fall back to the helper itself).
class TestFramelessHelper : public QObject
{
    Q_OBJECT

private slots:
    // The minimum size of 300×200 is what leftEdgeStopsAtTheMinimumWidth pushes against.
    void init()
    {
        m_window = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
        m_window->setGeometry(100, 100, 400, 300);
        m_window->setMinimumSize(300, 200);
        m_helper = std::make_unique<FramelessHelper>();
        m_helper->setTitleBarHeight(50);
        m_helper->setEdgeWidth(5);
        m_helper->setMaximizeOnDoubleClick(true);
        m_helper->setMoveEnabled(true);
        m_helper->setResizeEnabled(true);
        m_helper->setResizePreview(true);
        m_helper->attachTo(m_window.get());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // The helper goes first so that its teardown, which destructionReleasesTheWindow shows acting
    // on the window, reaches a living widget.
    void cleanup()
    {
        m_helper.reset();
        m_window.reset();
    }

    // The expected values follow from the rectangle (100,100,400,300), edge width 5 and title
    // height 50. Left edge and title are inclusive at their far end: x 100..105 and y 100..150, so
    // (105,150) still counts and (106,151) does not. The far sides reach left+width and
    // top+height: (500,400) is a corner although QRect::right()/bottom() are 499/399, and the
    // bottom edge begins at 400−5=395.
    void hitTest_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<Qt::Edges>("edges");
        QTest::addColumn<bool>("onTitle");
        QTest::newRow("top left corner") << QPoint(100, 100) << Qt::Edges(Qt::TopEdge | Qt::LeftEdge) << true;
        QTest::newRow("edge and title end, inclusive") << QPoint(105, 150) << Qt::Edges(Qt::LeftEdge) << true;
        QTest::newRow("just inside both") << QPoint(106, 151) << Qt::Edges() << false;
        QTest::newRow("bottom right corner") << QPoint(500, 400) << Qt::Edges(Qt::BottomEdge | Qt::RightEdge) << false;
        QTest::newRow("bottom edge begins") << QPoint(300, 395) << Qt::Edges(Qt::BottomEdge) << false;
        QTest::newRow("above the bottom edge") << QPoint(300, 394) << Qt::Edges() << false;
        QTest::newRow("title, top edge") << QPoint(300, 103) << Qt::Edges(Qt::TopEdge) << true;
        QTest::newRow("outside") << QPoint(99, 200) << Qt::Edges() << false;
    }

    void hitTest()
    {
        QFETCH(QPoint, point);
        QFETCH(Qt::Edges, edges);
        QFETCH(bool, onTitle);
        const CursorZone zone = FramelessWidgetState::hitTest(QRect(100, 100, 400, 300), point);
        QCOMPARE(zone.edges, edges);
        QCOMPARE(zone.onTitle, onTitle);
        // onEdges must agree with edges, being true exactly when at least one edge was found.
        QCOMPARE(zone.onEdges, edges != Qt::Edges());
    }

    // Point (200,3) lies both in the 5-pixel top edge and in the 50-pixel title. The edge wins on
    // a normal window, but a maximised window only moves. (100,120) is below the title and far
    // from the left edge, so it starts neither.
    void pressNearTheTop_data()
    {
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("resizing");
        QTest::addColumn<bool>("moving");
        QTest::newRow("3 below the top: resize") << false << QPoint(200, 3) << true << false;
        QTest::newRow("3 below the top, maximised: move") << true << QPoint(200, 3) << false << true;
        QTest::newRow("in the title: move") << false << QPoint(100, 20) << false << true;
        QTest::newRow("below the title: nothing") << false << QPoint(100, 120) << false << false;
    }

    void pressNearTheTop()
    {
        QFETCH(bool, maximized);
        QFETCH(QPoint, at);
        QFETCH(bool, resizing);
        QFETCH(bool, moving);
        if (maximized)
            m_window->setWindowState(Qt::WindowMaximized);
        QTest::mousePress(m_window.get(), Qt::LeftButton, Qt::NoModifier, at);
        const FramelessWidgetState* state = m_helper->state(m_window.get());
        QCOMPARE(state->resizing(), resizing);
        QCOMPARE(state->moving(), moving);
        if (resizing) {
            QCOMPARE(state->pressZone().edges, Qt::Edges(Qt::TopEdge));
            // The preview is on, so a resize shows the rubber band instead of changing the
            // geometry at once.
            QVERIFY(state->rubberBand()->isVisible());
        }
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, Qt::NoModifier, at);
        QVERIFY(!state->moving() && !state->resizing());
    }

    void draggingTheTitleMovesTheWindow()
    {
        const QPoint start = m_window->pos();
        QTest::mousePress(m_window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 20));
        // Straight to the window: a warp of the shared X pointer to where an earlier run left
        // it makes no motion at all.
        drag(QPoint(160, 60));
        // QTRY_COMPARE because the move is not applied synchronously. Dragging from (100,20) to
        // (160,60) moves the window by (60,40).
        QTRY_COMPARE(m_window->pos(), start + QPoint(60, 40));
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 20));
        // The next click is not swallowed: a press starts afresh.
        QTest::mousePress(m_window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 3));
        // (200,3) is on the top edge, so a fresh press there must start a resize rather than carry
        // on the finished move.
        QVERIFY(m_helper->state(m_window.get())->resizing());
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 3));
    }

    void doubleClick_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("toggles");
        QTest::newRow("title zone") << QPoint(200, 30) << true;
        QTest::newRow("below it") << QPoint(200, 80) << false;
    }

    void doubleClick()
    {
        QFETCH(QPoint, at);
        QFETCH(bool, toggles);
        QTest::mouseDClick(m_window.get(), Qt::LeftButton, Qt::NoModifier, at);
        // Both rows end unmaximised: a title double click toggles twice, and elsewhere nothing
        // changes either time.
        QCOMPARE(bool(m_window->windowState() & Qt::WindowMaximized), toggles);
        QTest::mouseDClick(m_window.get(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(bool(m_window->windowState() & Qt::WindowMaximized), false);
    }

    void cursors_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("shape");  // -1: the window's own cursor
        QTest::newRow("bottom right") << QPoint(398, 298) << int(Qt::SizeFDiagCursor);
        QTest::newRow("top left") << QPoint(1, 1) << int(Qt::SizeFDiagCursor);
        QTest::newRow("top right") << QPoint(398, 1) << int(Qt::SizeBDiagCursor);
        QTest::newRow("bottom left") << QPoint(1, 298) << int(Qt::SizeBDiagCursor);
        QTest::newRow("left") << QPoint(2, 150) << int(Qt::SizeHorCursor);
        QTest::newRow("bottom") << QPoint(200, 297) << int(Qt::SizeVerCursor);
        QTest::newRow("middle") << QPoint(200, 150) << -1;
    }

    void cursors()
    {
        QFETCH(QPoint, at);
        QFETCH(int, shape);
        // Hovering a corner first leaves a size cursor set, so the "middle" row checks the cursor
        // is put back to the arrow, not merely never changed.
        hover(QPoint(398, 298));
        hover(at);
        if (shape < 0) {
            QCOMPARE(m_window->cursor().shape(), Qt::ArrowCursor);
        } else {
            // WA_SetCursor shows the shape was set on the widget explicitly, not inherited.
            QVERIFY(m_window->testAttribute(Qt::WA_SetCursor));
            QCOMPARE(int(m_window->cursor().shape()), shape);
        }
    }

    void noEdgeCursorsWhileMaximized()
    {
        m_window->setWindowState(Qt::WindowMaximized);
        hover(QPoint(1, 1));
        QCOMPARE(m_window->cursor().shape(), Qt::ArrowCursor);
    }

    void leftEdgeStopsAtTheMinimumWidth()
    {
        const QRect start = m_window->frameGeometry();
        QTest::mousePress(m_window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 150));
        const FramelessWidgetState* state = m_helper->state(m_window.get());
        drag(QPoint(52, 150));
        // Local x from 2 to 52 moves the band's left edge 52 pixels right, leaving a width of 348.
        QCOMPARE(state->rubberBand()->geometry().left(), start.left() + 52);
        drag(QPoint(152, 150));
        // A further drag to 152 would leave 248, under the 300 minimum. The band is expected to
        // keep its previous left edge rather than settle at the width of exactly 300.
        QCOMPARE(state->rubberBand()->geometry().left(), start.left() + 52);
        QVERIFY(state->rubberBand()->geometry().width() >= 300);
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(152, 150));
        // Only the release applies the band's geometry to the window, and the right side stays
        // put.
        QTRY_COMPARE(m_window->frameGeometry().left(), start.left() + 52);
        QCOMPARE(m_window->frameGeometry().right(), start.right());
    }

    void zeroKeepsTheEdgeWidth()
    {
        m_helper->setEdgeWidth(9);
        m_helper->setEdgeWidth(0);
        // A zero is ignored. The width is static on FramelessWidgetState, so the value is shared
        // by every attached window and by hitTest.
        QCOMPARE(FramelessWidgetState::edgeWidth(), 9);
        m_helper->setEdgeWidth(5);
    }

    void destructionReleasesTheWindow()
    {
        // The flags the window had when it was attached come back, whatever changed since.
        const Qt::WindowFlags attached = m_window->windowFlags();
        // Added after attaching, so the restore must bring back the flags at attach time, not the
        // current ones.
        m_window->setWindowFlags(attached | Qt::WindowStaysOnTopHint);
        m_helper.reset();
        QVERIFY(!m_window->testAttribute(Qt::WA_MouseTracking));
        QVERIFY(!m_window->testAttribute(Qt::WA_Hover));
        QCOMPARE(m_window->windowFlags(), attached);
    }

private:
    // A mouse move with the left button held, straight to the window: the preview band lies
    // over it, and only a real pointer grab would bring the move to the window otherwise;
    // and the X pointer is shared by every test on the display.
    void drag(const QPoint& local)
    {
        // A move has no triggering button, hence NoButton, while LeftButton in the held buttons
        // marks it as a drag.
        QMouseEvent event(QEvent::MouseMove, local, m_window->mapToGlobal(local), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(m_window.get(), &event);
    }

    void hover(const QPoint& local)
    {
        QHoverEvent event(QEvent::HoverMove, local, QPoint(-1, -1));
        QCoreApplication::sendEvent(m_window.get(), &event);
    }

    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<FramelessHelper> m_helper;
};

QTEST_MAIN(TestFramelessHelper)
#include "tst_framelesshelper.moc"
