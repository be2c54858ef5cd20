#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QQuickItem;

// Pointer lock for a QML WebEngineView, whose private client in Qt WebEngine 5.15 refuses
// every mouse-lock request of its page. The view keeps its client; only the client's answer
// to that request is replaced, for the views given here only, through Qt WebEngine's private
// API (WebContentsAdapter::grantMouseLockPermission). That happens only where the Qt
// WebEngine met at run time is the one this was built for, with the handler to replace
// where it was: otherwise the view goes on refusing, and one log line says why. Qt GUI
// thread only.
class MouseLockHook
{
public:
    // Whether the page's origin gets pointer lock.
    using Decision = std::function<bool(const QUrl& origin)>;

    // Whether view's mouse-lock requests now go to decide.
    static bool install(QQuickItem* view, Decision decide);
    // The Qt WebEngine version taken for the one built for; tests name another.
    static void expectQtWebEngine(const QString& version);
};
