/*
 * Reports pointer-locked movement on X11 from the device's XInput2 raw motion rather than from the
 * pointer's position. One filter is made on first use and installed on the application's native
 * events. It selects raw motion on the root window only while a watched view has the focus. While
 * the focused view's page holds the lock, the first pointer move passes through and fixes the
 * anchor. Later pointer moves are swallowed, and each raw move is scaled to logical pixels and
 * sent to the view as a mouse move from that anchor.
 */
#include "lockedpointermotion.h"

#include "enginelogging.h"
#include "x11display.h"

#include <QCursor>
#include <QDebug>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickView>

#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

namespace {

double fromFp3232(xcb_input_fp3232_t value)
{
    // XInput2's 32.32 fixed point: integral 2 with frac 2147483648 gives 2.5.
    return value.integral + value.frac / 4294967296.0;
}

} // namespace

LockedPointerMotion::LockedPointerMotion(xcb_connection_t* connection, quint8 xinputOpcode)
    : m_connection(connection)
    , m_opcode(xinputOpcode)
{
}

LockedPointerMotion* LockedPointerMotion::instance()
{
    // Lives as long as the program: Qt's connection outlives every view.
    static LockedPointerMotion* const motion = []() -> LockedPointerMotion* {
        xcb_connection_t* connection = X11Display::connection();
        if (!connection)
            return nullptr;  // not X11: Qt's Wayland platform grants no lock at all
        const xcb_query_extension_reply_t* xinput = xcb_get_extension_data(connection, &xcb_input_id);
        if (!xinput || !xinput->present) {
            qCWarning(lcEngine) << "[engine] pointer-locked movement as Qt WebEngine measures it - the X server has no XInput2";
            return nullptr;
        }
        auto* filter = new LockedPointerMotion(connection, xinput->major_opcode);
        qApp->installNativeEventFilter(filter);
        // From here on the selection follows the focus.
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, [filter](QWindow* focus) { filter->focusChanged(focus); });
        return filter;
    }();
    return motion;
}

void LockedPointerMotion::watch(QQuickView* view)
{
    LockedPointerMotion* motion = instance();
    if (!motion)
        return;
    // Views that are gone leave null pointers, and these are pruned before each append.
    motion->m_views.removeAll(nullptr);
    motion->m_views.append(view);
    // Applies the selection at once, because the new view may already have the focus and no focus
    // change would follow.
    motion->focusChanged(QGuiApplication::focusWindow());
}

void LockedPointerMotion::focusChanged(QWindow* focus)
{
    // The device's motion is only wanted while one of the views has the keys: a lock needs it.
    selectRawMotion(watchedView(focus) != nullptr);
}

void LockedPointerMotion::selectRawMotion(bool on)
{
    // The server is asked only when the wanted state changes.
    if (on == m_selected)
        return;
    m_selected = on;
    struct
    {
        xcb_input_event_mask_t head;
        uint32_t mask;
    } select{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, on ? uint32_t(XCB_INPUT_XI_EVENT_MASK_RAW_MOTION) : 0u};
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    xcb_input_xi_select_events(m_connection, root, 1, &select.head);
    xcb_flush(m_connection);
    // Motion gathered under the old selection no longer matches the pointer, so the anchor has to
    // be found again.
    m_anchored = false;
    m_pending = QPointF();
}

QQuickView* LockedPointerMotion::lockingView() const
{
    // Qt WebEngine hides the pointer while its page holds the lock, and only then.
    const QCursor* cursor = QGuiApplication::overrideCursor();
    if (!cursor || cursor->shape() != Qt::BlankCursor)
        return nullptr;
    return watchedView(QGuiApplication::focusWindow());
}

QQuickView* LockedPointerMotion::watchedView(QWindow* window) const
{
    for (const QPointer<QQuickView>& view : m_views) {
        if (view && view == window)
            return view;
    }
    return nullptr;
}

bool LockedPointerMotion::nativeEventFilter(const QByteArray& eventType, void* message, long*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit marks events sent by another client; clearing it treats those events alike.
    const uint8_t type = event->response_type & ~0x80;
    // Returning true from here on consumes the event, so Qt never sees it.
    if (type == XCB_MOTION_NOTIFY) {
        const auto* motion = static_cast<const xcb_motion_notify_event_t*>(message);
        return pointerMotion(QPointF(motion->root_x, motion->root_y));
    }
    if (type != XCB_GE_GENERIC || static_cast<const xcb_ge_generic_event_t*>(message)->extension != m_opcode)
        return false;
    switch (static_cast<const xcb_ge_generic_event_t*>(message)->event_type) {
    case XCB_INPUT_RAW_MOTION: return rawMotion(message);
    case XCB_INPUT_MOTION: {
        const auto* motion = static_cast<const xcb_input_motion_event_t*>(message);
        // XInput2 root coordinates are 16.16 fixed point, so 65536 is one pixel.
        return pointerMotion(QPointF(motion->root_x / 65536.0, motion->root_y / 65536.0));
    }
    default: return false;
    }
}

