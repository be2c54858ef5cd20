/*
 * Builds and drives the one Remixery web view. createBrowser makes the RemixeryView record, starts
 * the first load with a time-out and starts a reachability lookup of the test host; that lookup
 * then reloads the address or falls back to the offline page. Every load end, from loadFinished or
 * from the timer, goes through loadEnded, which retries through another lookup while retries
 * remain, then loads the offline page, and shows the view in all cases. Requests from the page
 * arrive through the bridge's htmlData, are checked against the trusted origins, dispatched to the
 * request handler and answered under their callback event. m_remixery is the state the slots
 * share; it is reset when the view destroys itself.
 */
#include "webmanager.h"

#include "guithread.h"
#include "hubcore.h"
#include "imainwindow.h"
#include "isimulatormgr.h"
#include "language.h"
#include "launcherinterfaces.h"
#include "mywebengineviewrm.h"
#include "remixerylogging.h"
#include "remixerywebpage.h"
#include "trustedorigins.h"
#include "vocabulary.h"
#include "waitloading.h"
#include "webbridge.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QHostInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>

namespace {

// Replies to these reach the Remixery page whatever mask the sender gave.
const QSet<QString>& alwaysToRemixery()
{
    // sendMessage adds kRemixeryPage to the mask of any event in this set. So a message sent to
    // page 1 under one of these names still reaches the view while it exists.
    static const QSet<QString> events{kMethodGetInstalledApps, kMethodGetVmList,           kMethodGetUserToken,
                                      kMethodRefreshAccessToken, kMethodGetLanguage,       kMethodCloseClientLoading,
                                      kMethodUpdateUserToken,   kMethodUpdateInstalledAppsNotification,
                                      kMethodOpenClientLoading};
    return events;
}

} // namespace

WebManager::WebManager(const LauncherInterfaces& launcher, QObject* parent)
    : QObject(parent)
    , m_launcher(launcher)
    , m_programFolder(QCoreApplication::applicationDirPath())
    , m_requests(*this, launcher)
{
}

QString WebManager::offlinePagePath() const
{
    return m_programFolder + QStringLiteral("/www/offline.html");
}

WebManager::~WebManager()
{
    // The record goes with the manager; a view it deletes must not come back to it.
    if (m_remixery && m_remixery->view)
        disconnect(m_remixery->view, nullptr, this, nullptr);
}

void WebManager::createBrowser(int type, const QString& url, QWidget* parent)
{
    VD_ASSERT_GUI_THREAD();
    // One view; a closed view left no record (forgetView), so it may be made again.
    if (type != kRemixeryPage || m_remixery)
        return;

    // The same address seeds the trusted origins and is the one reloaded after each successful
    // lookup.
    const QUrl address(url, QUrl::TolerantMode);
    // The trusted set is computed once, from the host map as it stands when the view is made.
    const TrustedOrigins origins(address, Hubcore::instance()->getHostMap());
    qCInfo(lcRemixery) << "[RM] origins the Remixery view trusts:" << origins.texts();
    m_remixery = std::make_unique<RemixeryView>(address, origins, offlinePagePath(),
                                                m_programFolder + QStringLiteral("/image/lo.svg"), parent, this);
    RemixeryView& remixery = *m_remixery;
    connect(remixery.view, &QObject::destroyed, this, &WebManager::forgetView);
    connect(remixery.bridge, &WebBridge::htmlData, this, &WebManager::onHtmlData);
    // Queued: the page asks from within its navigation, which a new load must not enter.
    connect(remixery.page, &RemixeryWebPage::ownLoadRefused, this, [this] {
        if (!m_remixery)
            return;
        m_remixery->loadTimer.stop();
        loadOfflinePage();
    }, Qt::QueuedConnection);

    qCInfo(lcRemixery) << "[booting time][start]: [rm webengine] set url";
    remixery.loadTimer.setInterval(m_loadTimeoutMs);
    connect(&remixery.loadTimer, &QTimer::timeout, this, &WebManager::onTimeOut);
    load(address);
    connect(remixery.page, &QWebEnginePage::loadFinished, this, &WebManager::onLoadFinished);

    // The view stays hidden until loadEnded shows it.
    setViewVisible(false, kRemixeryPage);
    // This runs alongside the load just started. When the lookup resolves, it loads the address
    // again, restarting the time-out, or switches to the offline page.
    lookUpHost(kRemixeryPage);
}

void WebManager::load(const QUrl& url)
{
    // Every load the client starts has the time-out: a server that never answers ends on
    // the offline page, not on a blank pane.
    m_remixery->page->load(url);
    // start() on a running timer restarts it, so each load gets the full interval.
    m_remixery->loadTimer.start();
}

// The type argument is unused. The lookup is of the configured test host, not of the Remixery
// address, and its answer always goes to onLookedUp_Remixery.
void WebManager::lookUpHost(int)
{
    const QUrl testUrl(Hubcore::instance()->getAppConfigValue(DomainTestHost).toString());
    const QString host = testUrl.host(QUrl::FullyDecoded);
    qCInfo(lcRemixery) << "domain test host:" << host;
    QHostInfo::lookupHost(host, this, &WebManager::onLookedUp_Remixery);
}

