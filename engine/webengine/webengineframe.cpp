#include "webengineframe.h"

#include "browserwindow.h"
#include "enginelogging.h"
#include "webenginebrowser.h"

#include <QDebug>

WebEngineFrame::WebEngineFrame(WebEngineBrowser* browser, bool main, const CefString& url)
    : EngineFrame(browser, main ? 1 : 2, main, CefString(), url)
    , m_owner(browser)
{
}

void WebEngineFrame::LoadURL(const CefString& url)
{
    if (!IsMain()) {
        qCWarning(lcEngine) << "[engine] a sub-frame cannot be loaded with Qt WebEngine:" << QString::fromStdString(url.ToString());
        return;
    }
    const QUrl target(QString::fromStdString(url.ToString()));
    m_owner->onWindow([target](BrowserWindow* window) { window->load(target); });
}

void WebEngineFrame::ExecuteJavaScript(const CefString& code, const CefString&, int)
{
    const QString script = QString::fromStdString(code.ToString());
    m_owner->onWindow([script](BrowserWindow* window) { window->runJavaScript(script); });
}

void WebEngineFrame::SendProcessMessage(CefProcessId target, CefRefPtr<CefProcessMessage> message)
{
    if (target != PID_BROWSER)
        return;
    CefRefPtr<CefBrowser> browser = m_owner;
    CefRefPtr<CefFrame> frame = this;
    m_owner->post([browser, frame, message](CefRefPtr<CefClient> client) {
        client->OnProcessMessageReceived(browser, frame, PID_RENDERER, message);
    });
}
