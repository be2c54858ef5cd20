#pragma once

#include "cef_v8.h"
#include "engineframe.h"

#include <mutex>
#include <vector>

// A frame of the scripted back end: records what the client does with it.
class ScriptedFrame : public EngineFrame
{
public:
    ScriptedFrame(EngineBrowser* browser, int64_t id, bool main, const CefString& name, const CefString& url);

    void LoadURL(const CefString& url) override;
    void ExecuteJavaScript(const CefString& code, const CefString& scriptUrl, int startLine) override;
    // The page's JavaScript context, made when the frame was created.
    CefRefPtr<CefV8Context> context() const { return m_context; }
    void setContext(CefRefPtr<CefV8Context> context) { m_context = context; }
    std::vector<std::string> loadedUrls() const;
    std::vector<std::string> scripts() const;  // "code|url|line"

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_loaded;
    std::vector<std::string> m_scripts;
    CefRefPtr<CefV8Context> m_context;
};
