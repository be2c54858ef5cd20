#pragma once

#include "cef_browser.h"
#include "cef_client.h"

#include <functional>
#include <mutex>

// What the browsers of both back ends share: identity, the pop-up flag, the client, and
// how the client hears of the browser. Callable from any thread; the client's callbacks run
// on the engine's UI thread.
class EngineBrowser : public CefBrowser, public CefBrowserHost
{
public:
    // CefBrowser
    CefRefPtr<CefBrowserHost> GetHost() override { return this; }
    int GetIdentifier() override { return m_id; }
    bool IsSame(CefRefPtr<CefBrowser> that) override { return that && that->GetIdentifier() == m_id; }
    bool IsPopup() override { return m_popup; }

    // CefBrowserHost
    CefRefPtr<CefBrowser> GetBrowser() override { return this; }
    CefRefPtr<CefClient> GetClient() override;

    // Runs work with the client on the engine's UI thread: the client the browser has by
    // then, and nothing once it has none.
    void post(std::function<void(CefRefPtr<CefClient>)> work);
    // A message from frame's renderer side, for the client's OnProcessMessageReceived.
    void deliverProcessMessage(CefRefPtr<CefFrame> frame, CefRefPtr<CefProcessMessage> message);
    // Engine UI thread: frame navigates to url, whose scheme the engine does not handle.
    // The client's OnBeforeBrowse may cancel it; otherwise OnProtocolExecution decides whether
    // the system gets it (allowOsExecution comes in as the engine's default).
    void executeProtocol(CefRefPtr<CefClient> client, CefRefPtr<CefFrame> frame, const CefString& url,
                         bool userGesture, bool& allowOsExecution);

protected:
    EngineBrowser(int id, CefRefPtr<CefClient> client, bool popup);

    // A browser without a client calls nobody any more.
    void setClient(CefRefPtr<CefClient> client);
    // Engine UI thread: OnAfterCreated.
    void tellCreated(CefRefPtr<CefClient> client);
    // Engine UI thread: whether client's OnBeforePopup lets this browser's page open
    // targetUrl in a pop-up. windowInfo and popupClient come in as the engine's choice and
    // hold the handler's when it returns.
    bool allowsPopup(CefRefPtr<CefClient> client, const CefString& targetUrl,
                     cef_window_open_disposition_t disposition, bool userGesture, CefWindowInfo& windowInfo,
                     CefRefPtr<CefClient>& popupClient);
    // The browser is closing: the client hears DoClose and, unless that keeps the browser,
    // OnBeforeClose; then closed runs.
    void postClose(std::function<void()> closed = {});
    // Engine UI thread: the client did not handle a message of the renderer side.
    virtual void messageUnhandled() {}

private:
    const int m_id;
    const bool m_popup;
    mutable std::mutex m_clientMutex;
    CefRefPtr<CefClient> m_client;

    IMPLEMENT_REFCOUNTING(EngineBrowser);
};
