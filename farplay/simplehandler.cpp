/*
 * Answers the browser engine's callbacks for Farplay's browsers. Most of them are forwarded, under
 * m_widgetMutex, to whatever CefWidgetHandler is attached; pop-ups, navigation, external
 * protocols, keys, menus and drags are decided here. Each handler makes itself the process-wide
 * current one when constructed, and it tracks its live browsers so that it can end the engine's
 * message loop when the last one closes. m_openPopups rises in OnBeforePopup and falls in
 * OnBeforeClose, which bounds how many pop-ups are open at once.
 */
#include "simplehandler.h"

#include "cef_app.h"
#include "cef_parser.h"
#include "cefwidgethandler.h"
#include "farplaylogging.h"
#include "launchernotice.h"
#include "nativewindow.h"

#include <QDebug>
#include <QString>
#include <QUrl>
#include <algorithm>

namespace {

// Each constructor writes it and each destructor clears it, so it names the latest handler only
// while no handler has been destroyed since; being atomic, it can be read from any thread.
std::atomic<SimpleHandler*> g_current{nullptr};

const char kRenderMessage[] = "msg_from_render";
const char kRefresh[] = "refresh";
const char kExitFullscreen[] = "{document.webkitExitFullscreen()}";
// What frames show as web content; any other scheme is handed elsewhere.
const char* const kWebSchemes[] = {"http", "https", "about", "data", "blob", "file", "javascript"};

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return std::any_of(std::begin(kWebSchemes), std::end(kWebSchemes),
                       [&scheme](const char* web) { return scheme == QLatin1String(web); });
}

} // namespace

std::atomic_bool SimpleHandler::devToolsEnabled{false};

SimpleHandler::SimpleHandler()
{
    g_current = this;
}

SimpleHandler::~SimpleHandler()
{
    g_current = nullptr;
}

SimpleHandler* SimpleHandler::current()
{
    return g_current;
}

void SimpleHandler::setWidgetHandler(CefWidgetHandler* handler)
{
    std::lock_guard<std::mutex> lock(m_widgetMutex);
    m_widgetHandler = handler;
}

bool SimpleHandler::chromeRuntimeActive()
{
    // The switch is read once from the global command line and cached for the rest of the process.
    static const bool active = CefCommandLine::GetGlobalCommandLine()->HasSwitch("enable-chrome-runtime");
    return active;
}

std::string SimpleHandler::toDataUrl(const std::string& data, const std::string& mimeType)
{
    // Base64 output can hold '+', '/' and '=', so it is URI-escaped to keep those characters from
    // being read as URL syntax.
    return "data:" + mimeType + ";base64," + CefURIEncode(CefBase64Encode(data.data(), data.size()), false).ToString();
}

void SimpleHandler::setNativeTitle(CefRefPtr<CefBrowser> browser, const CefString& title)
{
    const CefWindowHandle window = browser->GetHost()->GetWindowHandle();
    if (window)
        NativeWindow::setText(window, title);
}

void SimpleHandler::openDevTools(CefRefPtr<CefBrowser> browser)
{
    // A top-level window of its own, placed by the system.
    CefWindowInfo windowInfo;
    // Parent 0 gives a window with no owner, titled DevTools.
    windowInfo.SetAsPopup(0, "DevTools");
    browser->GetHost()->ShowDevTools(windowInfo, nullptr, CefBrowserSettings(), CefPoint());
}

bool SimpleHandler::OnProcessMessageReceived(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefProcessId,
                                             CefRefPtr<CefProcessMessage> message)
{
    // A message is handled only when it is named msg_from_render and its first argument is
    // "refresh"; every other message is reported as unhandled.
    if (message->GetName() != CefString(kRenderMessage))
        return false;
    if (message->GetArgumentList()->GetString(0) != CefString(kRefresh))
        return false;
    toWidget([](CefWidgetHandler* handler) { handler->onRefresh(); });
    return true;
}

void SimpleHandler::OnTitleChange(CefRefPtr<CefBrowser> browser, const CefString& title)
{
    if (!chromeRuntimeActive())
        setNativeTitle(browser, title);
}

