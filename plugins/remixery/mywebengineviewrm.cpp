#include "mywebengineviewrm.h"

#include <QEvent>

MyWebEngineViewRM::MyWebEngineViewRM(QWidget* parent)
    : MyWebEngineView(parent)
{
}

bool MyWebEngineViewRM::takeUserActivation()
{
    const bool active = m_lastInput.isValid() && !m_lastInput.hasExpired(kUserActivationMs);
    m_lastInput.invalidate();
    return active;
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
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::TouchBegin:
        m_lastInput.start();
        break;
    default:
        break;
    }
    return MyWebEngineView::eventFilter(watched, event);
}
