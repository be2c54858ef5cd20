/*
 * Stands in for an engine browser on top of Qt. Window commands (reload, stop, close, focus, dev
 * tools) go through onWindow and run on the BrowserWindow set by attach. Client callbacks go
 * through post to the engine's UI thread, which drops them once the browser has no client or was
 * refused. decidePopup may swap the client in from the UI thread, so reading and writing it share
 * m_clientMutex. Each queued lambda holds a reference to the browser, so the browser outlives the
 * call.
 */
#include "webenginebrowser.h"

#include "browserwindow.h"
#include "enginelogging.h"
#include "engineruntime.h"

#include <QCoreApplication>

WebEngineBrowser::WebEngineBrowser(int id, CefRefPtr<CefClient> client, bool popup, const CefString& url)
    : m_id(id)
    , m_client(client)
    , m_popup(popup)
    , m_mainFrame(new WebEngineFrame(this, true, url))
{
}

void WebEngineBrowser::attach(BrowserWindow* window)
{
    m_browserWindow = window;
}

CefRefPtr<CefClient> WebEngineBrowser::GetClient()
{
    std::lock_guard<std::mutex> lock(m_clientMutex);
    return m_client;
}

void WebEngineBrowser::post(std::function<void(CefRefPtr<CefClient>)> work)
{
    CefRefPtr<WebEngineBrowser> self = this;
    EngineRuntime::instance().postToUi([self, work] {
        CefRefPtr<CefClient> client = self->GetClient();
        // A refused pop-up gets no client callbacks, not even ones queued before the refusal.
        if (client && !self->m_refused)
            work(client);
    });
}

void WebEngineBrowser::onWindow(std::function<void(BrowserWindow*)> work)
{
    CefRefPtr<WebEngineBrowser> self = this;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, work] {
            // Work for a browser with no attached window is dropped, not kept for later.
            if (BrowserWindow* window = self->m_browserWindow)
                work(window);
        },
        Qt::AutoConnection);
}

void WebEngineBrowser::Reload()
{
    onWindow([](BrowserWindow* window) { window->reload(); });
}

void WebEngineBrowser::StopLoad()
{
    onWindow([](BrowserWindow* window) { window->stop(); });
}

void WebEngineBrowser::CloseBrowser(bool)
{
    onWindow([](BrowserWindow* window) { window->close(); });
}

void WebEngineBrowser::SetFocus(bool focus)
{
    onWindow([focus](BrowserWindow* window) { window->setFocus(focus); });
}

void WebEngineBrowser::ShowDevTools(const CefWindowInfo& windowInfo, CefRefPtr<CefClient>, const CefBrowserSettings&,
                                    const CefPoint&)
{
    onWindow([windowInfo](BrowserWindow* window) { window->showDevTools(windowInfo); });
}

void WebEngineBrowser::windowClosed()
{
    // exchange makes the close reported at most once, even if the window closes twice; a refused
    // pop-up never announced its creation, so it announces no close either.
    if (m_closed.exchange(true) || m_refused)
        return;
    CefRefPtr<CefBrowser> self = this;
    post([self](CefRefPtr<CefClient> client) {
        CefRefPtr<CefLifeSpanHandler> handler = client->GetLifeSpanHandler();
        // OnBeforeClose follows only when DoClose returns false and so lets the close go on.
        if (handler && !handler->DoClose(self))
            handler->OnBeforeClose(self);
    });
}

void WebEngineBrowser::announceCreated()
{
    post([self = CefRefPtr<WebEngineBrowser>(this)](CefRefPtr<CefClient> client) { self->created(client); });
}

void WebEngineBrowser::created(CefRefPtr<CefClient> client)
{
    if (CefRefPtr<CefLifeSpanHandler> handler = client->GetLifeSpanHandler())
        handler->OnAfterCreated(this);
    CefRefPtr<CefDragHandler> drags = client->GetDragHandler();
    // An empty drag data is offered once only to learn whether the client refuses drags; the
    // answer stays in m_dragsRefused.
    m_dragsRefused = drags && drags->OnDragEnter(this, new CefDragData, DRAG_OPERATION_EVERY);
}

void WebEngineBrowser::decidePopup(CefRefPtr<WebEngineBrowser> opener, const CefString& targetUrl,
                                   cef_window_open_disposition_t disposition, bool userGesture)
{
    CefRefPtr<WebEngineBrowser> self = this;
    EngineRuntime::instance().postToUi([self, opener, targetUrl, disposition, userGesture] {
        // The pop-up has no client yet: the opener's client decides, and since client is passed by
        // reference the handler may swap in another one, which the pop-up then keeps.
        CefRefPtr<CefClient> client = opener->GetClient();
        CefRefPtr<CefLifeSpanHandler> handler = client ? client->GetLifeSpanHandler() : nullptr;
        CefWindowInfo windowInfo;
        // Popup defaults with no parent; whatever the handler leaves in windowInfo is what reveal
        // gets.
        windowInfo.SetAsPopup(0, CefString());
        CefBrowserSettings settings;
        CefRefPtr<CefDictionaryValue> extraInfo;
        bool noJavascriptAccess = false;
        if (handler && handler->OnBeforePopup(opener.get(), opener->mainFrame().get(), targetUrl, CefString(),
                                              disposition, userGesture, CefPopupFeatures(), windowInfo, client,
                                              settings, extraInfo, &noJavascriptAccess)) {
            qCDebug(lcEngine) << "pop-up" << self->m_id << "refused by its opener's client";
            // Set before the window closes, so windowClosed and post both skip this browser.
            self->m_refused = true;
            self->onWindow([](BrowserWindow* window) { window->close(); });
            return;
        }
        {
            std::lock_guard<std::mutex> lock(self->m_clientMutex);
            self->m_client = client;
        }
        // Called directly rather than through post, since this lambda already runs on the UI
        // thread.
        if (client)
            self->created(client);
        self->onWindow([windowInfo](BrowserWindow* window) { window->reveal(windowInfo); });
    });
}
