/*
 * Forwards a frame's loads and scripts to its page: each call becomes a lambda that m_page->run
 * hands a PageControl. A main-frame load goes to the page itself, and a sub-frame load is
 * addressed by the frame's identifier. Scripts run only in the main frame; a sub-frame's script is
 * logged and dropped.
 */
#include "webengineframe.h"

#include "enginelogging.h"
#include "pagecontrol.h"
#include "pagelink.h"

#include <QDebug>

WebEngineFrame::WebEngineFrame(EngineBrowser* browser, std::shared_ptr<PageLink> page, int64_t id, bool main,
                               const CefString& url)
    : EngineFrame(browser, id, main, CefString(), url)
    , m_page(std::move(page))
{
}

void WebEngineFrame::LoadURL(const CefString& url)
{
    const QUrl target(QString::fromStdString(url.ToString()));
    if (IsMain()) {
        m_page->run([target](PageControl* page) { page->load(target); });
        return;
    }
    const int64_t id = GetIdentifier();
    m_page->run([id, target](PageControl* page) { page->loadSubFrame(id, target); });
}

void WebEngineFrame::ExecuteJavaScript(const CefString& code, const CefString&, int)
{
    const QString script = QString::fromStdString(code.ToString());
    if (!IsMain()) {
        qCWarning(lcEngine) << "[engine] Qt WebEngine runs scripts in the main frame only; not run:" << script.left(80);
        return;
    }
    m_page->run([script](PageControl* page) { page->runJavaScript(script); });
}
