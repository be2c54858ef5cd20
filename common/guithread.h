#pragma once

#include <QCoreApplication>
#include <QThread>

// Whether the caller runs on the application's GUI (main) thread.
inline bool isGuiThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

// For operations that touch widgets, pages or unguarded state: a call from another thread
// stops debug and sanitizer builds at the caller instead of racing.
#define VD_ASSERT_GUI_THREAD() Q_ASSERT_X(isGuiThread(), Q_FUNC_INFO, "called off the GUI thread")
