/*
 * Forwards CefBrowser calls as work to its page through a shared PageLink, which runs it on the
 * GUI thread; creation and pop-up decisions run on the engine's UI thread, where the client hears
 * OnAfterCreated and the drag policy is asked once.
 */
#include "webenginebrowser.h"

#include "enginelogging.h"
#include "engineruntime.h"
#include "pagecontrol.h"
#include "pagelink.h"

#include <QDebug>

namespace {
constexpr int64_t kMainFrameId = 1;
}

WebEngineBrowser::WebEngineBrowser(int id, CefRefPtr<CefClient> client, bool popup, const CefString& url)
    : EngineBrowser(id, client, popup)
    , m_page(std::make_shared<PageLink>())
    , m_mainFrame(new WebEngineFrame(this, m_page, kMainFrameId, true, url))
{
}

CefRefPtr<WebEngineFrame> WebEngineBrowser::subFrame(int64_t id, const CefString& url)
{
    return new WebEngineFrame(this, m_page, id, false, url);
}

void WebEngineBrowser::Reload()
{
    m_page->run([](PageControl* page) { page->reload(); });
}

void WebEngineBrowser::StopLoad()
{
    m_page->run([](PageControl* page) { page->stop(); });
}

void WebEngineBrowser::CloseBrowser(bool)
{
    m_page->run([](PageControl* page) { page->close(); });
}

void WebEngineBrowser::SetFocus(bool focus)
{
    m_page->run([focus](PageControl* page) { page->setFocus(focus); });
}

void WebEngineBrowser::ShowDevTools(const CefWindowInfo& windowInfo, CefRefPtr<CefClient>, const CefBrowserSettings&,
                                    const CefPoint&)
{
    m_page->run([windowInfo](PageControl* page) { page->showDevTools(windowInfo); });
}

void WebEngineBrowser::windowClosed()
{
    // exchange lets only the first report of the closed window post the close.
    if (!m_closed.exchange(true))
        postClose();
}

void WebEngineBrowser::announceCreated()
{
    // The lambda holds a reference, so the browser outlives the post.
    post([self = CefRefPtr<WebEngineBrowser>(this)](CefRefPtr<CefClient> client) { self->created(client); });
}

void WebEngineBrowser::created(CefRefPtr<CefClient> client)
{
    tellCreated(client);
    CefRefPtr<CefDragHandler> drags = client->GetDragHandler();
    // One OnDragEnter, with empty drag data and every operation, sets the policy: true refuses
    // drags, and a missing handler allows them.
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
        // Without an opener client nothing can refuse, so the pop-up goes on with a null client.
        if (openerClient
            && !opener->allowsPopup(openerClient, targetUrl, disposition, userGesture, windowInfo, client)) {
            qCDebug(lcEngine) << "pop-up" << self->GetIdentifier() << "refused by its opener's client";
            self->setClient(nullptr);  // nothing of it reaches a client
            self->m_page->run([](PageControl* page) { page->close(); });
            return;
        }
        self->setClient(client);
        // Only a pop-up with a client hears OnAfterCreated.
        if (client)
            self->created(client);
        // The hidden page is revealed only after it was allowed.
        self->m_page->run([windowInfo](PageControl* page) { page->reveal(windowInfo); });
    });
}
