/*
 * Moves and resizes a frameless window from its mouse and hover events, dispatched by handleEvent.
 * A left press hit-tests the frame and chooses resizing at the edges over moving from the title
 * zone. Mouse moves then hand the drag to the window system, move the window directly, or move a
 * rubber-band preview. Release applies any preview and clears the drag state. Edge width and title
 * height are shared by every instance in the process, while the boolean options come from the
 * settings each instance points at.
 */
#include "framelesswidgetstate.h"

#include <QHoverEvent>
#include <QMouseEvent>
#include <QRubberBand>
#include <QWindow>

namespace {
// Read by hitTest. The setters ignore zero and negative values, so both stay positive.
int g_edgeWidth = 5;
int g_titleBarHeight = 30;
}

int FramelessWidgetState::edgeWidth()
{
    return g_edgeWidth;
}

int FramelessWidgetState::titleBarHeight()
{
    return g_titleBarHeight;
}

void FramelessWidgetState::setEdgeWidth(int width)
{
    if (width > 0)
        g_edgeWidth = width;
}

void FramelessWidgetState::setTitleBarHeight(int height)
{
    if (height > 0)
        g_titleBarHeight = height;
}

CursorZone FramelessWidgetState::hitTest(const QRect& frame, const QPoint& p)
{
    const int x = frame.x();
    const int y = frame.y();
    const int w = frame.width();
    const int h = frame.height();
    const int b = g_edgeWidth;
    CursorZone zone;
    // The title zone spans the full width and includes the top border strip, and all bounds are
    // inclusive. In frame (100,100,800,600) with edge 5 and title 30, y from 100 to 130 is title,
    // and point (897,698) is on the right and bottom edges at once, a corner.
    zone.onTitle = y <= p.y() && p.y() <= y + g_titleBarHeight;
    if (x <= p.x() && p.x() <= x + b)
        zone.edges |= Qt::LeftEdge;
    if (x + w - b <= p.x() && p.x() <= x + w)
        zone.edges |= Qt::RightEdge;
    if (y <= p.y() && p.y() <= y + b)
        zone.edges |= Qt::TopEdge;
    if (y + h - b <= p.y() && p.y() <= y + h)
        zone.edges |= Qt::BottomEdge;
    zone.onEdges = zone.edges != Qt::Edges();
    return zone;
}

FramelessWidgetState::FramelessWidgetState(FramelessHelperData* settings, QWidget* widget)
    : m_settings(settings)
    , m_widget(widget)
    , m_savedFlags(widget->windowFlags())
{
    // Mouse tracking and hover let the cursor change over edges with no button pressed.
    // releaseWidget turns both off and restores the flags saved above.
    widget->setAttribute(Qt::WA_MouseTracking);
    widget->setAttribute(Qt::WA_Hover);
    updateRubberBand();
}

FramelessWidgetState::~FramelessWidgetState() = default;

void FramelessWidgetState::releaseWidget()
{
    m_widget->setAttribute(Qt::WA_MouseTracking, false);
    m_widget->setWindowFlags(m_savedFlags);
    m_widget->setAttribute(Qt::WA_Hover, false);
    m_rubberBand.reset();
}

void FramelessWidgetState::updateRubberBand()
{
    // The band is made on first need and dropped when previews are switched off, so every user
    // checks it for null.
    if (m_settings->resizePreview && !m_rubberBand) {
        m_rubberBand = std::make_unique<QRubberBand>(QRubberBand::Rectangle);
    } else if (!m_settings->resizePreview) {
        m_rubberBand.reset();
    }
}

QRect FramelessWidgetState::clientRect(const QRect& frame) const
{
    const QRect outer = m_widget->frameGeometry();
    const QRect inner = m_widget->geometry();
    // Takes the window-system margins (frameGeometry minus geometry) off a frame rectangle, since
    // setGeometry places the inner area. With margins 8, 30, 8, 8, frame (100,100,800,600) becomes
    // (108,130,784,562).
    return frame.marginsRemoved(QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                                         outer.right() - inner.right(), outer.bottom() - inner.bottom()));
}

bool FramelessWidgetState::maximizedOrFullScreen() const
{
    return m_widget->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
}

void FramelessWidgetState::handleEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A press starts a drag only when moving or resizing is enabled. Moves are always
        // forwarded, and move does nothing without an active drag.
        if (mouse->button() == Qt::LeftButton && (m_settings->moveEnabled || m_settings->resizeEnabled))
            press(mouse->globalPos());
        break;
    }
    case QEvent::MouseMove:
        move(static_cast<QMouseEvent*>(event)->globalPos());
        break;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            release(mouse->globalPos());
        break;
    }
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && m_settings->maximizeOnDoubleClick)
            doubleClick(mouse->globalPos());
        break;
    }
    case QEvent::HoverMove:
        if (m_settings->resizeEnabled)
            updateCursor(m_widget->mapToGlobal(static_cast<QHoverEvent*>(event)->pos()));
        break;
    default:
        break;
    }
}