void SimpleHandler::OnFullscreenModeChange(CefRefPtr<CefBrowser>, bool fullscreen)
{
    toWidget([fullscreen](CefWidgetHandler* handler) { handler->onFullscreenChange(fullscreen); });
}

bool SimpleHandler::OnPreKeyEvent(CefRefPtr<CefBrowser> browser, const CefKeyEvent& event, CefEventHandle, bool*)
{
    // Only raw key-down events are looked at, so each press acts once and not again on its key-up
    // or character event.
    if (event.type != KEYEVENT_RAWKEYDOWN)
        return false;
    if (event.windows_key_code == VK_ESCAPE) {
        CefRefPtr<CefFrame> mainFrame = browser->GetMainFrame();
        // The exit-full-screen script runs in the main frame, with that frame's own URL given as
        // the script's source address.
        mainFrame->ExecuteJavaScript(kExitFullscreen, mainFrame->GetURL(), 0);
    } else if (event.windows_key_code == VK_F12 && devToolsEnabled) {
        openDevTools(browser);
    }
    // Never consumed: the page gets Escape and F12 too.
    return false;
}

bool SimpleHandler::OnBeforePopup(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, const CefString& targetUrl,
                                  const CefString&, cef_window_open_disposition_t, bool userGesture,
                                  const CefPopupFeatures&, CefWindowInfo&, CefRefPtr<CefClient>&, CefBrowserSettings&,
                                  CefRefPtr<CefDictionaryValue>&, bool*)
{
    // As in any browser: a page opens a window when the user asks for it (a sign-in flow),
    // never by itself, and never a flood of them.
    const QString url = QString::fromStdString(targetUrl.ToString());
    // A window.open made by script without a click is refused; returning true cancels the pop-up.
    if (!userGesture) {
        qCInfo(lcFarplay).noquote() << "[farplay] pop-up refused, not opened by the user:" << url;
        return true;
    }
    // With kMaxOpenPopups at 3, three open pop-ups refuse a fourth until one closes and
    // OnBeforeClose lowers the count.
    if (m_openPopups >= kMaxOpenPopups) {
        qCInfo(lcFarplay).noquote() << "[farplay] pop-up refused," << m_openPopups << "already open:" << url;
        return true;
    }
    // Returning false lets the engine create the pop-up; client is left untouched, so the pop-up
    // uses this same handler.
    ++m_openPopups;
    return false;
}

void SimpleHandler::OnAfterCreated(CefRefPtr<CefBrowser> browser)
{
    // The list is kept so that OnBeforeClose can tell when the last browser is gone.
    m_browsers.push_back(browser);
    // toWidget runs the call before it returns, so the captured reference is still live while it
    // is used.
    toWidget([&browser](CefWidgetHandler* handler) { handler->onBrowserCreated(browser); });
}

bool SimpleHandler::DoClose(CefRefPtr<CefBrowser>)
{
    // Returning false lets the engine carry on with its default close, which ends in
    // OnBeforeClose.
    return false;
}

void SimpleHandler::OnBeforeClose(CefRefPtr<CefBrowser> browser)
{
    // Only pop-ups count; the test against zero keeps the count from going negative for a pop-up
    // that OnBeforePopup never counted.
    if (browser->IsPopup() && m_openPopups > 0)
        --m_openPopups;
    // IsSame compares which browser it is, because the stored reference and the passed one need
    // not be the same object; only the first match is removed.
    for (auto it = m_browsers.begin(); it != m_browsers.end(); ++it) {
        if ((*it)->IsSame(browser)) {
            m_browsers.erase(it);
            break;
        }
    }
    // When this handler's last browser closes, pop-ups included, the engine's message loop is told
    // to quit.
    if (m_browsers.empty())
        CefQuitMessageLoop();
}

bool SimpleHandler::OnSetFocus(CefRefPtr<CefBrowser>, cef_focus_source_t)
{
    // With no widget attached, focus is never refused; otherwise the widget's answer is returned,
    // and true cancels the focus change.
    bool refuse = false;
    toWidget([&refuse](CefWidgetHandler* handler) { refuse = handler->onSetFocus(); });
    return refuse;
}

void SimpleHandler::OnGotFocus(CefRefPtr<CefBrowser>)
{
    toWidget([](CefWidgetHandler* handler) { handler->onGotFocus(); });
}

