/*
 * Acts as a frame of a WebEngineBrowser. GetURL and setUrl share a mutex, so a read never sees a
 * half-written address. Loads and scripts reach the browser's window through onWindow. Messages
 * meant for the browser process become OnProcessMessageReceived calls posted to the client.
 */
#include "webengineframe.h"

#include "browserwindow.h"
#include "enginelogging.h"
#include "webenginebrowser.h"

#include <QDebug>

WebEngineFrame::WebEngineFrame(WebEngineBrowser* browser, bool main, const CefString& url)
    : m_browser(browser)
    , m_main(main)
    , m_url(url)
{
}

CefString WebEngineFrame::GetURL()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_url;
}

void WebEngineFrame::setUrl(const CefString& url)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_url = url;
}

void WebEngineFrame::LoadURL(const CefString& url)
{
    if (!m_main) {
        qCWarning(lcEngine) << "[engine] a sub-frame cannot be loaded with Qt WebEngine:" << QString::fromStdString(url.ToString());
        return;
    }
    const QUrl target(QString::fromStdString(url.ToString()));
    m_browser->onWindow([target](BrowserWindow* window) { window->load(target); });
}

void WebEngineFrame::ExecuteJavaScript(const CefString& code, const CefString&, int)
{
    const QString script = QString::fromStdString(code.ToString());
    m_browser->onWindow([script](BrowserWindow* window) { window->runJavaScript(script); });
}

void WebEngineFrame::SendProcessMessage(CefProcessId target, CefRefPtr<CefProcessMessage> message)
{
    // Only messages for the browser process are delivered; any other target is dropped without a
    // log.
    if (target != PID_BROWSER)
        return;
    // Strong references keep the browser and the frame alive until the posted work runs.
    CefRefPtr<CefBrowser> browser = m_browser;
    CefRefPtr<CefFrame> frame = this;
    m_browser->post([browser, frame, message](CefRefPtr<CefClient> client) {
        // Delivered as coming from the renderer, the side a frame's messages come from in CEF.
        client->OnProcessMessageReceived(browser, frame, PID_RENDERER, message);
    });
}

CefRefPtr<CefBrowser> WebEngineFrame::GetBrowser()
{
    return m_browser;
}
