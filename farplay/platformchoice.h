#pragma once

#include <QString>

// Which Qt platform Farplay runs on. On a Wayland session Qt 5.15 picks its Wayland platform,
// where a window can neither hold the pointer in place (pointer lock) nor raise itself (a
// second start of the same game): there Farplay runs through XWayland when the session has
// it, unless the user chose a platform. GUI thread, before and after QApplication.
class PlatformChoice
{
public:
    // Before QApplication: chooses the platform, from the environment.
    static void choose();
    // Once logging runs: one line naming the platform Qt runs on and why.
    static void log();

private:
    static QString s_reason;
};
