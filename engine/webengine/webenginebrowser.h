#pragma once

#include "enginebrowser.h"
#include "webengineframe.h"

#include <atomic>
#include <memory>

class PageLink;

// A browser of the Qt WebEngine back end. Its page and window live on the Qt GUI thread
// (reached through its PageLink); calls from other threads are handed over there, and the
// client's callbacks are posted to the engine's UI thread.
class WebEngineBrowser : public EngineBrowser
{
public:
    WebEngineBrowser(int id, CefRefPtr<CefClient> client, bool popup, const CefString& url);

    // CefBrowser
    CefRefPtr<CefFrame> GetMainFrame() override { return m_mainFrame.get(); }
    CefRefPtr<CefFrame> GetFocusedFrame() override { return m_mainFrame.get(); }
    void Reload() override;
    void StopLoad() override;

    // CefBrowserHost
    void CloseBrowser(bool forceClose) override;
    void SetFocus(bool focus) override;
    void SendFocusEvent(bool setFocus) override { SetFocus(setFocus); }
    CefWindowHandle GetWindowHandle() override { return m_window.load(); }
    void WasResized() override {}
    void ShowDevTools(const CefWindowInfo& windowInfo, CefRefPtr<CefClient> client, const CefBrowserSettings& settings,
                      const CefPoint& inspectElementAt) override;

    // For the back end and the window.
    CefRefPtr<WebEngineFrame> mainFrame() const { return m_mainFrame; }
    // A sub-frame the page reported, with the id the page knows it by.
    CefRefPtr<WebEngineFrame> subFrame(int64_t id, const CefString& url);
    const std::shared_ptr<PageLink>& page() const { return m_page; }
    void setWindowHandle(CefWindowHandle handle) { m_window = handle; }
    // The window is gone: the client hears OnBeforeClose.
    void windowClosed();
    // Tells the client of the new browser (OnAfterCreated) and learns its drag policy: the
    // GUI thread cannot wait for OnDragEnter at each drag, so the answer for a drag is asked
    // once; until it is known, drags are refused.
    void announceCreated();
    // A pop-up the page asked for, on the engine's UI thread: the opener's client decides in
    // OnBeforePopup, before any event of the pop-up reaches a client. Refused, its window
    // closes unannounced; allowed, it gets the client and window the handler chose.
    void decidePopup(CefRefPtr<WebEngineBrowser> opener, const CefString& targetUrl,
                     cef_window_open_disposition_t disposition, bool userGesture);
    bool dragsRefused() const { return m_dragsRefused; }

private:
    // Engine UI thread: OnAfterCreated, and the drag policy.
    void created(CefRefPtr<CefClient> client);

    const std::shared_ptr<PageLink> m_page;
    const CefRefPtr<WebEngineFrame> m_mainFrame;
    std::atomic<CefWindowHandle> m_window{0};
    std::atomic_bool m_closed{false};
    std::atomic_bool m_dragsRefused{true};
};