void FramelessWidgetState::press(const QPoint& global)
{
    // A press always starts afresh: after a system move the release may never have arrived.
    m_pressZone = hitTest(m_widget->frameGeometry(), global);
    // Resizing wins where the top edge overlaps the title zone. A maximised or full-screen window
    // is never resized, though its title can still start a move.
    m_resizing = !maximizedOrFullScreen() && m_pressZone.onEdges && m_settings->resizeEnabled;
    m_moving = !m_resizing && m_pressZone.onTitle && m_settings->moveEnabled;
    m_systemMove = false;
    m_systemResize = false;
    m_dragOffset = global - m_widget->frameGeometry().topLeft();
    if (!m_resizing)
        return;
    // With a preview, the band follows the drag and the window changes only at release. Without
    // one, the window system is asked to resize, and if it refuses, move resizes the window
    // itself.
    if (m_settings->resizePreview && m_rubberBand) {
        m_rubberBand->setGeometry(m_widget->frameGeometry());
        m_rubberBand->show();
    } else if (QWindow* window = m_widget->windowHandle()) {
        m_systemResize = window->startSystemResize(m_pressZone.edges);
    }
}

void FramelessWidgetState::move(const QPoint& global)
{
    if (m_moving) {
        QWindow* window = m_widget->windowHandle();
        // A system move is requested once per drag, on the first move. If it is refused, the
        // offset applies: a press at (450,115) on a frame at (400,100) gives (50,15), so a mouse
        // at (600,300) puts the frame at (550,285).
        if (!m_systemMove)
            m_systemMove = window && window->startSystemMove();
        // Without a window manager the window follows the mouse itself.
        if (!m_systemMove)
            m_widget->move(global - m_dragOffset);
        return;
    }
    if (!m_resizing)
        return;
    const QRect frame = resizedFrame(global);
    if (!frame.isValid())
        return;
    if (m_settings->resizePreview && m_rubberBand)
        m_rubberBand->setGeometry(frame);
    else if (!m_systemResize)
        m_widget->setGeometry(clientRect(frame));
}

QRect FramelessWidgetState::resizedFrame(const QPoint& p) const
{
    // Each step starts from the band's rectangle during a preview, otherwise from the window
    // frame. Only the dragged edges take the mouse coordinates.
    const QRect start = m_settings->resizePreview && m_rubberBand ? m_rubberBand->geometry() : m_widget->frameGeometry();
    int left = start.left();
    int top = start.top();
    int right = start.right();
    int bottom = start.bottom();
    const Qt::Edges edges = m_pressZone.edges;
    if (edges & Qt::TopEdge)
        top = p.y();
    if (edges & Qt::BottomEdge)
        bottom = p.y();
    if (edges & Qt::LeftEdge)
        left = p.x();
    if (edges & Qt::RightEdge)
        right = p.x();
    QRect frame(QPoint(left, top), QPoint(right, bottom));
    // Dragging an edge past the opposite one inverts the rectangle, and the empty result makes
    // move skip the step.
    if (!frame.isValid())
        return QRect();
    // Below the minimum size, the dragged edge stays at its last allowed place.
    if (frame.width() < m_widget->minimumWidth()) {
        // An unchanged left means the right edge is dragged. Frame 100..795 is 696 wide; a drag to
        // x 700 gives 601, under a 696 minimum, so right returns to 795.
        if (left == start.left())
            frame.setRight(start.right());
        else
            frame.setLeft(start.left());
    }
    if (frame.height() < m_widget->minimumHeight()) {
        if (top == start.top())
            frame.setBottom(start.bottom());
        else
            frame.setTop(start.top());
    }
    return frame;
}

void FramelessWidgetState::release(const QPoint& global)
{
    m_moving = false;
    m_resizing = false;
    m_systemMove = false;
    m_systemResize = false;
    updateCursor(global);
    m_pressZone = CursorZone();
    // A visible band marks a preview drag: it is hidden and the window takes its rectangle only
    // now.
    if (m_rubberBand && m_rubberBand->isVisible()) {
        m_rubberBand->hide();
        m_widget->setGeometry(clientRect(m_rubberBand->geometry()));
    }
}

void FramelessWidgetState::doubleClick(const QPoint& global)
{
    m_pressZone = hitTest(m_widget->frameGeometry(), global);
    // Only the title zone toggles maximised. Full screen is dropped at the same time, and any
    // resize cursor is cleared.
    if (!m_pressZone.onTitle)
        return;
    m_widget->setWindowState((m_widget->windowState() ^ Qt::WindowMaximized) & ~Qt::WindowFullScreen);
    m_widget->unsetCursor();
}

void FramelessWidgetState::updateCursor(const QPoint& global)
{
    // The cursor is reset only if this state set it, so cursors set by others stay.
    if (maximizedOrFullScreen()) {
        if (m_cursorChanged) {
            m_widget->unsetCursor();
            m_cursorChanged = false;
        }
        return;
    }
    m_hoverZone = hitTest(m_widget->frameGeometry(), global);
    const Qt::Edges edges = m_hoverZone.edges;
    const bool top = edges & Qt::TopEdge;
    const bool bottom = edges & Qt::BottomEdge;
    const bool left = edges & Qt::LeftEdge;
    const bool right = edges & Qt::RightEdge;
    if ((top && left) || (bottom && right))
        m_widget->setCursor(Qt::SizeFDiagCursor);
    else if ((top && right) || (bottom && left))
        m_widget->setCursor(Qt::SizeBDiagCursor);
    else if (left || right)
        m_widget->setCursor(Qt::SizeHorCursor);
    else if (top || bottom)
        m_widget->setCursor(Qt::SizeVerCursor);
    if (m_hoverZone.onEdges) {
        m_cursorChanged = true;
    } else if (m_cursorChanged) {
        m_widget->unsetCursor();
        m_cursorChanged = false;
    }
}
