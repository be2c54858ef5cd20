#include "remixerywebpage.h"

#include "remixerylogging.h"

#include <QDebug>
#include <QDesktopServices>

#include <utility>

namespace {

int portOf(const QUrl& url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

} // namespace

RemixeryWebPage::RemixeryWebPage(const QUrl& application, const QString& offlinePagePath, QObject* parent)
    : MyWebEnginePage(parent)
    , m_application(application)
    , m_offlinePagePath(offlinePagePath)
{
}

bool RemixeryWebPage::isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool RemixeryWebPage::isOfflinePage(const QUrl& url) const
{
    return url.isLocalFile() && url.toLocalFile() == m_offlinePagePath;
}

bool RemixeryWebPage::isTrusted(const QUrl& url) const
{
    if (url.isLocalFile())
        return isOfflinePage(url);
    return isWebAddress(url) && url.scheme() == m_application.scheme()
        && url.host().compare(m_application.host(), Qt::CaseInsensitive) == 0 && portOf(url) == portOf(m_application);
}

QString RemixeryWebPage::originText(const QUrl& url)
{
    return url.isLocalFile() ? url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment)
                             : url.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
}

bool RemixeryWebPage::takeRefusedNavigation()
{
    return std::exchange(m_refusedNavigation, false);
}

bool RemixeryWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    // A frame made empty by its parent has the parent's origin.
    if (isTrusted(url) || url == QUrl(QStringLiteral("about:blank")) || url == QUrl(QStringLiteral("about:srcdoc")))
        return true;
    qCWarning(lcRemixery) << "[RM] not loaded in the Remixery view, another origin:" << originText(url)
               << (isMainFrame ? "(page)" : "(frame)");
    if (isMainFrame) {
        m_refusedNavigation = true;
        if (type == NavigationTypeLinkClicked && isWebAddress(url))
            QDesktopServices::openUrl(url);
    }
    return false;
}
