#pragma once

#include "cefwidgethandler.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <atomic>

// The engine side of a CefWidget: hears the browser's events on the engine's UI thread,
// turns their values into Qt's there, and hands each on as a signal, which reaches the
// widget queued on the GUI thread. Only onSetFocus answers on the engine thread, at once,
// from what the widget last told it.
class CefWidgetBridge : public QObject, public CefWidgetHandler
{
    Q_OBJECT

public:
    CefWidgetBridge();

    // Whether the game's page has loaded (the focus is refused until then); the widget sets
    // it on the GUI thread.
    void setLoaded(bool loaded) { m_loaded = loaded; }
    bool isLoaded() const { return m_loaded; }

    void onFullscreenChange(bool fullscreen) override;
    void onLoadStart(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                     cef_transition_type_t transitionType) override;
    void onLoadEnd(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, int statusCode) override;
    void onLoadError(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, int errorCode,
                     const CefString& errorText, const CefString& failedUrl) override;
    void onBrowserCreated(CefRefPtr<CefBrowser> browser) override;
    bool onSetFocus() override;
    void onGotFocus() override;
    void onExternalProtocol() override;
    void onRefresh() override;
    void onRenderProcessTerminated(CefRefPtr<CefBrowser> browser) override;

signals:
    void fullscreenChanged(bool fullscreen);
    // popup: the load was a pop-up's, a window of its own.
    void loadEnded(const QString& frameUrl, int statusCode, bool popup);
    void loadFailed(CefRefPtr<CefFrame> frame, const QString& failedUrl);
    // The game's browser; pop-ups are not told.
    void browserCreated(CefRefPtr<CefBrowser> browser);
    void gotFocus();
    void externalProtocol();
    void refreshRequested();
    // The game page's renderer process has gone.
    void pageGone();

private:
    std::atomic_bool m_loaded{false};
    std::atomic_bool m_hasBrowser{false};
};

Q_DECLARE_METATYPE(CefRefPtr<CefBrowser>)
Q_DECLARE_METATYPE(CefRefPtr<CefFrame>)
