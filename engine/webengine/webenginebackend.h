#pragma once

#include "enginebackend.h"

#include <QStringList>
#include <functional>

class QWidget;

// The program's back end: Qt WebEngine (real Chromium). Browsers are QML WebEngineViews in
// QQuickViews embedded in widgets on the Qt GUI thread (BrowserWindow); QML's load requests carry the network
// error codes and HTTP statuses, and Chromium's error page in a sub-frame tells that
// frame's load error (PageEvents). Permission requests are refused, as the framework does
// without a permission handler; the page of the origin a browser was created for (and of
// the origins its server redirects the client's loads of it to) gets pointer lock after the
// user's act, through Qt's private API where the Qt WebEngine met is the one built for
// (MouseLockHook), and never on Qt's Wayland platform. Pages' dialogs and file choosers are
// shown as the framework's defaults are (PageDialogs). What it cannot do as the framework
// does: report the loads of sub-frames that succeed, or load into a sub-frame that did not
// fail or sits in another sub-frame; let OnPreKeyEvent consume a key or OnSetFocus refuse
// the focus (the GUI thread does not wait for the engine's thread); ask OnBeforeBrowse about
// anything but addresses it does not load itself, with a user gesture that is the user's act
// in the window within 5 s rather than Chromium's per frame; call
// OnBeforeResourceLoad (the view has no request interceptor of its own); ask OnDragEnter
// at each drag (it is asked once per browser); and keep a refused pop-up from starting to
// load (the view must take the new page at once, so it waits hidden for OnBeforePopup). The
// renderer side of the application (its JavaScript functions) is emulated by a script in
// every frame whose calls come back through a synchronous prompt().
class WebEngineBackend : public EngineBackend
{
public:
    // Makes a Qt WebEngine back end the engine's; call before CefInitialize.
    static void install();
    // The Qt WebEngine version pointer lock takes for the one built for; tests name another
    // to see the fallback.
    static void expectQtWebEngine(const QString& version);

    bool initialize(const CefSettings& settings, CefRefPtr<CefCommandLine> commandLine) override;
    bool createBrowser(const CefWindowInfo& windowInfo, CefRefPtr<CefClient> client, const CefString& url,
                       const CefBrowserSettings& settings) override;
    void shutdown() override;
    void setWindowText(CefWindowHandle window, const CefString& text) override;
    void showWindow(CefWindowHandle window, bool visible) override;
    void setWindowGeometry(CefWindowHandle window, const CefRect& rect) override;

    // The Chromium switches the command line gives ("--enable-features=SharedArrayBuffer").
    static QStringList chromiumFlags(CefRefPtr<CefCommandLine> commandLine, cef_log_severity_t severity);

private:
    void applyProfile();
    // Runs work with the window's widget on the GUI thread, if there is such a window.
    static void onWidget(CefWindowHandle window, std::function<void(QWidget*)> work);

    CefSettings m_settings;
    bool m_profileApplied = false;
};
