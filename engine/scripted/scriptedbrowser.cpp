/*
 * Simulates one browser for tests. Each do* operation keeps a reference to the browser and posts
 * work through post(), so the client's handlers run later on the engine UI thread and the outcome
 * is tallied in atomic counters that a test polls. Every frame gets its JavaScript context, filled
 * by the application's renderer handler, when it is built. Pop-ups are built on the UI thread and
 * passed to the same adopt callback the opener received. CloseBrowser and release() drop the
 * contexts, and release() also drops the client, because both hold the browser.
 */
#include "scriptedbrowser.h"

#include "cef_app.h"
#include "rendereremulation.h"
#include "engineruntime.h"

namespace {

// Frame ids: the browser's id times 1000 plus the frame's place.
int64_t frameId(int browser, size_t index)
{
    // For example, browser 3's main frame (index 0) gets 3000 and its second sub-frame gets 3002.
    return int64_t(browser) * 1000 + int64_t(index);
}

// The renderer side of a new JavaScript context: the application installs its functions.
void contextCreated(CefRefPtr<CefBrowser> browser, CefRefPtr<ScriptedFrame> frame)
{
    // The context is stored only after OnContextCreated has filled it.
    frame->setContext(RendererEmulation::createContext(browser, frame.get()));
}

} // namespace

ScriptedBrowser::ScriptedBrowser(int id, const CefWindowInfo& windowInfo, CefRefPtr<CefClient> client,
                                 const CefString& url, bool popup, Adopt adopt)
    : EngineBrowser(id, client, popup)
    , m_windowInfo([&windowInfo, id] {
        // The caller's window info is copied, but its handle comes from the id (id 3 gives
        // 0x10003), so each browser has its own entry in the back end's window maps.
        CefWindowInfo info = windowInfo;
        info.window = CefWindowHandle(0x10000 + id);
        return info;
    }())
    , m_adopt(std::move(adopt))
    , m_mainFrame(new ScriptedFrame(this, frameId(id, 0), true, CefString(), url))
{
    // OnContextCreated runs here, on the constructing thread: the caller's thread for
    // createBrowser, the UI thread for pop-ups.
    contextCreated(this, m_mainFrame);
}

CefRefPtr<ScriptedFrame> ScriptedBrowser::addSubFrame(const CefString& name, const CefString& url)
{
    // The lock keeps the index and the list in step. Sub-frames start at index 1 because the main
    // frame holds 0, so browser 3's first sub-frame is 3001.
    std::lock_guard<std::mutex> lock(m_mutex);
    CefRefPtr<ScriptedFrame> frame =
        new ScriptedFrame(this, frameId(GetIdentifier(), m_subFrames.size() + 1), false, name, url);
    m_subFrames.push_back(frame);
    contextCreated(this, frame);
    return frame;
}

void ScriptedBrowser::release()
{
    // Once the client is cleared, any work still posted for this browser finds no client and calls
    // nothing.
    releaseContexts();
    setClient(nullptr);
}

void ScriptedBrowser::releaseContexts()
{
    // Contexts point back at the browser.
    m_mainFrame->setContext(nullptr);
    // The main frame is const and set in the constructor, so only the sub-frame list needs the
    // lock.
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const CefRefPtr<ScriptedFrame>& frame : m_subFrames)
        frame->setContext(nullptr);
}

void ScriptedBrowser::doCreated()
{
    // self keeps the browser alive until the posted work runs, even if the test drops its own
    // reference; every do* operation does the same.
    CefRefPtr<ScriptedBrowser> self = this;
    post([self](CefRefPtr<CefClient> client) { self->tellCreated(client); });
}

void ScriptedBrowser::doLoadStart(CefRefPtr<CefFrame> frame)
{
    CefRefPtr<ScriptedBrowser> self = this;
    post([self, frame](CefRefPtr<CefClient> client) {
        // When the client has no load handler, the event passes unreported.
        if (CefRefPtr<CefLoadHandler> handler = client->GetLoadHandler())
            handler->OnLoadStart(self.get(), frame, TT_EXPLICIT);
    });
}

