#pragma once

#include "mywebenginepage.h"

#include <QString>
#include <QUrl>

// The page of a Remixery view. Its bridge gives a document the user's tokens and lets it
// start installs and games, so only the Remixery web application's own origin (scheme,
// host and port of the address the view was made for) and the local offline page may be
// shown in it: a frame of any other origin is not loaded. A link in the main frame to
// another http or https address opens in the desktop's browser instead, as shared links
// do. GUI thread only.
class RemixeryWebPage : public MyWebEnginePage
{
    Q_OBJECT

public:
    RemixeryWebPage(const QUrl& application, const QString& offlinePagePath, QObject* parent = nullptr);

    // Whether a document at url may use the bridge.
    bool isTrusted(const QUrl& url) const;
    bool isOfflinePage(const QUrl& url) const;
    // Whether url is a web address (http or https), the only kind handed to the desktop.
    static bool isWebAddress(const QUrl& url);
    // The origin of url as a log line names it.
    static QString originText(const QUrl& url);
    // Whether the page refused a navigation of its main frame since the last call: Qt
    // reports that navigation as a failed load, which is none.
    bool takeRefusedNavigation();

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    const QUrl m_application;
    const QString m_offlinePagePath;
    bool m_refusedNavigation = false;
};
