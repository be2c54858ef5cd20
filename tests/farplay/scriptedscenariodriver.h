/*
 * Drives the scenarios on the scripted engine: instead of loading real pages, each scenario fires
 * the scripted browser's events directly, in the order the engine would report them. start()
 * brings the engine up with the test's launcher server and opens one browser on /first. reset()
 * closes open pop-ups, returns the main frame to /first, clears the records and snapshots the
 * browser's counters. act() fires the scenario's events. shown() then reports only counters that
 * grew since that snapshot, plus the state of pop-ups and dev tools. reset() must come before each
 * act() so that the baseline matches.
 */
#pragma once

#include "farplayengine.h"
#include "scenariodriver.h"

#include <QTest>

// The scenarios on the scripted back end: the driver plays the page and its user with the
// scripted browser's events, as the engine would report them.
class ScriptedScenarioDriver : public ScenarioDriver
{
public:
    bool start() override
    {
        // A home that failed to set up ends the start before the engine is touched.
        if (!m_home.isValid() || !startFarplayEngine(m_home, m_launcher, true))
            return false;
        CefWindowInfo windowInfo;
        windowInfo.SetAsChild(0x42, CefRect{0, 0, 800, 600});
        // The browser uses the scenario client that shares the recording, so every event the
        // driver fires lands in the same call list.
        if (!CefBrowserHost::CreateBrowser(windowInfo, m_client.get(), url("/first"), CefBrowserSettings(), nullptr,
                                           nullptr))
            return false;
        // Creation is asynchronous, so the newest scripted browser is taken as the main one only
        // after exactly one non-popup browser has been reported created, waiting at most 5 s.
        if (!waitUntil([this] { return m_recording.count(QStringLiteral("onBrowserCreated(browser)")) == 1; }))
            return false;
        m_browser = backend()->browsers().back();
        return true;
    }

    void stop() override
    {
        // The recording is detached from the client before shutdown, so the client holds no widget
        // handler while the engine shuts down.
        m_client->setWidgetHandler(nullptr);
        CefShutdown();
    }

    bool reset() override
    {
        for (const CefRefPtr<ScriptedBrowser>& browser : backend()->browsers()) {
            // Pop-ups that are already closed are skipped. CloseBrowser(false) is not a forced
            // close, so the wait below, not this loop, decides when they are gone.
            if (browser->IsPopup() && !browser->closed)
                browser->CloseBrowser(false);
        }
        if (!waitUntil([this] { return openPopups() == 0; }))
            return false;
        m_browser->mainFrame()->setUrl(url("/first"));
        m_recording.refuseFocus = true;  // the widget has not seen its page load
        // The records are cleared after the pop-ups close and the address is reset, so the closing
        // pop-ups' OnBeforeClose notes are not observed. This also switches the client's dev tools
        // back off.
        clearRecords();
        // This is the baseline for shown(). Counters are compared only as increases, so events
        // from earlier scenarios do not appear in later observations.
        m_base = Counters(*m_browser);
        return true;
    }

