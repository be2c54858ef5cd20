#pragma once

#include "mywebenginepage.h"
#include "trustedorigins.h"

#include <QString>
#include <QUrl>

// The page of a Remixery view. Its bridge gives a document the user's tokens and lets it
// start installs and games, so the main frame shows only trusted origins (TrustedOrigins)
// and the local offline page. Frames of other origins load and show, as mod pages embed
// videos and other sites' widgets: Qt WebEngine's channel transport talks to the main
// frame alone, so they can neither reach the bridge nor hear from it. A main-frame
// navigation elsewhere is refused with a log line: the page showing stays, a link the user
// followed with a click or a key opens in the desktop's browser, and when the refused
// navigation was the client's own load of the application (or one of its redirects),
// ownLoadRefused asks for the offline page. GUI thread only.
class RemixeryWebPage : public MyWebEnginePage
{
    Q_OBJECT

public:
    RemixeryWebPage(const TrustedOrigins& origins, const QString& offlinePagePath, QObject* parent = nullptr);

    // Whether a document at url may use the bridge.
    bool isTrusted(const QUrl& url) const;
    bool isOfflinePage(const QUrl& url) const;
    // Whether the page refused a navigation of its main frame since the last call: Qt
    // reports that navigation as a failed load, which is none.
    bool takeRefusedNavigation();

signals:
    // The client's own load of the application led to an untrusted origin.
    void ownLoadRefused();

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    // Whether a navigation of that type follows the user's own click or key press in the
    // view; each act counts once.
    bool followsTheUser(NavigationType type) const;

    const TrustedOrigins m_origins;
    const QString m_offlinePagePath;
    bool m_refusedNavigation = false;
    bool m_ownLoad = false;  // the main frame's navigation under way is the client's load
};
