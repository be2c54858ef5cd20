#pragma once

#include <QString>

// Texts from Farplay to the launcher's single-instance server ("-showMainwindow",
// "-loginPageShow", "-closeLogin"). Each goes from a thread of its own: a launcher that does
// not answer holds that thread for the client's two waits, never the GUI thread or the
// engine's UI thread. Any thread.
class LauncherNotice
{
public:
    static void send(const QString& text);
    // Sends not yet finished.
    static int inFlight();
    // Waits for the sends under way; the program's end calls it so that no text is lost.
    static void finish();
};
