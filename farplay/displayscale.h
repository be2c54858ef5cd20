#pragma once

#include <QByteArray>
#include <QString>

// How Farplay scales its windows on X11. Qt 5.15 takes the scale from the desktop's Xft.dpi,
// and without one from the screen's physical size: 1.04 on a 100 dpi screen, so every frame
// of the game is resampled and each pixel the player moves becomes 0.96 of one in the page.
// Without Xft.dpi (or a scale the user set) Farplay rounds the scale down to whole pixels,
// as other X11 programs do; a desktop's own choice passes through. GUI thread.
class DisplayScale
{
public:
    // Before QApplication, once the Qt platform is chosen.
    static void choose();
    // Once logging runs: one line when the scale was rounded.
    static void log();

    // Whether the scale is rounded down on an X11 display whose root window holds resources
    // (its RESOURCE_MANAGER property), given the user's own Qt scaling settings.
    static bool roundsDown(const QByteArray& resources, bool userChoseScale);

private:
    static QString s_note;
};
