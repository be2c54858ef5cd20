#include "mywebengineviewrm.h"

#include <QEvent>

MyWebEngineViewRM::MyWebEngineViewRM(QWidget* parent)
    : MyWebEngineView(parent)
{
}

void MyWebEngineViewRM::hideEvent(QHideEvent* event)
{
    // Skips the web-engine view's own handling, which would mark the page hidden.
    QWidget::hideEvent(event);
}

bool MyWebEngineViewRM::eventFilter(QObject* watched, QEvent* event)
{
    // The input reaches the render widget, a child the base class watches; a script's
    // click never passes here.
    m_activation.note(event);
    return MyWebEngineView::eventFilter(watched, event);
}
