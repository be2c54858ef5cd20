/*
 * Records what the client does with the frame: each loaded URL and each script run, kept as
 * strings in lists that one mutex guards for both the appends and the copies the accessors return.
 * Loading also sets the frame's URL.
 */
#include "scriptedframe.h"

ScriptedFrame::ScriptedFrame(EngineBrowser* browser, int64_t id, bool main, const CefString& name, const CefString& url)
    : EngineFrame(browser, id, main, name, url)
{
}

void ScriptedFrame::LoadURL(const CefString& url)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_loaded.push_back(url.ToString());
    }
    setUrl(url);
}

void ScriptedFrame::ExecuteJavaScript(const CefString& code, const CefString& scriptUrl, int startLine)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_scripts.push_back(code.ToString() + "|" + scriptUrl.ToString() + "|" + std::to_string(startLine));
}

std::vector<std::string> ScriptedFrame::loadedUrls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_loaded;
}

std::vector<std::string> ScriptedFrame::scripts() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_scripts;
}