void ScriptedBrowser::doLoadEnd(CefRefPtr<CefFrame> frame, int httpStatus)
{
    CefRefPtr<ScriptedBrowser> self = this;
    post([self, frame, httpStatus](CefRefPtr<CefClient> client) {
        if (CefRefPtr<CefLoadHandler> handler = client->GetLoadHandler())
            handler->OnLoadEnd(self.get(), frame, httpStatus);
    });
}

void ScriptedBrowser::doLoadError(CefRefPtr<CefFrame> frame, cef_errorcode_t code, const CefString& text,
                                  const CefString& url)
{
    CefRefPtr<ScriptedBrowser> self = this;
    post([self, frame, code, text, url](CefRefPtr<CefClient> client) {
        if (CefRefPtr<CefLoadHandler> handler = client->GetLoadHandler())
            handler->OnLoadError(self.get(), frame, code, text, url);
    });
}

void ScriptedBrowser::doKeyDown(int windowsKeyCode)
{
    CefRefPtr<ScriptedBrowser> self = this;
    post([self, windowsKeyCode](CefRefPtr<CefClient> client) {
        CefKeyEvent event;
        event.type = KEYEVENT_RAWKEYDOWN;
        event.windows_key_code = windowsKeyCode;
        bool shortcut = false;
        CefRefPtr<CefKeyboardHandler> handler = client->GetKeyboardHandler();
        // A handler that returns true from OnPreKeyEvent consumes the key; no OS event is passed.
        if (handler && handler->OnPreKeyEvent(self.get(), event, nullptr, &shortcut))
            ++self->keysConsumed;
        // keysSeen is bumped after keysConsumed, so a test that waits for keysSeen reads the final
        // keysConsumed for that key.
        ++self->keysSeen;
    });
}

void ScriptedBrowser::doContextMenu()
{
    CefRefPtr<ScriptedBrowser> self = this;
    post([self](CefRefPtr<CefClient> client) {
        // A new two-item menu is built each time. The handler may remove items, and a menu left
        // empty counts as suppressed; for example, a handler that calls Clear adds one to
        // menusSuppressed.
        CefRefPtr<CefMenuModel> model = CefMenuModel::Create();
        model->AddItem(1, "Back");
        model->AddItem(2, "Reload");
        if (CefRefPtr<CefContextMenuHandler> handler = client->GetContextMenuHandler())
            handler->OnBeforeContextMenu(self.get(), self->m_mainFrame.get(), new CefContextMenuParams, model);
        if (model->GetCount() > 0)
            ++self->menusShown;
        else
            ++self->menusSuppressed;
    });
}

void ScriptedBrowser::doDragFile(const CefString& fileName)
{
    CefRefPtr<ScriptedBrowser> self = this;
    post([self, fileName](CefRefPtr<CefClient> client) {
        CefRefPtr<CefDragData> data = new CefDragData;
        data->fileNames.push_back(fileName);
        CefRefPtr<CefDragHandler> handler = client->GetDragHandler();
        // OnDragEnter returning true refuses the drag; with no drag handler, the drag counts as
        // accepted.
        if (handler && handler->OnDragEnter(self.get(), data, DRAG_OPERATION_EVERY))
            ++self->dragsRefused;
        else
            ++self->dragsAccepted;
    });
}

void ScriptedBrowser::doExternalProtocol(const CefString& url, CefRefPtr<CefFrame> frame, bool userGesture)
{
    CefRefPtr<ScriptedBrowser> self = this;
    // The main frame is chosen here on the calling thread, so the posted work always has a frame.
    CefRefPtr<CefFrame> target = frame ? frame : CefRefPtr<CefFrame>(m_mainFrame.get());
    post([self, url, target, userGesture](CefRefPtr<CefClient> client) {
        bool allow = true;  // the engine's default hands the address to the system
        self->executeProtocol(client, target, url, userGesture, allow);
        ++self->protocolsSeen;
        // protocolsSeen counts every request, and osExecutions only those in which allow is still
        // true after the handlers have run.
        if (allow)
            ++self->osExecutions;
    });
}

