/*
 * Relays the engine's events to CefWidget as Qt signals, turning CefStrings into QStrings on the
 * engine thread. Pop-up browsers are left out of the creation and renderer-end reports. Two atomic
 * flags let onSetFocus answer the engine at once.
 */
#include "cefwidgetbridge.h"

CefWidgetBridge::CefWidgetBridge()
{
    // Registered so that CefRefPtr arguments can travel through queued connections.
    qRegisterMetaType<CefRefPtr<CefBrowser>>();
    qRegisterMetaType<CefRefPtr<CefFrame>>();
}

void CefWidgetBridge::onFullscreenChange(bool fullscreen)
{
    emit fullscreenChanged(fullscreen);
}

// Load starts are not passed on.
void CefWidgetBridge::onLoadStart(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, cef_transition_type_t) {}

void CefWidgetBridge::onLoadEnd(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, int statusCode)
{
    emit loadEnded(QString::fromStdString(frame->GetURL().ToString()), statusCode, browser->IsPopup());
}

void CefWidgetBridge::onLoadError(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame, int, const CefString&,
                                  const CefString& failedUrl)
{
    emit loadFailed(frame, QString::fromStdString(failedUrl.ToString()));
}

void CefWidgetBridge::onBrowserCreated(CefRefPtr<CefBrowser> browser)
{
    // Pop-ups are top-level windows of their own: fit, show, hide, reload and focus stay
    // with the game's browser.
    if (browser->IsPopup())
        return;
    m_hasBrowser = true;
    emit browserCreated(browser);
}

bool CefWidgetBridge::onSetFocus()
{
    // The focus is refused unless a game browser exists and its page has loaded; a loaded flag
    // with no browser yet still refuses.
    return !(m_loaded && m_hasBrowser);
}

void CefWidgetBridge::onGotFocus()
{
    emit gotFocus();
}

void CefWidgetBridge::onExternalProtocol()
{
    emit externalProtocol();
}

void CefWidgetBridge::onRefresh()
{
    emit refreshRequested();
}

void CefWidgetBridge::onRenderProcessTerminated(CefRefPtr<CefBrowser> browser)
{
    if (!browser->IsPopup())
        emit pageGone();
}