bool SimpleHandler::OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                   CefRefPtr<CefRequest> request, bool userGesture, bool)
{
    const QUrl url(QString::fromStdString(request->GetURL().ToString()));
    // A navigation is allowed in the main frame of a browser that is not a pop-up, after a user
    // click, or to any web scheme. A sub-frame that moves to "mailto:a" on its own is refused, but
    // the same move goes ahead after a click.
    if ((frame->IsMain() && !browser->IsPopup()) || userGesture || isWebAddress(url))
        return false;
    qCInfo(lcFarplay).noquote() << "[farplay] refused:" << (browser->IsPopup() ? "a pop-up" : "a frame of the page")
                                << "went to" << url.toString(QUrl::RemoveUserInfo)
                                << "by itself, not at the player's click";
    return true;
}

CefRefPtr<CefResourceRequestHandler> SimpleHandler::GetResourceRequestHandler(CefRefPtr<CefBrowser>,
                                                                              CefRefPtr<CefFrame>,
                                                                              CefRefPtr<CefRequest>, bool, bool,
                                                                              const CefString&, bool&)
{
    // Returning itself makes the engine call OnBeforeResourceLoad and OnProtocolExecution below
    // for each request.
    return this;
}

void SimpleHandler::OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser, cef_termination_status_t)
{
    toWidget([&browser](CefWidgetHandler* handler) { handler->onRenderProcessTerminated(browser); });
}

cef_return_value_t SimpleHandler::OnBeforeResourceLoad(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                                                       CefRefPtr<CefRequest>)
{
    // Every request goes on unchanged.
    return RV_CONTINUE;
}

void SimpleHandler::OnProtocolExecution(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefRequest>,
                                        bool& allowOsExecution)
{
    // The system never opens an external-protocol link; instead the launcher is asked to show its
    // main window and the widget is told.
    allowOsExecution = false;
    LauncherNotice::send(QStringLiteral("-showMainwindow"));
    toWidget([](CefWidgetHandler* handler) { handler->onExternalProtocol(); });
}

void SimpleHandler::OnBeforeContextMenu(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefContextMenuParams>,
                                        CefRefPtr<CefMenuModel> model)
{
    // An empty model means no menu is shown.
    model->Clear();
}

bool SimpleHandler::OnDragEnter(CefRefPtr<CefBrowser>, CefRefPtr<CefDragData>, cef_drag_operations_mask_t)
{
    // Returning true cancels every drag into the page.
    return true;
}

void SimpleHandler::OnLoadStart(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                cef_transition_type_t transitionType)
{
    toWidget([&](CefWidgetHandler* handler) { handler->onLoadStart(browser, frame, transitionType); });
}

void SimpleHandler::OnLoadEnd(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, int httpStatusCode)
{
    toWidget([&](CefWidgetHandler* handler) { handler->onLoadEnd(browser, frame, httpStatusCode); });
}

void SimpleHandler::OnLoadError(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, cef_errorcode_t errorCode,
                                const CefString& errorText, const CefString& failedUrl)
{
    // ERR_ABORTED, as when one load is replaced by another, is not treated as an error, and under
    // the Chrome runtime no load error is handled here.
    if (chromeRuntimeActive() || errorCode == ERR_ABORTED)
        return;
    // An unknown-scheme failure is ignored in a frame whose current address starts with "velmora";
    // rfind from position 0 tests for that prefix.
    if (errorCode == ERR_UNKNOWN_URL_SCHEME && frame->GetURL().ToString().rfind("velmora", 0) == 0)
        return;
    // The fallback page below is loaded only when no widget handler is attached to take the error.
    bool toldWidget = false;
    toWidget([&](CefWidgetHandler* handler) {
        handler->onLoadError(browser, frame, errorCode, errorText, failedUrl);
        toldWidget = true;
    });
    if (toldWidget)
        return;
    const std::string html = "<html><body bgcolor=\"white\"><h2>Failed to load URL " + failedUrl.ToString()
        + " with error " + errorText.ToString() + " (" + std::to_string(int(errorCode)) + ").</h2></body></html>";
    frame->LoadURL(toDataUrl(html, "text/html"));
}
