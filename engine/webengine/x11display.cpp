/*
 * Gets Qt's XCB connection and uses it to set a child window's input focus directly; off X11, Qt's
 * own activation request stands in.
 */
#include "x11display.h"

#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <xcb/xcb.h>

xcb_connection_t* X11Display::connection()
{
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (!native || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    return static_cast<xcb_connection_t*>(native->nativeResourceForIntegration("connection"));
}

void X11Display::focusChild(QWindow* window)
{
    xcb_connection_t* x11 = connection();
    if (!x11) {
        window->requestActivate();
        return;
    }
    // CurrentTime, so a focus change made later by someone else cannot make the server ignore this
    // request.
    xcb_set_input_focus(x11, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window->winId()), XCB_CURRENT_TIME);
    xcb_flush(x11);
}
