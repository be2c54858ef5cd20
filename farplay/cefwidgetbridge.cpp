#include "cefwidgetbridge.h"

#include "cefwidget.h"

#include <QCoreApplication>

CefWidgetBridge::CefWidgetBridge(CefWidget* widget)
    : m_widget(widget)
{
}

template <class Work>
void CefWidgetBridge::toWidget(Work work)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [widget = m_widget, work] {
            if (widget)
                work(widget.data());
        },
        Qt::QueuedConnection);
}

void CefWidgetBridge::onFullscreenChange(bool fullscreen)
{
    toWidget([fullscreen](CefWidget* widget) { emit widget->gameFullscreen(fullscreen); });
}

void CefWidgetBridge::onLoadStart(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, cef_transition_type_t) {}

void CefWidgetBridge::onLoadEnd(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, int statusCode)
{
    const QString frameUrl = QString::fromStdString(frame->GetURL().ToString());
    const bool popup = browser->IsPopup();
    toWidget([frameUrl, statusCode, popup](CefWidget* widget) { widget->loadEnded(frameUrl, statusCode, popup); });
}

void CefWidgetBridge::onLoadError(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame, int, const CefString&,
                                  const CefString& failedUrl)
{
    const QString url = QString::fromStdString(failedUrl.ToString());
    toWidget([frame, url](CefWidget* widget) { widget->loadFailed(frame, url); });
}

void CefWidgetBridge::onBrowserCreated(CefRefPtr<CefBrowser> browser)
{
    // Pop-ups are top-level windows of their own: fit, show, hide, reload and focus stay
    // with the game's browser.
    if (browser->IsPopup())
        return;
    m_hasBrowser = true;
    toWidget([browser](CefWidget* widget) { widget->browserCreated(browser); });
}

bool CefWidgetBridge::onSetFocus()
{
    return !(m_loaded && m_hasBrowser);
}

void CefWidgetBridge::onGotFocus()
{
    toWidget([](CefWidget* widget) { widget->gotFocus(); });
}

void CefWidgetBridge::onExternalProtocol()
{
    toWidget([](CefWidget* widget) { widget->externalProtocol(); });
}

void CefWidgetBridge::onRefresh()
{
    toWidget([](CefWidget* widget) { widget->refresh(); });
}
