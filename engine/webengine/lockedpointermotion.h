#pragma once

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QPointer>

class QQuickView;
class QWindow;
struct xcb_connection_t;

// Exact pointer-locked movement on X11 (XWayland too). Qt WebEngine computes a locked page's
// movementX/Y as the pointer's position minus the position the lock began at, and warps the
// pointer back after each move: a move that lands before the warp is counted twice or not at
// all, and the warp itself comes back as a move of 0. While a page of a watched view holds the
// lock, the pointer's own moves are dropped and each move of the device (XInput2 raw motion,
// which no warp produces) reaches the page once, as the same displacement from the lock's
// position. The first move after the lock goes through as it is: Qt WebEngine measures it
// against the lock's position, which it then tells. Where the X server has no XInput2, Qt's
// own way stays, with a log line. Qt GUI thread.
class LockedPointerMotion : public QAbstractNativeEventFilter
{
public:
    // Watches view (until it is destroyed) on Qt's X11 platform; elsewhere does nothing.
    static void watch(QQuickView* view);

    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

private:
    LockedPointerMotion(xcb_connection_t* connection, quint8 xinputOpcode);
    static LockedPointerMotion* instance();
    void focusChanged(QWindow* focus);
    void selectRawMotion(bool on);
    // The view whose page holds the pointer lock now, if one does.
    QQuickView* lockingView() const;
    // window, if it is one of the watched views.
    QQuickView* watchedView(QWindow* window) const;
    bool isRelative(quint16 device);
    bool rawMotion(const void* event);
    bool pointerMotion(QPointF root);
    void moveBy(QQuickView* view, QPoint delta, quint32 time);

    xcb_connection_t* const m_connection;
    const quint8 m_opcode;
    QList<QPointer<QQuickView>> m_views;
    QHash<quint16, bool> m_relativeDevices;
    bool m_selected = false;
    bool m_anchored = false;  // the lock's position is known
    QPoint m_anchor;
    QPointF m_pending;  // device motion since the pointer's last move, not yet seen by Qt
    QPointF m_remainder;  // the part of a pixel not yet given to the page
};
