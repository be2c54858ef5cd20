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
#include "vocabulary.h"
#include "waitloading.h"
#include "webbridge.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QHostInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTimer>
#include <QUrlQuery>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <algorithm>

namespace {

const char kSpinnerProperty[] = "spinner";
const char kTypeProperty[] = "type";
const char kTimerProperty[] = "timer";
const char kPageProperty[] = "page";

// Replies to these reach the Remixery page whatever mask the sender gave.
const QSet<QString>& alwaysToRemixery()
{
    static const QSet<QString> events{kMethodGetInstalledApps, kMethodGetVmList,           kMethodGetUserToken,
                                      kMethodRefreshAccessToken, kMethodGetLanguage,       kMethodCloseClientLoading,
                                      kMethodUpdateUserToken,   kMethodUpdateInstalledAppsNotification,
                                      kMethodOpenClientLoading};
    return events;
}

// Book-keeping properties hold guarded identities, so a vanished object reads as null.
void setReference(QObject* holder, const char* name, QObject* target)
{
    holder->setProperty(name, QVariant::fromValue(QPointer<QObject>(target)));
}

template <typename T>
T* reference(const QObject* holder, const char* name)
{
    return qobject_cast<T*>(holder->property(name).value<QPointer<QObject>>().data());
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
    // A view and spinner made without a parent widget have no other owner. A deleted view
    // leaves m_views, so the loop runs over a copy.
    const QMap<int, ViewInfo> views = m_views;
    for (const ViewInfo& info : views) {
        if (info.view && !info.view->parent())
            delete info.view;
        if (info.spinner && !info.spinner->parent())
            delete info.spinner;
    }
}

void WebManager::createBrowser(int type, const QString& url, QWidget* parent)
{
    VD_ASSERT_GUI_THREAD();
    // One view per type; a closed view left no entry (forgetView), so it may be made again.
    if (type != kRemixeryPage || m_views.contains(kRemixeryPage))
        return;

    auto* view = new MyWebEngineViewRM(parent);
    auto* page = new RemixeryWebPage(QUrl(url, QUrl::TolerantMode), offlinePagePath(), this);
    view->setPage(page);
    page->profile()->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    page->setBackgroundColor(Qt::transparent);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->settings()->setAttribute(QWebEngineSettings::WebGLEnabled, true);
    view->settings()->setAttribute(QWebEngineSettings::LocalStorageEnabled, true);

    auto* bridge = new WebBridge(this);
    connect(bridge, &WebBridge::htmlData, this, &WebManager::onHtmlData);

    auto* spinner = new Waitloading(m_programFolder + QStringLiteral("/image/lo.svg"), parent);
    m_views.insert(type, ViewInfo{view, bridge, spinner, url});
    connect(view, &QObject::destroyed, this, [this, type, page = QPointer<QWebEnginePage>(page)] {
        forgetView(type);
        if (page)
            page->deleteLater();
    });

    view->setContextMenuPolicy(Qt::NoContextMenu);
    setReference(page, kSpinnerProperty, spinner);
    page->setProperty(kTypeProperty, type);

    if (parent) {
        if (!parent->layout()) {
            auto* layout = new QBoxLayout(QBoxLayout::TopToBottom);
            layout->setContentsMargins(0, 0, 0, 0);
            parent->setLayout(layout);
        }
        parent->layout()->addWidget(view);
        view->adjustSize();
        view->resize(parent->size());
    }

    // The channel lives as long as the page it serves.
    auto* channel = new QWebChannel(page);
    channel->registerObject(QStringLiteral("webBridge"), bridge);
    page->setWebChannel(channel);

    qCInfo(lcRemixery) << "[booting time][start]: [rm webengine] set url";
    page->load(QUrl(url, QUrl::TolerantMode));

    auto* timer = new QTimer(this);
    setReference(page, kTimerProperty, timer);
    setReference(timer, kPageProperty, page);
    timer->setInterval(m_loadTimeoutMs);
    connect(timer, &QTimer::timeout, this, &WebManager::onTimeOut);
    timer->start();

    connect(page, &QWebEnginePage::loadFinished, this, &WebManager::onLoadFinished);

    setViewVisible(false, kRemixeryPage);
    lookUpHost(kRemixeryPage);
}

void WebManager::lookUpHost(int)
{
    const QUrl testUrl(Hubcore::instance()->getAppConfigValue(DomainTestHost).toString());
    const QString host = testUrl.host(QUrl::FullyDecoded);
    qCInfo(lcRemixery) << "domain test host:" << host;
    QHostInfo::lookupHost(host, this, &WebManager::onLookedUp_Remixery);
}

void WebManager::onLookedUp_Remixery(const QHostInfo& host)
{
    if (host.addresses().isEmpty()) {
        loadOfflinePage();
        return;
    }
    QWebEnginePage* page = remixeryPage();
    if (!page)
        return;
    page->load(QUrl(m_views.value(kRemixeryPage).url, QUrl::TolerantMode));
    // A load the client starts again has the same time-out as the first: a server that
    // never answers ends on the offline page, not on a blank pane.
    if (auto* timer = reference<QTimer>(page, kTimerProperty))
        timer->start(m_loadTimeoutMs);
}

void WebManager::onLoadFinished(bool ok)
{
    auto* page = qobject_cast<QWebEnginePage*>(sender());
    if (!page)
        return;
    // A navigation the page refused left the page as it was: nothing failed.
    auto* webPage = qobject_cast<RemixeryWebPage*>(page);
    const bool refused = webPage && webPage->takeRefusedNavigation();
    if (!ok && refused)
        return;
    const int type = page->property(kTypeProperty).toInt();
    if (type == kRemixeryPage) {
        if (!ok) {
            qCInfo(lcRemixery) << "[booting time][finish]: [rm webengine] load fail";
            if (webPage && webPage->isOfflinePage(page->requestedUrl())) {
                // Asking for it again would fail the same way, for ever.
                qCWarning(lcRemixery) << "[RM] the offline page did not load:" << offlinePagePath();
            } else if (m_loadRetries > 0) {
                --m_loadRetries;
                lookUpHost(kRemixeryPage);
            } else {
                loadOfflinePage();
            }
        } else {
            qCInfo(lcRemixery) << "[booting time][finish]: [rm webengine] load success";
        }
    }
    if (auto* timer = reference<QTimer>(page, kTimerProperty))
        timer->stop();
    if (auto* spinner = reference<Waitloading>(page, kSpinnerProperty)) {
        spinner->stop();
        setViewVisible(true, type);
    }
}

void WebManager::onTimeOut()
{
    auto* timer = qobject_cast<QTimer*>(sender());
    if (!timer)
        return;
    timer->stop();
    auto* page = reference<QWebEnginePage>(timer, kPageProperty);
    if (!page)
        return;
    emit page->loadFinished(false);
    if (page->property(kTypeProperty).toInt() == kRemixeryPage) {
        if (IMainWindow* mainWindow = m_launcher.mainWindow)
            mainWindow->closeBootAnimation(true);
    }
}

void WebManager::loadOfflinePage()
{
    const QString path = offlinePagePath();
    if (!QFile::exists(path))
        qCWarning(lcRemixery) << "[RM] offline page missing:" << path;
    QUrl url = QUrl::fromLocalFile(path);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("location"), QStringLiteral("remixery"));
    query.addQueryItem(QStringLiteral("lang"), Language::instance()->getCurrentLD().code);
    url.setQuery(query);
    if (QWebEnginePage* page = remixeryPage())
        page->load(url);
    if (IMainWindow* mainWindow = m_launcher.mainWindow)
        mainWindow->closeBootAnimation(true);
}