void ScriptedBrowser::doFullscreen(bool fullscreen)
{
    CefRefPtr<ScriptedBrowser> self = this;
    post([self, fullscreen](CefRefPtr<CefClient> client) {
        if (CefRefPtr<CefDisplayHandler> handler = client->GetDisplayHandler())
            handler->OnFullscreenModeChange(self.get(), fullscreen);
    });
}

void ScriptedBrowser::doTitle(const CefString& title)
{
    CefRefPtr<ScriptedBrowser> self = this;
    post([self, title](CefRefPtr<CefClient> client) {
        if (CefRefPtr<CefDisplayHandler> handler = client->GetDisplayHandler())
            handler->OnTitleChange(self.get(), title);
    });
}

void ScriptedBrowser::doFocusRequest()
{
    CefRefPtr<ScriptedBrowser> self = this;
    post([self](CefRefPtr<CefClient> client) {
        CefRefPtr<CefFocusHandler> handler = client->GetFocusHandler();
        // The request is counted once its outcome is recorded, so a test that waits for the
        // count reads the whole outcome.
        if (handler && handler->OnSetFocus(self.get(), FOCUS_SOURCE_SYSTEM)) {
            ++self->focusRefusals;
        } else {
            // With no handler, or when OnSetFocus does not cancel, the browser takes focus, and
            // OnGotFocus follows if a handler exists.
            self->focused = true;
            if (handler)
                handler->OnGotFocus(self.get());
        }
        ++self->focusRequests;
    });
}

void ScriptedBrowser::doPopup(const CefString& url, bool userGesture)
{
    CefRefPtr<ScriptedBrowser> self = this;
    post([self, url, userGesture](CefRefPtr<CefClient> client) {
        CefWindowInfo windowInfo;
        // The pop-up starts as a pop-up window whose parent is the opener's window, with the
        // opener's client; OnBeforePopup may replace both.
        windowInfo.SetAsPopup(self->m_windowInfo.window, CefString());
        CefRefPtr<CefClient> popupClient = client;
        // A refused pop-up creates no browser and changes no counter.
        if (!self->allowsPopup(client, url, WOD_NEW_POPUP, userGesture, windowInfo, popupClient))
            return;
        EngineRuntime& runtime = EngineRuntime::instance();
        CefRefPtr<ScriptedBrowser> popup =
            new ScriptedBrowser(runtime.nextBrowserId(), windowInfo, popupClient, url, true, self->m_adopt);
        // The pop-up is adopted before doCreated, so browsers() lists it before its OnAfterCreated
        // is posted.
        self->m_adopt(popup);
        popup->doCreated();
    });
}

void ScriptedBrowser::doRenderProcessTerminated(cef_termination_status_t status)
{
    CefRefPtr<ScriptedBrowser> self = this;
    post([self, status](CefRefPtr<CefClient> client) {
        if (CefRefPtr<CefRequestHandler> handler = client->GetRequestHandler())
            handler->OnRenderProcessTerminated(self.get(), status);
    });
}

CefString ScriptedBrowser::callFunction(CefRefPtr<ScriptedFrame> frame, const CefString& name)
{
    // This runs on the caller's thread, not the UI thread; a frame whose context has been released
    // yields an empty string.
    return RendererEmulation::call(frame->context(), name);
}

void ScriptedBrowser::CloseBrowser(bool)
{
    // exchange lets only the first call post the close; later calls do nothing, whatever the
    // forceClose argument.
    if (closed.exchange(true))
        return;
    CefRefPtr<ScriptedBrowser> self = this;
    // Once the close callbacks have run, the contexts are dropped, since they point back at the
    // browser.
    postClose([self] { self->releaseContexts(); });
}

void ScriptedBrowser::ShowDevTools(const CefWindowInfo& windowInfo, CefRefPtr<CefClient>, const CefBrowserSettings&,
                                   const CefPoint&)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The window info is stored before devToolsShown turns true, both under the lock, so a test
    // that sees the flag reads the stored info through devToolsWindow().
    m_devToolsWindow = windowInfo;
    devToolsShown = true;
}

CefWindowInfo ScriptedBrowser::devToolsWindow() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_devToolsWindow;
}
