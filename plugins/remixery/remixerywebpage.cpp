#include "remixerywebpage.h"

#include "mywebengineviewrm.h"
#include "remixerylogging.h"

#include <QDebug>
#include <QDesktopServices>

#include <utility>

namespace {

// What a frame may load: never another scheme, which Chromium would hand to the desktop.
// (Frames of about:blank and about:srcdoc are not asked about.)
bool framesMayLoad(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return TrustedOrigins::isWebAddress(url) || scheme == QLatin1String("data") || scheme == QLatin1String("blob");
}

} // namespace

RemixeryWebPage::RemixeryWebPage(const TrustedOrigins& origins, const QString& offlinePagePath, QObject* parent)
    : MyWebEnginePage(parent)
    , m_origins(origins)
    , m_offlinePagePath(offlinePagePath)
{
    // Once a load has ended, what the page does next is the page's own doing.
    connect(this, &QWebEnginePage::loadFinished, this, [this] { m_ownLoad = false; });
}

bool RemixeryWebPage::isOfflinePage(const QUrl& url) const
{
    return url.isLocalFile() && url.toLocalFile() == m_offlinePagePath;
}

bool RemixeryWebPage::isTrusted(const QUrl& url) const
{
    return url.isLocalFile() ? isOfflinePage(url) : m_origins.contains(url);
}

bool RemixeryWebPage::takeRefusedNavigation()
{
    return std::exchange(m_refusedNavigation, false);
}

bool RemixeryWebPage::followsTheUser(NavigationType type) const
{
    if (type != NavigationTypeLinkClicked)
        return false;
    auto* view = qobject_cast<MyWebEngineViewRM*>(this->view());
    return view && view->takeUserActivation();
}

bool RemixeryWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (!isMainFrame) {
        if (framesMayLoad(url))
            return true;
        qCWarning(lcRemixery) << "[RM] not loaded in a frame of the Remixery view, not a web document:"
                              << TrustedOrigins::originText(url);
        return false;
    }
    // Only the client loads a typed address; a redirect continues the navigation it follows.
    if (type != NavigationTypeRedirect)
        m_ownLoad = type == NavigationTypeTyped;
    // A link the user followed uses up the user's act, wherever it leads.
    const bool byTheUser = followsTheUser(type);
    if (isTrusted(url))
        return true;

    m_refusedNavigation = true;
    const char* outcome = "(page)";
    if (byTheUser && TrustedOrigins::isWebAddress(url)) {
        outcome = "(page, opened in the desktop's browser)";
        QDesktopServices::openUrl(url);
    } else if (m_ownLoad) {
        outcome = "(page, the offline page shows instead)";
        emit ownLoadRefused();
    }
    qCWarning(lcRemixery) << "[RM] not loaded in the Remixery view, another origin:" << TrustedOrigins::originText(url)
                          << outcome;
    return false;
}
