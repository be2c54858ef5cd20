#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>

#include "messagequeues.h"
#include "remixeryview.h"
#include "webrequesthandler.h"
#include "webviewcontrol.h"

class QHostInfo;
class QWidget;
struct LauncherInterfaces;

// The plug-in's web side: builds the Remixery view (a RemixeryView record it owns), watches
// its loading (time-out, retries after a reachability lookup, then the offline page), shows
// and hides it, and carries the bridge in both directions. Pages are addressed by type bits
// (8 is the Remixery page, the only one this plug-in creates); a mask reaches the view when
// it shares a bit with 8. GUI thread only; the outgoing messages are delivered by the
// queues' workers.
class WebManager : public QObject, public WebViewControl
{
    Q_OBJECT

public:
    static constexpr int kLoadTimeoutMs = 20000;

    // The interfaces must outlive the manager; they are read at each use, so the plug-in
    // may fill them after making it.
    explicit WebManager(const LauncherInterfaces& launcher, QObject* parent = nullptr);
    // Messages still waiting are discarded.
    ~WebManager() override;

    void createBrowser(int type, const QString& url, QWidget* parent);
    void lookUpHost(int type) override;
    void sendMessage(int page, const QString& event, const QJsonObject& data);
    void setViewVisible(bool visible, int pageMask) override;
    // Tells the web application which launcher page is current. Returns whether the page
    // active before was not the Remixery page; false, sending nothing, for an unforced
    // switch to the active page.
    bool switchPage(int page, bool force);

    void updateLanguage(const QString& language);
    void updateUserConfig(int value);
    void clientGotoSearch(const QString& query);
    void clientRealSearch(const QString& query, const QVariant& context);
    void notifyInstalledAppsChanged();

    // Runs the handler of one bridge request; an event without a handler does nothing and
    // gives false.
    bool dispatchRequest(const QString& event, QJsonObject& reply, const QJsonObject& request, int page);
    QJsonObject installedAppsJson() const override;
    QVariant searchContext() const override { return m_searchContext; }

    // Tests shorten the load time-out; call before createBrowser.
    void setLoadTimeout(int milliseconds) { m_loadTimeoutMs = milliseconds; }
    // The folder of the local pages and images (www/, image/); the program's own by
    // default. Tests give one of their own.
    void setProgramFolder(const QString& folder) { m_programFolder = folder; }

private slots:
    void onLookedUp_Remixery(const QHostInfo& host);
    void onTimeOut();
    void onHtmlData(const QString& data);
    void onLoadFinished(bool ok);

private:
    // What the request handlers may do to the views.
    QList<int> typesReachedBy(int mask) const override;
    void setSpinnerRunning(int type, bool running) override;
    void repeatActivePage() override;

    // The view closed and deleted itself.
    void forgetView();
    QString offlinePagePath() const;
    void load(const QUrl& url);
    void loadOfflinePage();
    // Steps of a load that ended, or counts as ended: retries, the offline page, the view shown.
    void loadEnded(bool ok);

    const LauncherInterfaces& m_launcher;
    std::unique_ptr<RemixeryView> m_remixery;
    QVariant m_searchContext;
    int m_activePage = 1;
    int m_loadTimeoutMs = kLoadTimeoutMs;
    QString m_programFolder;
    WebRequestHandler m_requests;
    MessageQueues m_queues;  // its workers end before the bridge goes
};
