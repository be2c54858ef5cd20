#pragma once

#include <QString>

// Texts from Farplay to the launcher's single-instance server ("-showMainwindow",
// "-loginPageShow", "-closeLogin"), sent in the order they were made (a "-closeLogin" never
// overtakes the "-loginPageShow" it answers) by one sender thread of their own: a launcher
// that does not answer holds that thread for the client's two waits per text, never the GUI
// thread or the engine's UI thread. Any thread.
class LauncherNotice
{
public:
    static void send(const QString& text);
    // Sends not yet finished.
    static int inFlight();
    // Waits for the sends under way; the program's end calls it so that no text is lost.
    static void finish();
};