void WebManager::onLookedUp_Remixery(const QHostInfo& host)
{
    // A test host with no addresses counts as offline.
    if (host.addresses().isEmpty())
        loadOfflinePage();
    else if (m_remixery)
        load(m_remixery->address);
}

void WebManager::onLoadFinished(bool ok)
{
    // A signal that comes after the view closed finds no record.
    if (!m_remixery)
        return;
    // A navigation the page refused left the page as it was: nothing failed.
    const bool refused = m_remixery->page->takeRefusedNavigation();
    if (!ok && refused)
        return;
    loadEnded(ok);
}

void WebManager::onTimeOut()
{
    if (!m_remixery)
        return;
    m_remixery->loadTimer.stop();
    loadEnded(false);
    // A time-out closes the boot animation even when loadEnded has just started a retry.
    if (IMainWindow* mainWindow = m_launcher.mainWindow)
        mainWindow->closeBootAnimation(true);
}

void WebManager::loadEnded(bool ok)
{
    // Precondition: a record exists; both callers check this before calling.
    RemixeryView& remixery = *m_remixery;
    if (!ok) {
        qCInfo(lcRemixery) << "[booting time][finish]: [rm webengine] load fail";
        // The failure cases are tried in order. If the offline page itself failed, the process
        // stops. Otherwise each retry costs one and starts a fresh lookup. For example, with
        // retries at 2, the first two failures each start a lookup and the third loads the offline
        // page.
        if (remixery.page->isOfflinePage(remixery.page->requestedUrl())) {
            // Asking for it again would fail the same way, for ever.
            qCWarning(lcRemixery) << "[RM] the offline page did not load:" << offlinePagePath();
        } else if (remixery.retries > 0) {
            --remixery.retries;
            lookUpHost(kRemixeryPage);
        } else {
            loadOfflinePage();
        }
    } else {
        qCInfo(lcRemixery) << "[booting time][finish]: [rm webengine] load success";
    }
    // Whatever the outcome, the timer and spinner stop and the view is shown, so a retry or the
    // offline page loads in a visible view.
    remixery.loadTimer.stop();
    if (remixery.spinner)
        remixery.spinner->stop();
    setViewVisible(true, kRemixeryPage);
}

void WebManager::loadOfflinePage()
{
    const QString path = offlinePagePath();
    // A missing file is only logged and the load still goes ahead. Its failure then comes back
    // through loadEnded, which does not ask for the offline page again.
    if (!QFile::exists(path))
        qCWarning(lcRemixery) << "[RM] offline page missing:" << path;
    QUrl url = QUrl::fromLocalFile(path);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("location"), QStringLiteral("remixery"));
    query.addQueryItem(QStringLiteral("lang"), Language::instance()->getCurrentLD().code);
    url.setQuery(query);
    // The page is loaded directly, not through load(), so the offline page has no time-out.
    if (m_remixery)
        m_remixery->page->load(url);
    if (IMainWindow* mainWindow = m_launcher.mainWindow)
        mainWindow->closeBootAnimation(true);
}

void WebManager::forgetView()
{
    // The view closed and is deleting itself (a widget tells so before its guards clear):
    // its bridge, spinner and waiting messages go too.
    m_remixery->view = nullptr;
    // Messages waiting for the view are dropped before the record, and with it the bridge they
    // would be posted to, goes away.
    m_queues.drop(kRemixeryPage);
    m_remixery.reset();
}

void WebManager::setViewVisible(bool visible, int pageMask)
{
    VD_ASSERT_GUI_THREAD();
    // Only the Remixery bit of the mask counts; a mask without it does nothing.
    if ((pageMask & kRemixeryPage) && m_remixery && m_remixery->view)
        m_remixery->view->setVisible(visible);
}

bool WebManager::switchPage(int page, bool force)
{
    VD_ASSERT_GUI_THREAD();
    if (!force && page == m_activePage)
        return false;
    // This compares against the page before the switch. For example, 1 to the Remixery page gives
    // true, while the Remixery page to 2 gives false.
    const bool result = m_activePage != kRemixeryPage;
    m_activePage = page;
    if (page == kRemixeryPage) {
        sendMessage(kRemixeryPage, kMethodOnPageviewShow, {{QStringLiteral("preview"), QStringLiteral("show")}});
    } else {
        // Any page other than 2 and 4 routes to home.
        const QString path = page == 4 ? QStringLiteral("gameCenter")
            : page == 2                ? QStringLiteral("farplay")
                                       : QStringLiteral("home");
        // Mask 7 is the launcher's own pages 1, 2 and 4.
        sendMessage(7, kMethodPageRouterTo, {{QStringLiteral("path"), path}});
        sendMessage(kRemixeryPage, kMethodOnPageviewShow, {{QStringLiteral("preview"), QStringLiteral("hide")}});
    }
    return result;
}

void WebManager::updateLanguage(const QString& language)
{
    sendMessage(kRemixeryPage, kMethodUpdateLanguage,
                {{QStringLiteral("language"), language}, {QStringLiteral("defaultLanguage"), QStringLiteral("en")}});
}

