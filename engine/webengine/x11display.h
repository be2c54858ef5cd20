#pragma once

class QWindow;
struct xcb_connection_t;

// Qt's own connection to the X server, where Qt's API stops. Qt GUI thread.
class X11Display
{
public:
    // Qt's connection on its X11 platform (XWayland too); nullptr elsewhere.
    static xcb_connection_t* connection();
    // Gives window, a child window inside an active window of the program, the keys. Qt asks
    // with the time of the last event it saw, which the X server ignores when the window
    // manager (or another client) set the focus later than that; elsewhere Qt's way.
    static void focusChild(QWindow* window);
};
