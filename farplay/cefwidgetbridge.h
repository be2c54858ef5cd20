#pragma once

#include "cefwidgethandler.h"

#include <QPointer>
#include <atomic>

class CefWidget;

// The engine side of a CefWidget: hears the browser's events on the engine's UI thread,
// turns their values into Qt's there, and hands each to the widget on the GUI thread. Only
// onSetFocus answers on the engine thread, at once, from what the widget last told it.
class CefWidgetBridge : public CefWidgetHandler
{
public:
    explicit CefWidgetBridge(CefWidget* widget);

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

private:
    // Runs work with the widget on the GUI thread, unless the widget has gone by then.
    template <class Work>
    void toWidget(Work work);

    const QPointer<CefWidget> m_widget;
    std::atomic_bool m_loaded{false};
    std::atomic_bool m_hasBrowser{false};
};
