/*
 * Holds the test back end's state: every scripted browser, including the pop-ups they report
 * through adopt, and the last text, visibility and geometry given to each window handle. One mutex
 * guards all of it, so tests and the engine UI thread can use it together. install() makes a new
 * instance both the runtime's back end and the current one. shutdown() empties the list and
 * releases each browser, so no browser and client keep each other alive after the engine stops.
 */
#include "scriptedbackend.h"

#include "engineruntime.h"

namespace {
ScriptedBackend* g_current = nullptr;
}

ScriptedBackend* ScriptedBackend::install()
{
    auto backend = std::make_unique<ScriptedBackend>();
    ScriptedBackend* installed = backend.get();
    EngineRuntime::instance().setBackend(std::move(backend));
    // setBackend has already destroyed any earlier back end, and its destructor cleared g_current
    // if it was current, so this assignment leaves only the new one registered.
    g_current = installed;
    return installed;
}

ScriptedBackend* ScriptedBackend::current()
{
    return g_current;
}

ScriptedBackend::~ScriptedBackend()
{
    if (g_current == this)
        g_current = nullptr;
}

bool ScriptedBackend::initialize(const CefSettings& settings, CefRefPtr<CefCommandLine> commandLine)
{
    // Only records these values so tests can inspect them; initialization always succeeds.
    m_settings = settings;
    m_commandLine = commandLine;
    return true;
}

bool ScriptedBackend::createBrowser(const CefWindowInfo& windowInfo, CefRefPtr<CefClient> client, const CefString& url,
                                    const CefBrowserSettings&)
{
    CefRefPtr<ScriptedBrowser> browser =
        new ScriptedBrowser(EngineRuntime::instance().nextBrowserId(), windowInfo, client, url, false,
                            [this](CefRefPtr<ScriptedBrowser> popup) { adopt(popup); });
    // The browser is listed before doCreated posts OnAfterCreated, so browsers() already holds it
    // when the client hears of it; creation always reports success.
    adopt(browser);
    browser->doCreated();
    return true;
}

void ScriptedBackend::shutdown()
{
    std::vector<CefRefPtr<ScriptedBrowser>> browsers;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Swapping under the lock empties the list, so a later shutdown finds nothing to do; the
        // releases then run without the back end's lock held.
        browsers.swap(m_browsers);
    }
    // Tests need not close their browsers; a client and its browsers must not keep each
    // other alive past the engine.
    for (const CefRefPtr<ScriptedBrowser>& browser : browsers)
        browser->release();
}

std::vector<CefRefPtr<ScriptedBrowser>> ScriptedBackend::browsers() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_browsers;
}

void ScriptedBackend::adopt(CefRefPtr<ScriptedBrowser> browser)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_browsers.push_back(browser);
}

void ScriptedBackend::setWindowText(CefWindowHandle window, const CefString& text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_windowTexts[window] = text;
}

CefString ScriptedBackend::windowText(CefWindowHandle window) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_windowTexts.find(window);
    // An unknown handle yields an empty string.
    return found == m_windowTexts.end() ? CefString() : found->second;
}

void ScriptedBackend::showWindow(CefWindowHandle window, bool visible)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_windowVisible[window] = visible;
}

void ScriptedBackend::setWindowGeometry(CefWindowHandle window, const CefRect& rect)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_windowGeometry[window] = rect;
}

bool ScriptedBackend::windowVisible(CefWindowHandle window) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_windowVisible.find(window);
    // A handle that was never shown reads as hidden.
    return found != m_windowVisible.end() && found->second;
}

CefRect ScriptedBackend::windowGeometry(CefWindowHandle window) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_windowGeometry.find(window);
    // An unknown handle yields a default rectangle.
    return found == m_windowGeometry.end() ? CefRect() : found->second;
}
