#pragma once

#include "cef_browser.h"
#include "cef_frame.h"

#include <mutex>

class EngineBrowser;

// What the frames of both back ends share: identity, the main-frame flag, the browser,
// the address, which the page changes from another thread than the client reads it on, and
// the renderer's messages to the browser side.
class EngineFrame : public CefFrame
{
public:
    bool IsValid() override { return true; }
    bool IsMain() override { return m_main; }
    CefString GetURL() override;
    CefString GetName() override { return m_name; }
    int64_t GetIdentifier() override { return m_id; }
    CefRefPtr<CefBrowser> GetBrowser() override;
    // Only renderer-to-browser messages exist in this system.
    void SendProcessMessage(CefProcessId target, CefRefPtr<CefProcessMessage> message) override;

    void setUrl(const CefString& url);

protected:
    // The browser owns its frames; a frame that outlives it is held by a context that holds
    // the browser too.
    EngineFrame(EngineBrowser* browser, int64_t id, bool main, const CefString& name, const CefString& url);

private:
    EngineBrowser* const m_browser;
    const int64_t m_id;
    const bool m_main;
    const CefString m_name;
    mutable std::mutex m_urlMutex;
    CefString m_url;

    IMPLEMENT_REFCOUNTING(EngineFrame);
};
