/*
 * Adapts a browser to its client's handlers. Events go through post, which moves to the runtime's
 * UI thread and runs the work only if a client is still set at that moment. The client can be
 * swapped under its own mutex. When no life-span handler is given, popups are allowed and closing
 * goes ahead.
 */
#include "enginebrowser.h"

#include "engineruntime.h"

EngineBrowser::EngineBrowser(int id, CefRefPtr<CefClient> client, bool popup)
    : m_id(id)
    , m_popup(popup)
    , m_client(client)
{
}

CefRefPtr<CefClient> EngineBrowser::GetClient()
{
    std::lock_guard<std::mutex> lock(m_clientMutex);
    return m_client;
}

void EngineBrowser::setClient(CefRefPtr<CefClient> client)
{
    std::lock_guard<std::mutex> lock(m_clientMutex);
    m_client = client;
}

void EngineBrowser::post(std::function<void(CefRefPtr<CefClient>)> work)
{
    // The reference captured here keeps the browser alive until the posted work has run.
    CefRefPtr<EngineBrowser> self = this;
    EngineRuntime::instance().postToUi([self, work] {
        // If setClient(nullptr) cleared the client before the work runs, the event is dropped
        // without notice.
        if (CefRefPtr<CefClient> client = self->GetClient())
            work(client);
    });
}

void EngineBrowser::deliverProcessMessage(CefRefPtr<CefFrame> frame, CefRefPtr<CefProcessMessage> message)
{
    CefRefPtr<EngineBrowser> self = this;
    post([self, frame, message](CefRefPtr<CefClient> client) {
        // The client receives the message as coming from the renderer; a message it leaves
        // unhandled is reported through messageUnhandled.
        if (!client->OnProcessMessageReceived(self.get(), frame, PID_RENDERER, message))
            self->messageUnhandled();
    });
}

void EngineBrowser::tellCreated(CefRefPtr<CefClient> client)
{
    if (CefRefPtr<CefLifeSpanHandler> handler = client->GetLifeSpanHandler())
        handler->OnAfterCreated(this);
}

bool EngineBrowser::allowsPopup(CefRefPtr<CefClient> client, const CefString& targetUrl,
                                cef_window_open_disposition_t disposition, bool userGesture, CefWindowInfo& windowInfo,
                                CefRefPtr<CefClient>& popupClient)
{
    CefRefPtr<CefLifeSpanHandler> handler = client->GetLifeSpanHandler();
    CefBrowserSettings settings;
    CefRefPtr<CefDictionaryValue> extraInfo;
    bool noJavascriptAccess = false;
    // With no life-span handler the popup is allowed; otherwise a true from OnBeforePopup cancels
    // it. Any settings, extra info or script flag it changes are discarded.
    return !handler
        || !handler->OnBeforePopup(this, GetMainFrame(), targetUrl, CefString(), disposition, userGesture,
                                   CefPopupFeatures(), windowInfo, popupClient, settings, extraInfo,
                                   &noJavascriptAccess);
}

void EngineBrowser::executeProtocol(CefRefPtr<CefClient> client, CefRefPtr<CefFrame> frame, const CefString& url,
                                    bool userGesture, bool& allowOsExecution)
{
    CefRefPtr<CefRequest> request = CefRequest::Create();
    request->SetURL(url);
    CefRefPtr<CefRequestHandler> requests = client->GetRequestHandler();
    if (!requests)
        return;
    // A true from OnBeforeBrowse cancels the navigation and keeps the address from being handed to
    // the operating system.
    if (requests->OnBeforeBrowse(this, frame, request, userGesture, false)) {
        allowOsExecution = false;
        return;
    }
    bool disableDefault = false;
    CefRefPtr<CefResourceRequestHandler> resources =
        requests->GetResourceRequestHandler(this, frame, request, true, false, CefString(), disableDefault);
    if (resources)
        resources->OnProtocolExecution(this, frame, request, allowOsExecution);
}

void EngineBrowser::postClose(std::function<void()> closed)
{
    CefRefPtr<EngineBrowser> self = this;
    post([self, closed](CefRefPtr<CefClient> client) {
        CefRefPtr<CefLifeSpanHandler> handler = client->GetLifeSpanHandler();
        // A true from DoClose means the client handles the close itself, so neither OnBeforeClose
        // nor the closed callback runs here.
        if (handler && handler->DoClose(self.get()))
            return;
        if (handler)
            handler->OnBeforeClose(self.get());
        if (closed)
            closed();
    });
}