    void act(Scenario scenario) override
    {
        // The scripted main frame, taken as the CefFrame that the do* events expect.
        CefRefPtr<CefFrame> main = m_browser->mainFrame().get();
        switch (scenario) {
        case Scenario::PageLoads:
            m_browser->doLoadStart(main);
            // The address changes between the load's start and its end, as a committed navigation
            // would, so the observation reads url:/second.
            m_browser->mainFrame()->setUrl(url("/second"));
            m_browser->doLoadEnd(main, 200);
            break;
        case Scenario::HttpErrorStatus: m_browser->doLoadEnd(main, 404); break;
        case Scenario::UnresolvableHost:
            m_browser->doLoadError(main, ERR_NAME_NOT_RESOLVED, "net::ERR_NAME_NOT_RESOLVED", "https://x.invalid/");
            break;
        case Scenario::NetworkErrorOfTheHttpRange:
            m_browser->doLoadError(main, cef_errorcode_t(-312), "net::ERR_UNSAFE_PORT", "http://127.0.0.1:6000/");
            break;
        case Scenario::Redirect:
            // What the engine shows of a redirect: the frame commits the final address.
            m_browser->mainFrame()->setUrl(url("/signin"));
            m_browser->doLoadEnd(main, 200);
            break;
        case Scenario::SubFrameLoadError:
            // A new sub-frame is added, so the failure belongs to a sub-frame and the main frame
            // is left as it was.
            m_browser->doLoadError(m_browser->addSubFrame("ad", "https://ads.test/").get(), ERR_NAME_NOT_RESOLVED,
                                   "net::ERR_NAME_NOT_RESOLVED", "https://ads.test/");
            break;
        case Scenario::OwnSchemeLink: m_browser->doExternalProtocol("velmora://library/open"); break;
        case Scenario::FrameOwnSchemeByScript:
        case Scenario::FrameOwnSchemeClicked:
            // The last argument tells whether a user's click started it; the by-script and clicked
            // scenarios differ only there.
            m_browser->doExternalProtocol("velmora://ad/open", m_browser->addSubFrame("ad", "https://ads.test/").get(),
                                          scenario == Scenario::FrameOwnSchemeClicked);
            break;
        case Scenario::RightClick: m_browser->doContextMenu(); break;
        case Scenario::FileDrag: m_browser->doDragFile("/tmp/notes.txt"); break;
        case Scenario::FullScreenThenEscape:
            m_browser->doFullscreen(true);
            m_browser->doKeyDown(VK_ESCAPE);
            // The page leaves full screen when the client's script runs in it.
            if (waitUntil([this] { return !m_browser->mainFrame()->scripts().empty(); }))
                m_browser->doFullscreen(false);
            break;
        case Scenario::F12WithToolsEnabled:
            // This is switched off again by clearRecords() in the next reset, so only this
            // scenario runs with dev tools enabled.
            SimpleHandler::devToolsEnabled = true;
            m_browser->doKeyDown(VK_F12);
            break;
        case Scenario::RefreshFromSubFrame:
            m_browser->callFunction(m_browser->addSubFrame("inner", url("/inner")), "refresh");
            break;
        case Scenario::TitleChange: m_browser->doTitle("Sky Racer"); break;
        case Scenario::PopupOpens: m_browser->doPopup(url("/popup")); break;
        case Scenario::PopupRefused: m_browser->doPopup(url("/refused")); break;
        case Scenario::PopupClosesItself:
            // The close below is sent only if this becomes the single open pop-up within 5 s;
            // otherwise the scenario ends with nothing closed.
            m_browser->doPopup(url("/popup"));
            // The engine's answer to the page's window.close() is the browser's close.
            if (waitUntil([this] { return openPopups() == 1; }))
                backend()->browsers().back()->CloseBrowser(false);
            break;
        case Scenario::PopupUnasked: m_browser->doPopup(url("/unasked"), false); break;
        case Scenario::FocusBeforeLoad: m_browser->doFocusRequest(); break;
        case Scenario::RendererEnds: m_browser->doRenderProcessTerminated(TS_PROCESS_WAS_KILLED); break;
        // No events are fired for these scenarios on this back end, so act() returns without doing
        // anything.
        case Scenario::ResourceRequest:
        case Scenario::PointerLockAfterClick:
        case Scenario::PermissionRequest: break;
        }
    }

protected:
    QStringList shown() const override
    {
        const Counters now(*m_browser);
        QStringList shown;
        // Each check compares against the baseline taken in reset(): with menusShown at 3 at reset
        // and 4 now, menu:shown is reported, while 3 and 3 reports nothing.
        if (now.osExecutions > m_base.osExecutions)
            shown << QStringLiteral("system:");
        if (now.menusShown > m_base.menusShown)
            shown << QStringLiteral("menu:shown");
        if (now.dragsRefused > m_base.dragsRefused)
            shown << QStringLiteral("drag:refused");
        if (now.dragsAccepted > m_base.dragsAccepted)
            shown << QStringLiteral("drag:accepted");
        if (now.focusRefusals > m_base.focusRefusals)
            shown << QStringLiteral("focus:refused");
        // Dev tools and open pop-ups are read as current state, not as growth since the reset.
        if (m_browser->devToolsShown)
            shown << QStringLiteral("devtools:shown");
        if (openPopups() > 0)
            shown << QStringLiteral("window:popup");
        return shown;
    }

    std::string mainFrameUrl() const override { return m_browser->mainFrame()->GetURL().ToString(); }

private:
    // A snapshot of the scripted browser's running counters. A default-constructed one is all
    // zeros until the first reset() replaces it.
    struct Counters
    {
        Counters() = default;
        explicit Counters(const ScriptedBrowser& browser)
            : osExecutions(browser.osExecutions)
            , menusShown(browser.menusShown)
            , dragsRefused(browser.dragsRefused)
            , dragsAccepted(browser.dragsAccepted)
            , focusRefusals(browser.focusRefusals)
        {
        }
        int osExecutions = 0;
        int menusShown = 0;
        int dragsRefused = 0;
        int dragsAccepted = 0;
        int focusRefusals = 0;
    };

    static ScriptedBackend* backend() { return ScriptedBackend::current(); }
    static std::string url(const char* path) { return std::string("https://game.test") + path; }
    // Counts pop-up browsers that are not yet closed; only pop-ups are counted.
    static int openPopups()
    {
        int open = 0;
        for (const CefRefPtr<ScriptedBrowser>& browser : backend()->browsers())
            open += browser->IsPopup() && !browser->closed ? 1 : 0;
        return open;
    }

    CefRefPtr<ScriptedBrowser> m_browser;
    Counters m_base;
};
