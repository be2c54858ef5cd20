#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>

// Makes a view's plain pointer moves reach its page as mouse moves with the pointer's screen
// position. Left to Qt Quick, a move with no button pressed becomes a hover event, which
// carries no screen position: Qt WebEngine then gives the page screenX/screenY 0. Holding
// the page's input item as the mouse grabber makes Qt Quick hand it every move as a mouse
// event, as it already does while a button is pressed or the pointer is locked; Qt Quick drops
// the grab at each release, so it is taken again at the next move. Qt GUI thread.
class PointerMoves : public QObject
{
public:
    // Watches the moves input (a view's window or widget) gets for its root item; dies with input.
    static void install(QObject* input, QQuickItem* root);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PointerMoves(QObject* input, QQuickItem* root);

    const QPointer<QQuickItem> m_root;
};
