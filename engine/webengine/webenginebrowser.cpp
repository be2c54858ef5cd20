#include "webenginebrowser.h"

#include "browserwindow.h"
#include "enginelogging.h"
#include "engineruntime.h"

#include <QCoreApplication>

WebEngineBrowser::WebEngineBrowser(int id, CefRefPtr<CefClient> client, bool popup, const CefString& url)
    : EngineBrowser(id, client, popup)
    , m_mainFrame(new WebEngineFrame(this, true, url))
{
}

void WebEngineBrowser::attach(BrowserWindow* window)
{
    m_browserWindow = window;
}

void WebEngineBrowser::onWindow(std::function<void(BrowserWindow*)> work)
{
    CefRefPtr<WebEngineBrowser> self = this;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, work] {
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
    if (!m_closed.exchange(true))
        postClose();
}

void WebEngineBrowser::announceCreated()
{
    post([self = CefRefPtr<WebEngineBrowser>(this)](CefRefPtr<CefClient> client) { self->created(client); });
}

void WebEngineBrowser::created(CefRefPtr<CefClient> client)
{
    tellCreated(client);
    CefRefPtr<CefDragHandler> drags = client->GetDragHandler();
    m_dragsRefused = drags && drags->OnDragEnter(this, new CefDragData, DRAG_OPERATION_EVERY);
}

void WebEngineBrowser::decidePopup(CefRefPtr<WebEngineBrowser> opener, const CefString& targetUrl,
                                   cef_window_open_disposition_t disposition, bool userGesture)
{
    CefRefPtr<WebEngineBrowser> self = this;
    EngineRuntime::instance().postToUi([self, opener, targetUrl, disposition, userGesture] {
        const CefRefPtr<CefClient> openerClient = opener->GetClient();
        CefRefPtr<CefClient> client = openerClient;
        CefWindowInfo windowInfo;
        windowInfo.SetAsPopup(0, CefString());
        if (openerClient
            && !opener->allowsPopup(openerClient, targetUrl, disposition, userGesture, windowInfo, client)) {
            qCDebug(lcEngine) << "pop-up" << self->GetIdentifier() << "refused by its opener's client";
            self->setClient(nullptr);  // nothing of it reaches a client
            self->onWindow([](BrowserWindow* window) { window->close(); });
            return;
        }
        self->setClient(client);
        if (client)
            self->created(client);
        self->onWindow([windowInfo](BrowserWindow* window) { window->reveal(windowInfo); });
    });
}