bool LockedPointerMotion::isRelative(quint16 device)
{
    // The answer is cached for each source device, so each device is queried only once.
    const auto known = m_relativeDevices.constFind(device);
    if (known != m_relativeDevices.constEnd())
        return *known;
    // A tablet's or a touch screen's raw values are places, not moves: Qt's way serves them.
    bool relative = true;
    xcb_input_xi_query_device_reply_t* reply =
        xcb_input_xi_query_device_reply(m_connection, xcb_input_xi_query_device(m_connection, device), nullptr);
    for (auto info = reply ? xcb_input_xi_query_device_infos_iterator(reply) : xcb_input_xi_device_info_iterator_t{};
         reply && info.rem; xcb_input_xi_device_info_next(&info)) {
        for (auto type = xcb_input_xi_device_info_classes_iterator(info.data); type.rem; xcb_input_device_class_next(&type)) {
            const auto* valuator = reinterpret_cast<const xcb_input_valuator_class_t*>(type.data);
            // An absolute valuator 0 or 1 (x or y) makes the device absolute. A device with no
            // reply counts as relative.
            if (type.data->type == XCB_INPUT_DEVICE_CLASS_TYPE_VALUATOR && valuator->number < 2
                && valuator->mode == XCB_INPUT_VALUATOR_MODE_ABSOLUTE)
                relative = false;
        }
    }
    free(reply);
    m_relativeDevices.insert(device, relative);
    return relative;
}

bool LockedPointerMotion::rawMotion(const void* event)
{
    const auto* raw = static_cast<const xcb_input_raw_button_press_event_t*>(event);
    if (raw->valuators_len == 0 || !isRelative(raw->sourceid))
        return false;
    // Valuators 0 and 1 are x and y; the values are the moves after acceleration, as the
    // pointer makes them.
    const uint32_t mask = *xcb_input_raw_button_press_valuator_mask(raw);
    const xcb_input_fp3232_t* values = xcb_input_raw_button_press_axisvalues(raw);
    // Values are packed for set mask bits only. With mask 2 alone, y is values[0]; with mask 3, y
    // is values[1].
    const QPointF delta((mask & 1) ? fromFp3232(values[0]) : 0.0, (mask & 2) ? fromFp3232(values[(mask & 1) ? 1 : 0]) : 0.0);
    QQuickView* view = lockingView();
    // Until the anchor is known, the motion is kept so that pointerMotion can subtract it from the
    // position it sees. Qt still gets the event.
    if (!view || !m_anchored) {
        m_pending += delta;
        return false;
    }
    // Physical pixels become logical ones with the fraction carried over. At ratio 2, three device
    // moves of 1 along x give steps 1, 0 and 1.
    m_remainder += delta / view->devicePixelRatio();
    const QPoint step(qRound(m_remainder.x()), qRound(m_remainder.y()));
    m_remainder -= step;
    // A step of zero sends nothing, but the event is still consumed.
    if (!step.isNull())
        moveBy(view, step, raw->time);
    return true;
}

bool LockedPointerMotion::pointerMotion(QPointF root)
{
    QQuickView* view = lockingView();
    if (!view) {
        // With no lock, the state is cleared so that the next lock anchors afresh.
        m_anchored = false;
        m_pending = QPointF();
        return false;
    }
    if (!m_anchored) {
        // Qt WebEngine measures the lock's first move from the lock's position: it goes through,
        // and tells that position.
        const qreal ratio = view->devicePixelRatio();
        // For example, root 500 with 20 pending at ratio 2 gives an anchor of 240.
        m_anchor = ((root - m_pending) / ratio).toPoint();
        m_anchored = true;
        m_pending = QPointF();
        // The carried fraction belonged to the old anchor.
        m_remainder = QPointF();
        return false;
    }
    // The pointer's own moves and its warps back to the lock's position: the device's motion
    // has told the page already.
    return true;
}

void LockedPointerMotion::moveBy(QQuickView* view, QPoint delta, quint32 time)
{
    // Each event sits at the anchor plus this step alone. Qt WebEngine takes position minus lock
    // position, so the page gets exactly the step.
    const QPointF global = m_anchor + delta;
    const QPointF local = global - view->mapToGlobal(QPoint(0, 0));
    QMouseEvent move(QEvent::MouseMove, local, local, global, Qt::NoButton, QGuiApplication::mouseButtons(),
                     QGuiApplication::keyboardModifiers());
    move.setTimestamp(time);
    // Sent synchronously to the view, as Qt's own mouse moves reach it.
    QCoreApplication::sendEvent(view, &move);
}