void WebManager::updateUserConfig(int value)
{
    sendMessage(kRemixeryPage, kMethodUpdateUserConfig, {{QStringLiteral("one_button_config"), value}});
}

void WebManager::clientGotoSearch(const QString& query)
{
    // The message goes to whatever page the main window reports as current. Without a main window
    // nothing is sent.
    if (IMainWindow* mainWindow = m_launcher.mainWindow)
        sendMessage(mainWindow->currentPage(), kMethodClientGotoSearch, {{QStringLiteral("query"), query}});
}

void WebManager::clientRealSearch(const QString& query, const QVariant& context)
{
    if (IMainWindow* mainWindow = m_launcher.mainWindow)
        sendMessage(mainWindow->currentPage(), kMethodClientRealSearch, {{QStringLiteral("query"), query}});
    // The context is stored even without a main window. The handler hands it back with the search
    // results through searchContext.
    m_searchContext = context;
}

void WebManager::notifyInstalledAppsChanged()
{
    sendMessage(kRemixeryPage, kMethodUpdateInstalledAppsNotification, installedAppsJson());
}

void WebManager::onHtmlData(const QString& data)
{
    if (!m_remixery)
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data.toUtf8(), &error);
    // Malformed JSON is dropped with no reply and no log.
    if (error.error != QJsonParseError::NoError)
        return;
    // Only the Remixery web application itself may ask: the tokens and installs are its. The
    // channel hears the main frame alone, so its document is the one asking.
    const QUrl asking = m_remixery->page->url();
    if (!m_remixery->page->isTrusted(asking)) {
        qCWarning(lcRemixery) << "[RM] request refused from another origin:" << TrustedOrigins::originText(asking);
        return;
    }
    // Replies go to the Remixery page, whatever the request names.
    const int page = kRemixeryPage;
    QJsonObject reply;
    const QJsonObject request = document.object();
    // An unknown event leaves the reply empty; a callback still receives it below.
    dispatchRequest(request.value(QLatin1String("event")).toString(), reply, request, page);
    const QString callback = request.value(QLatin1String("callbackEvent")).toString();
    // Without callbackEvent the reply is dropped. With one, the reply is sent as that event's
    // data.
    if (!callback.isEmpty())
        sendMessage(page, callback, reply);
}

bool WebManager::dispatchRequest(const QString& event, QJsonObject& reply, const QJsonObject& request, int page)
{
    return m_requests.handle(event, reply, request, page);
}

QJsonObject WebManager::installedAppsJson() const
{
    QJsonArray apps;
    if (ISimulatorMgr* simulatorMgr = m_launcher.simulatorMgr) {
        QStringList packages;
        // Packages from every engine are merged, deduplicated and sorted, so a package installed
        // in two engines is listed once.
        const QMap<QString, QList<InstalledApp>> installed = simulatorMgr->installedApps();
        for (const QList<InstalledApp>& engineApps : installed) {
            for (const InstalledApp& app : engineApps)
                packages.append(app.packageName);
        }
        packages.removeDuplicates();
        std::sort(packages.begin(), packages.end());
        for (const QString& package : qAsConst(packages))
            apps.append(QJsonObject{{QStringLiteral("package_name"), package}});
        // Listed last, even when it is installed too.
        if (simulatorMgr->hasPlayStore())
            apps.append(QJsonObject{{QStringLiteral("package_name"), QStringLiteral("com.android.vending")}});
    }
    // The result has the shape {action: "all", apps: [{package_name}, ...]}. apps stays empty
    // without a simulator manager.
    return {{QStringLiteral("action"), QStringLiteral("all")}, {QStringLiteral("apps"), apps}};
}

QList<int> WebManager::typesReachedBy(int mask) const
{
    // Only the Remixery type exists here, and only while its record does.
    return m_remixery && (mask & kRemixeryPage) ? QList<int>{kRemixeryPage} : QList<int>();
}

void WebManager::setSpinnerRunning(int type, bool running)
{
    // Another type, or no view, leaves nothing to start or stop.
    Waitloading* spinner = type == kRemixeryPage && m_remixery ? m_remixery->spinner.data() : nullptr;
    if (!spinner)
        return;
    if (running)
        spinner->start();
    else
        spinner->stop();
}

void WebManager::repeatActivePage()
{
    // The switch is forced so the active page's messages are sent again although the page has not
    // changed.
    switchPage(m_activePage, true);
}

void WebManager::sendMessage(int page, const QString& event, const QJsonObject& data)
{
    VD_ASSERT_GUI_THREAD();
    const QJsonObject message{{QStringLiteral("event"), event}, {QStringLiteral("page"), page},
                              {QStringLiteral("data"), data}};
    // For example, page 1 with an event in alwaysToRemixery gives the mask 1 | kRemixeryPage. Any
    // other event keeps mask 1, and nothing is posted, since only the Remixery view receives here.
    const int mask = alwaysToRemixery().contains(event) ? (page | kRemixeryPage) : page;
    if ((mask & kRemixeryPage) && m_remixery)
        m_queues.post(kRemixeryPage, m_remixery->bridge, message);
}