void WebManager::forgetView(int type)
{
    // The view closed and deleted itself: its bridge, spinner and waiting messages go too.
    const ViewInfo info = m_views.take(type);
    m_queues.drop(type);
    if (info.bridge)
        info.bridge->deleteLater();
    if (info.spinner)
        info.spinner->deleteLater();
}

QWebEnginePage* WebManager::remixeryPage() const
{
    const MyWebEngineViewRM* view = m_views.value(kRemixeryPage).view;
    return view ? view->page() : nullptr;
}

void WebManager::setViewVisible(bool visible, int pageMask)
{
    VD_ASSERT_GUI_THREAD();
    for (auto it = m_views.cbegin(); it != m_views.cend(); ++it) {
        if ((it.key() & pageMask) && it->view)
            it->view->setVisible(visible);
    }
}

bool WebManager::switchPage(int page, bool force)
{
    VD_ASSERT_GUI_THREAD();
    if (!force && page == m_activePage)
        return false;
    const bool result = m_activePage != kRemixeryPage;
    m_activePage = page;
    if (page == kRemixeryPage) {
        sendMessage(kRemixeryPage, kMethodOnPageviewShow, {{QStringLiteral("preview"), QStringLiteral("show")}});
    } else {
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
    if (IMainWindow* mainWindow = m_launcher.mainWindow)
        sendMessage(mainWindow->currentPage(), kMethodClientGotoSearch, {{QStringLiteral("query"), query}});
}

void WebManager::clientRealSearch(const QString& query, const QVariant& context)
{
    if (IMainWindow* mainWindow = m_launcher.mainWindow)
        sendMessage(mainWindow->currentPage(), kMethodClientRealSearch, {{QStringLiteral("query"), query}});
    m_searchContext = context;
}

void WebManager::notifyInstalledAppsChanged()
{
    sendMessage(kRemixeryPage, kMethodUpdateInstalledAppsNotification, installedAppsJson());
}

void WebManager::onHtmlData(const QString& data)
{
    auto* bridge = qobject_cast<WebBridge*>(sender());
    if (!bridge)
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return;
    int page = 0;
    for (auto it = m_views.cbegin(); it != m_views.cend(); ++it) {
        if (it->bridge != bridge)
            continue;
        // Only the Remixery web application itself may ask: the tokens and installs are its.
        const auto* webPage = it->view ? qobject_cast<const RemixeryWebPage*>(it->view->page()) : nullptr;
        if (!webPage || !webPage->isTrusted(webPage->url())) {
            qCWarning(lcRemixery) << "[RM] request refused from another origin:"
                       << (webPage ? RemixeryWebPage::originText(webPage->url()) : QStringLiteral("(no page)"));
            return;
        }
        page |= it.key();
    }
    QJsonObject reply;
    const QJsonObject request = document.object();
    dispatchRequest(request.value(QLatin1String("event")).toString(), reply, request, page);
    const QString callback = request.value(QLatin1String("callbackEvent")).toString();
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
    return {{QStringLiteral("action"), QStringLiteral("all")}, {QStringLiteral("apps"), apps}};
}

QList<int> WebManager::typesReachedBy(int mask) const
{
    QList<int> types;
    for (auto it = m_views.cbegin(); it != m_views.cend(); ++it) {
        if (it.key() & mask)
            types.append(it.key());
    }
    return types;
}

void WebManager::setSpinnerRunning(int type, bool running)
{
    Waitloading* spinner = m_views.value(type).spinner;
    if (!spinner)
        return;
    if (running)
        spinner->start();
    else
        spinner->stop();
}

void WebManager::repeatActivePage()
{
    switchPage(m_activePage, true);
}

void WebManager::sendMessage(int page, const QString& event, const QJsonObject& data)
{
    VD_ASSERT_GUI_THREAD();
    const QJsonObject message{{QStringLiteral("event"), event}, {QStringLiteral("page"), page},
                              {QStringLiteral("data"), data}};
    const int mask = alwaysToRemixery().contains(event) ? (page | kRemixeryPage) : page;
    for (auto it = m_views.cbegin(); it != m_views.cend(); ++it) {
        if (!(it.key() & mask))
            continue;
        m_queues.post(it.key(), it->bridge, message);
    }
}
