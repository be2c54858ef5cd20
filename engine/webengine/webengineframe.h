#pragma once

#include "engineframe.h"

#include <memory>

class PageLink;

// A frame of a Qt WebEngine browser. The main frame follows the page. A sub-frame is known
// only while its JavaScript calls one of the application's functions, or once its load has
// failed (Qt WebEngine reports no other sub-frames); only the latter can be loaded into.
class WebEngineFrame : public EngineFrame
{
public:
    WebEngineFrame(EngineBrowser* browser, std::shared_ptr<PageLink> page, int64_t id, bool main,
                   const CefString& url);

    void LoadURL(const CefString& url) override;
    void ExecuteJavaScript(const CefString& code, const CefString& scriptUrl, int startLine) override;

private:
    const std::shared_ptr<PageLink> m_page;
};
