/*
 * Notes the time of the user's last key press, click or touch and tells whether it lies within
 * kWindowMs; take spends that act once.
 */
#include "useractivation.h"

#include <QKeyEvent>

bool UserActivation::note(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return false;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:  // Qt's name for a second press in quick succession
    case QEvent::TouchBegin:
        break;
    default:
        return false;
    }
    m_lastAct.start();
    return true;
}

bool UserActivation::isActive() const
{
    // Validity is checked first: a cleared or never-started timer counts as no act.
    return m_lastAct.isValid() && !m_lastAct.hasExpired(kWindowMs);
}

bool UserActivation::take()
{
    const bool active = isActive();
    clear();
    return active;
}
