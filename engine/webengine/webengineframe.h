#pragma once

#include "engineframe.h"

class WebEngineBrowser;

// A frame of a Qt WebEngine browser. The main frame follows the page; a sub-frame is known
// only while its JavaScript calls one of the application's functions (Qt WebEngine reports
// no sub-frames), so loading into it is not possible.
class WebEngineFrame : public EngineFrame
{
public:
    WebEngineFrame(WebEngineBrowser* browser, bool main, const CefString& url);

    void LoadURL(const CefString& url) override;
    void ExecuteJavaScript(const CefString& code, const CefString& scriptUrl, int startLine) override;
    void SendProcessMessage(CefProcessId target, CefRefPtr<CefProcessMessage> message) override;

private:
    WebEngineBrowser* const m_owner;
};
