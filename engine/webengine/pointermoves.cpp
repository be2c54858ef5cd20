/*
 * Filters the input object's buttonless mouse moves and makes the root's child under the pointer
 * the mouse grabber, so those moves reach it as mouse events.
 */
#include "pointermoves.h"

#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>

void PointerMoves::install(QObject* input, QQuickItem* root)
{
    input->installEventFilter(new PointerMoves(input, root));
}

PointerMoves::PointerMoves(QObject* input, QQuickItem* root)
    : QObject(input)
    , m_root(root)
{
}

bool PointerMoves::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseMove || static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton)
        return QObject::eventFilter(watched, event);
    const QPointF at = static_cast<QMouseEvent*>(event)->localPos();
    // The page's input item fills the view; nothing else of it takes the pointer.
    QQuickItem* input = m_root ? m_root->childAt(at.x(), at.y()) : nullptr;
    // Only a hover-accepting item is grabbed, and only when it is not already the grabber, so
    // repeated moves do not grab again.
    if (input && input->acceptHoverEvents() && input->window() && input->window()->mouseGrabberItem() != input)
        input->grabMouse();
    return QObject::eventFilter(watched, event);
}
