#pragma once

#include <QString>

// The launcher's own message box, for what the user must hear at start-up when no plug-in
// window can tell it. It does not wait for the user: start-up and the single-instance
// channel go on, and the box deletes itself when closed. GUI thread.
class NoticeBox
{
public:
    // Shows text in a warning box; whether it is on screen now (never without a
    // QApplication).
    static bool show(const QString& text);
};
