/*
 * Lists, as data for the browser tests, each browser behaviour Farplay needs, so that one table
 * can drive the same checks against each engine back end. Each row names the Scenario to act out,
 * the observation fragments that must appear and those that must not. It also holds two texts, one
 * for each back end, which are null when that back end can show the behaviour and otherwise give
 * the reason it cannot.
 */
#pragma once

#include <QStringList>
#include <QVector>

// What a page or its user does in a scenario.
enum class Scenario {
    // Each enumerator is used by exactly one row of browserScenarios, and the rows follow this
    // order.
    PageLoads,
    HttpErrorStatus,
    UnresolvableHost,
    NetworkErrorOfTheHttpRange,
    Redirect,
    SubFrameLoadError,
    OwnSchemeLink,
    FrameOwnSchemeByScript,
    FrameOwnSchemeClicked,
    RightClick,
    FileDrag,
    FullScreenThenEscape,
    F12WithToolsEnabled,
    RefreshFromSubFrame,
    TitleChange,
    PopupOpens,
    PopupRefused,
    PopupClosesItself,
    PopupUnasked,
    FocusBeforeLoad,
    ResourceRequest,
    PointerLockAfterClick,
    PermissionRequest,
    RendererEnds,
};

// One browser behaviour Farplay relies on, as both engine back ends must show it: what
// happens, what the client and the launcher must then see (parts of observations), what
// they must not, and for each back end the reason it cannot show the behaviour, if so.
struct ScenarioRow
{
    const char* name;
    Scenario scenario;
    // These are fragments, not whole lines: "onLoadError(main, -105" has no closing parenthesis,
    // so it matches whatever follows the code.
    QStringList expected;
    // Fragments that no observation may contain; the list is empty when only the expected ones
    // matter.
    QStringList absent;
    // Null when the scripted back end can show the behaviour; otherwise, the reason it cannot.
    const char* outOfScriptedReach;
    // Null when the WebEngine back end can show the behaviour; otherwise, the reason it cannot.
    const char* outOfWebEngineReach;
};

// A function-local static, built once on the first call, so every caller gets a reference to the
// same table for the life of the program.
inline const QVector<ScenarioRow>& browserScenarios()
{
    // One reason, shared by the three rows that need a real page to load.
    static const char* const kNoPages = "the scripted back end has no pages to ask for";
    // Each row names its scenario explicitly, so the table stays correct even if rows are
    // reordered.
    static const QVector<ScenarioRow> rows{
        {"a page loads", Scenario::PageLoads, {"onLoadStart(main)", "onLoadEnd(200)", "url:/second"}, {"onLoadError"},
         nullptr, nullptr},
        {"an HTTP error status is a page that loaded", Scenario::HttpErrorStatus, {"onLoadEnd(404)"},
         {"onLoadError"}, nullptr, nullptr},
        {"an unresolvable host is a load error", Scenario::UnresolvableHost, {"onLoadError(main, -105"},
         {"onLoadEnd("}, nullptr, nullptr},
        {"a -3xx network error is a load error", Scenario::NetworkErrorOfTheHttpRange, {"onLoadError(main, -312"},
         {"onLoadEnd("}, nullptr, nullptr},
        {"the frame's address follows a redirect", Scenario::Redirect, {"onLoadEnd(200)", "url:/signin"}, {}, nullptr,
         nullptr},
        {"a sub-frame's load error", Scenario::SubFrameLoadError, {"onLoadError(sub, -105"}, {}, nullptr, nullptr},
        {"an own-scheme link goes to the launcher", Scenario::OwnSchemeLink,
         {"onExternalProtocol", "launcher:-showMainwindow"}, {"system:"}, nullptr, nullptr},
        {"a frame's own-scheme address by its script alone is refused", Scenario::FrameOwnSchemeByScript,
         {"OnBeforeBrowse(sub, script) refused"}, {"onExternalProtocol", "launcher:-showMainwindow", "system:"},
         nullptr, nullptr},
        {"a frame's own-scheme link the user clicks goes to the launcher", Scenario::FrameOwnSchemeClicked,
         {"OnBeforeBrowse(sub, user) allowed", "onExternalProtocol", "launcher:-showMainwindow"}, {"system:"}, nullptr,
         nullptr},
        {"a right click shows no menu", Scenario::RightClick, {"OnBeforeContextMenu"}, {"menu:shown"}, nullptr, nullptr},
        {"a file dragged in is refused", Scenario::FileDrag, {"drag:refused"}, {"drag:accepted"}, nullptr, nullptr},
        {"full screen, and Escape leaves it", Scenario::FullScreenThenEscape,
         {"onFullscreenChange(1)", "OnPreKeyEvent(27)", "onFullscreenChange(0)"}, {}, nullptr, nullptr},
        {"F12 opens the developer tools", Scenario::F12WithToolsEnabled, {"OnPreKeyEvent(123)", "devtools:shown"}, {},
         nullptr, nullptr},
        {"refresh() from a sub-frame", Scenario::RefreshFromSubFrame, {"onRefresh"}, {}, nullptr, nullptr},
        {"the page's title reaches the client", Scenario::TitleChange, {"OnTitleChange(Sky Racer)"}, {}, nullptr,
         nullptr},
        {"window.open makes a pop-up browser", Scenario::PopupOpens,
         {"OnBeforePopup(/popup)", "onBrowserCreated(popup)", "window:popup"}, {}, nullptr, nullptr},
        {"a pop-up the client refuses never comes", Scenario::PopupRefused, {"OnBeforePopup(/refused)"},
         {"onBrowserCreated(popup)", "window:popup"}, nullptr, nullptr},
        {"a pop-up's window.close() closes it", Scenario::PopupClosesItself, {"OnBeforeClose(popup)"},
         {"window:popup"}, nullptr, nullptr},
        {"a pop-up the user did not open never comes", Scenario::PopupUnasked, {"OnBeforePopup(/unasked)"},
         {"onBrowserCreated(popup)", "window:popup"}, nullptr, nullptr},
        {"the focus is refused before the first load", Scenario::FocusBeforeLoad, {"onSetFocus", "focus:refused"}, {},
         nullptr,
         "the GUI thread does not wait for the engine's thread: the client is never asked before the focus moves"},
        {"each request is shown to the client", Scenario::ResourceRequest, {"OnBeforeResourceLoad(/second)"}, {},
         kNoPages,
         "the QML view has no request interceptor of its own, and a profile's one can neither tell the browser "
         "nor wait on the GUI thread for the engine's answer"},
        {"the game page gets pointer lock after a click", Scenario::PointerLockAfterClick,
         {"OnTitleChange(pointer locked)"}, {"OnTitleChange(pointer refused)"}, kNoPages, nullptr},
        {"a permission request is refused at once", Scenario::PermissionRequest, {"OnTitleChange(location refused)"},
         {"OnTitleChange(location given)"}, kNoPages, nullptr},
        {"the page's renderer process ends", Scenario::RendererEnds, {"onRenderProcessTerminated(browser)"}, {},
         nullptr, nullptr},
    };
    return rows;
}
