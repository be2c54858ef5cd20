/*
 * Implements the frame both back ends share: an address guarded by a lock, which one thread sets
 * while the client reads it on another, and a path that forwards renderer messages to the owning
 * browser.
 */
#include "engineframe.h"

#include "enginebrowser.h"

EngineFrame::EngineFrame(EngineBrowser* browser, int64_t id, bool main, const CefString& name, const CefString& url)
    : m_browser(browser)
    , m_id(id)
    , m_main(main)
    , m_name(name)
    , m_url(url)
{
}

CefString EngineFrame::GetURL()
{
    std::lock_guard<std::mutex> lock(m_urlMutex);
    return m_url;
}

void EngineFrame::setUrl(const CefString& url)
{
    std::lock_guard<std::mutex> lock(m_urlMutex);
    m_url = url;
}

CefRefPtr<CefBrowser> EngineFrame::GetBrowser()
{
    return m_browser;
}

void EngineFrame::SendProcessMessage(CefProcessId target, CefRefPtr<CefProcessMessage> message)
{
    // Only browser-bound messages are forwarded; a message for any other process is dropped.
    if (target == PID_BROWSER)
        m_browser->deliverProcessMessage(this, message);
}
