#include "pointermoves.h"

#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickView>

void PointerMoves::install(QQuickView* view)
{
    view->installEventFilter(new PointerMoves(view));
}

PointerMoves::PointerMoves(QQuickView* view)
    : QObject(view)
    , m_view(view)
{
}

bool PointerMoves::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseMove || static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton)
        return QObject::eventFilter(watched, event);
    QQuickItem* root = m_view->rootObject();
    const QPointF at = static_cast<QMouseEvent*>(event)->localPos();
    // The page's input item fills the view; nothing else of it takes the pointer.
    QQuickItem* input = root ? root->childAt(at.x(), at.y()) : nullptr;
    if (input && input->acceptHoverEvents() && input->window() && input->window()->mouseGrabberItem() != input)
        input->grabMouse();
    return QObject::eventFilter(watched, event);
}
