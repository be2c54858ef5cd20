/*
 * Answers the requests the Remixery page sends over the bridge. handle looks the event name up in
 * kHandlers and calls the matching member with the reply to fill, the request and the page the
 * answer goes to. Handlers either fill the reply (installed apps, engine lists, tokens, language,
 * host, client and user config) or act through the launcher interfaces, skipping any that is null.
 * They also use WebViewControl to show, hide and spin the view. Launch and search requests are
 * turned into records by WebGameParser before they reach the game or main-window interfaces.
 */
#include "webrequesthandler.h"

#include "accountinfo.h"
#include "hubcore.h"
#include "iaccount.h"
#include "iburiedpoint.h"
#include "imainwindow.h"
#include "imygame.h"
#include "iremixery.h"
#include "isetting.h"
#include "isimulatormgr.h"
#include "istrategy.h"
#include "language.h"
#include "launcherinterfaces.h"
#include "remixerylogging.h"
#include "trustedorigins.h"
#include "vocabulary.h"
#include "webgameparser.h"
#include "webviewcontrol.h"

#include <QDebug>
#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace {

const QString kMethodPostStats = QStringLiteral("postStats");
const QString kStoreApp = QStringLiteral("com.android.vending");
// Used when a launch request has no shareId, or an empty one.
const QString kDefaultShareId = QStringLiteral("1");
// These are the codes passed to reportLaunch: install launches send kLaunchInstall, cloud launches
// kLaunchCloud, and both send kLaunchSource.
constexpr int kLaunchInstall = 1;
constexpr int kLaunchCloud = 2;
constexpr int kLaunchSource = 5;

QJsonObject dataOf(const QJsonObject& request)
{
    return request.value(QLatin1String("data")).toObject();
}

QString bannerLocationOf(const QJsonObject& request)
{
    // This is read from the request's top-level "ga" object, not from data. A missing level at any
    // point gives an empty string.
    return request.value(QLatin1String("ga")).toObject().value(QLatin1String("banner_location")).toString();
}

// Builds one {id, name, type} object per engine id, in the order given.
QJsonArray describeEngines(IMyGame* myGame, const QVector<QString>& ids)
{
    QJsonArray engines;
    for (const QString& id : ids) {
        engines.append(QJsonObject{{QStringLiteral("id"), id},
                                   {QStringLiteral("name"), myGame->engineName(id)},
                                   {QStringLiteral("type"), myGame->engineType(id)}});
    }
    return engines;
}

using StatsPost = QUuid (IBuriedpoint::*)(const QJsonObject&);

// Maps a stats table name to the IBuriedpoint method that posts it. Any other name gives null, and
// postStats then sends nothing.
StatsPost statsPostOf(const QString& table)
{
    if (table == QLatin1String("RemixeryModEvents"))
        return &IBuriedpoint::postModEvents;
    if (table == QLatin1String("RemixeryEffectsTriggered"))
        return &IBuriedpoint::postEffectsTriggered;
    if (table == QLatin1String("RemixeryUploadEffects"))
        return &IBuriedpoint::postUploadEffects;
    if (table == QLatin1String("RemixeryActiveUsers"))
        return &IBuriedpoint::postActiveUsers;
    return nullptr;
}

} // namespace

// In the order of the protocol's table; the first name that matches runs.
const WebRequestHandler::Entry WebRequestHandler::kHandlers[] = {
    {kMethodGetInstalledApps, &WebRequestHandler::getInstalledApps},
    {kMethodGetVmList, &WebRequestHandler::getVmList},
    {kMethodInstallOrPlayAppforVm, &WebRequestHandler::installOrPlayAppforVm},
    {kMethodOpenFarplay, &WebRequestHandler::openFarplay},
    {kMethodPushRealSearchResult, &WebRequestHandler::pushRealSearchResult},
    {kMethodNotifyClientRefresh, &WebRequestHandler::notifyClientRefresh},
    {kMethodCallClientToLogin, &WebRequestHandler::callClientToLogin},
    {kMethodGetUserToken, &WebRequestHandler::getUserToken},
    {kMethodRefreshAccessToken, &WebRequestHandler::refreshAccessToken},
    {kMethodGetLanguage, &WebRequestHandler::getLanguage},
    {kMethodGetHostConfig, &WebRequestHandler::getHostConfig},
    {kMethodGetClientConfig, &WebRequestHandler::getClientConfig},
    {kMethodOpenStreamGame, &WebRequestHandler::openStreamGame},
    {kMethodCloseClientLoading, &WebRequestHandler::closeClientLoading},
    {kMethodOpenClientLoading, &WebRequestHandler::openClientLoading},
    {kMethodCloseBootAnimation, &WebRequestHandler::closeBootAnimation},
    {kMethodChangeBannerBackgroundImage, &WebRequestHandler::changeBannerBackgroundImage},
    {kMethodServierWorkerUpdateSuccess, &WebRequestHandler::servierWorkerUpdateSuccess},
    {kMethodOnSearchInGooglePlay, &WebRequestHandler::onSearchInGooglePlay},
    {kMethodOpenShare, &WebRequestHandler::openShare},
    {kMethodRMGameBack, &WebRequestHandler::rmGameBack},
    {kMethodPostStats, &WebRequestHandler::postStats},
    {kMethodGetUserConfig, &WebRequestHandler::getUserConfig},
    {kMethodPostWebVersionInfo, &WebRequestHandler::postWebVersionInfo},
    {kMethodOnWebLogger, &WebRequestHandler::onWebLogger},
};

WebRequestHandler::WebRequestHandler(WebViewControl& views, const LauncherInterfaces& launcher)
    : m_views(views)
    , m_launcher(launcher)
{
}

bool WebRequestHandler::handle(const QString& event, QJsonObject& reply, const QJsonObject& request, int page)
{
    // This is a linear search over the table. False tells the caller no handler exists, and the
    // reply is left as given.
    for (const Entry& entry : kHandlers) {
        if (entry.event == event) {
            (this->*entry.handler)(reply, request, page);
            return true;
        }
    }
    return false;
}

void WebRequestHandler::getInstalledApps(QJsonObject& reply, const QJsonObject&, int)
{
    reply = m_views.installedAppsJson();
}

void WebRequestHandler::getVmList(QJsonObject& reply, const QJsonObject& request, int)
{
    const QJsonObject data = dataOf(request);
    const QString package = data.value(QLatin1String("packageName")).toString();
    IMyGame* myGame = m_launcher.myGame;
    if (package.isEmpty() || !myGame)
        return;
    // Both lists are built before the method check, but only a "play" request gets them. Any other
    // method, an empty package or no game interface leaves the reply empty.
    const QJsonArray installed = describeEngines(myGame, myGame->enginesWith(package));
    const QJsonArray uninstalled = describeEngines(myGame, myGame->enginesWithout(package));
    if (data.value(QLatin1String("method")).toString() != QLatin1String("play"))
        return;
    reply.insert(QStringLiteral("installed"), installed);
    reply.insert(QStringLiteral("uninstalled"), uninstalled);
    reply.insert(QStringLiteral("defaultEngines"), myGame->defaultEngines(package));
}

void WebRequestHandler::installOrPlayAppforVm(QJsonObject&, const QJsonObject& request, int)
{
    launch(request, true);
}

void WebRequestHandler::openFarplay(QJsonObject&, const QJsonObject& request, int)
{
    launch(request, false);
}

// lookUpApk is true for install-or-play and false for cloud play. It decides whether the apk
// address is fetched and which launch kind is reported.
void WebRequestHandler::launch(const QJsonObject& request, bool lookUpApk)
{
    const QJsonObject data = dataOf(request);
    const QString location = bannerLocationOf(request);
    const LauncherInterfaces& interfaces = m_launcher;

    AppEntry app;
    // The same data is parsed twice, as an app and as a game. Each record takes its banner
    // location from the request's ga object.
    WebGameParser::parseWebGame(data, WebGameParser::App, &app);
    app.bannerLocation = location;
    // May run a local event loop until the moded game list knows the address.
    if (lookUpApk && interfaces.remixery)
        app.apkUrl = interfaces.remixery->apkUrl(app.packageName, true);

    GameEntry game;
    WebGameParser::parseWebGame(data, WebGameParser::Game, &game);
    game.bannerLocation = location;

    if (IMyGame* myGame = interfaces.myGame) {
        myGame->installOrPlay(app);
        // An absent or empty shareId becomes kDefaultShareId. The share is set after installOrPlay
        // and before openGame.
        QString shareId = data.value(QLatin1String("shareId")).toString();
        if (shareId.isEmpty())
            shareId = kDefaultShareId;
        myGame->setShareId(PackageShare(app.packageName, shareId));
        myGame->openGame(game);
    }
    if (IStrategy* strategy = interfaces.strategy) {
        // Install launches report the app's instance and package. Cloud launches report no
        // instance and the game's package.
        if (lookUpApk)
            strategy->reportLaunch(app.instance, app.packageName, kLaunchInstall, kLaunchSource);
        else
            strategy->reportLaunch(QString(), game.packageName, kLaunchCloud, kLaunchSource);
    }
}

void WebRequestHandler::pushRealSearchResult(QJsonObject&, const QJsonObject& request, int)
{
    IMainWindow* mainWindow = m_launcher.mainWindow;
    if (!mainWindow)
        return;
    QList<SearchResultApp> results;
    const QJsonArray items = request.value(QLatin1String("data")).toArray();
    for (const QJsonValue& item : items) {
        // Non-objects and promoted apps are skipped. For example, three items with one promoted
        // give two results.
        if (!item.isObject() || item.toObject().value(QLatin1String("is_promoted_app")).toBool())
            continue;
        SearchResultApp result;
        WebGameParser::parseWebGame(item.toObject(), WebGameParser::SearchResult, &result);
        results.append(result);
    }
    // The context clientRealSearch stored travels with the results.
    mainWindow->showRealSearchResult(results, m_views.searchContext());
}

void WebRequestHandler::notifyClientRefresh(QJsonObject&, const QJsonObject&, int page)
{
    // The body ignores the type and runs once for the Remixery page. It hides the view and
    // restarts the lookup, which reloads the address or shows the offline page.
    for (int type : m_views.typesReachedBy(page)) {
        Q_UNUSED(type)
        m_views.setViewVisible(false, page);
        m_views.lookUpHost(page);
    }
}

void WebRequestHandler::callClientToLogin(QJsonObject&, const QJsonObject&, int)
{
    if (IMainWindow* mainWindow = m_launcher.mainWindow)
        mainWindow->requestLogin();
}

void WebRequestHandler::getUserToken(QJsonObject& reply, const QJsonObject&, int)
{
    if (IAccount* account = m_launcher.account) {
        // Without an account interface nothing is filled. A signed-out account also leaves the
        // reply empty, since fillUserToken then adds nothing.
        const ACCOUNTINFO info = account->accountInfo();
        fillUserToken(reply, info);
    }
}

void WebRequestHandler::refreshAccessToken(QJsonObject&, const QJsonObject&, int)
{
    if (IAccount* account = m_launcher.account)
        account->refreshAccessToken();
}

void WebRequestHandler::getLanguage(QJsonObject& reply, const QJsonObject&, int)
{
    const QString code = Language::instance()->getCurrentLD().code;
    // Both keys carry the current code, whereas WebManager::updateLanguage sends "en" as the
    // default.
    reply.insert(QStringLiteral("language"), code);
    reply.insert(QStringLiteral("defaultLanguage"), code);
}

void WebRequestHandler::getHostConfig(QJsonObject& reply, const QJsonObject&, int)
{
    const QMap<QString, QString> hosts = Hubcore::instance()->getHostMap();
    // Each service name becomes a reply key, with its base address as the value.
    for (auto it = hosts.cbegin(); it != hosts.cend(); ++it)
        reply.insert(it.key(), it.value());
}

void WebRequestHandler::getClientConfig(QJsonObject& reply, const QJsonObject&, int)
{
    if (ISimulatorMgr* simulatorMgr = m_launcher.simulatorMgr) {
        reply.insert(QStringLiteral("x_version"), simulatorMgr->clientVersion());
        // The machine uuid is sent without braces.
        reply.insert(QStringLiteral("uuid"), simulatorMgr->machineUuid().toString(QUuid::WithoutBraces));
    }
    if (IStrategy* strategy = m_launcher.strategy)
        reply.insert(QStringLiteral("systemConfig"), strategy->systemConfig());
}

void WebRequestHandler::openStreamGame(QJsonObject&, const QJsonObject& request, int)
{
    const QString url = dataOf(request).value(QLatin1String("steam_appp_url")).toString();
    StreamClickStats stats;
    // Empty parts are kept: an address ending in "/" has an empty id.
    stats.appId = url.split(QLatin1Char('/')).last();
    stats.bannerLocation = bannerLocationOf(request);
    if (IBuriedpoint* buriedpoint = m_launcher.buriedpoint)
        buriedpoint->postStreamGameClick(stats);
    if (IMyGame* myGame = m_launcher.myGame)
        myGame->openStoreUrl(url);
}

void WebRequestHandler::closeClientLoading(QJsonObject&, const QJsonObject&, int page)
{
    for (int type : m_views.typesReachedBy(page)) {
        // Stops the spinner and shows the view, the reverse of openClientLoading.
        m_views.setSpinnerRunning(type, false);
        m_views.setViewVisible(true, page);
    }
}

void WebRequestHandler::openClientLoading(QJsonObject&, const QJsonObject&, int page)
{
    IMainWindow* mainWindow = m_launcher.mainWindow;
    for (int type : m_views.typesReachedBy(page)) {
        // The main window's own indicator, when it shows one, is enough.
        if (!mainWindow || !mainWindow->isLoadingShown())
            m_views.setSpinnerRunning(type, true);
        m_views.setViewVisible(false, page);
    }
}

void WebRequestHandler::closeBootAnimation(QJsonObject&, const QJsonObject&, int page)
{
    for (int type : m_views.typesReachedBy(page)) {
        // Only the Remixery type closes the boot animation and then resends the active page's
        // messages.
        if (type != WebViewControl::kRemixeryPage)
            continue;
        if (IMainWindow* mainWindow = m_launcher.mainWindow)
            mainWindow->closeBootAnimation(true);
        m_views.repeatActivePage();
    }
}

void WebRequestHandler::changeBannerBackgroundImage(QJsonObject&, const QJsonObject& request, int)
{
    BannerImage banner;
    WebGameParser::parseWebGame(dataOf(request), WebGameParser::Banner, &banner);
    if (IMainWindow* mainWindow = m_launcher.mainWindow)
        mainWindow->changeBannerBackground(banner);
}

void WebRequestHandler::servierWorkerUpdateSuccess(QJsonObject&, const QJsonObject&, int)
{
    qCInfo(lcRemixery) << "Web: servierWorkerUpdateSuccess";
    // Only sets the flag for clearing the web cache; nothing is cleared here.
    Hubcore::instance()->setClearWebCache(true);
}

void WebRequestHandler::onSearchInGooglePlay(QJsonObject&, const QJsonObject& request, int)
{
    if (IMainWindow* mainWindow = m_launcher.mainWindow)
        mainWindow->searchInGooglePlay(dataOf(request).value(QLatin1String("query")).toString());
}

void WebRequestHandler::openShare(QJsonObject&, const QJsonObject& request, int)
{
    const QString address = dataOf(request).value(QLatin1String("url")).toString();
    // An absent or non-string url reads as empty and is refused here.
    if (address.isEmpty()) {
        qCWarning(lcRemixery) << "[RM] openShare without an address: nothing opened";
        return;
    }
    const QUrl url(address, QUrl::TolerantMode);
    // A web page may hand the desktop web addresses only, never local files or programs.
    if (!TrustedOrigins::isWebAddress(url)) {
        qCWarning(lcRemixery) << "[RM] openShare refused an address that is not a web address:" << url.toString();
        return;
    }
    QDesktopServices::openUrl(url);
}

void WebRequestHandler::rmGameBack(QJsonObject&, const QJsonObject& request, int)
{
    const QJsonObject data = dataOf(request);
    // Without mod_id nothing happens. With it, an absent package still passes an empty string.
    if (!data.contains(QLatin1String("mod_id")))
        return;
    if (IMyGame* myGame = m_launcher.myGame)
        myGame->leaveRmGame(data.value(QLatin1String("package")).toString());
}

void WebRequestHandler::postStats(QJsonObject&, const QJsonObject& request, int)
{
    const QJsonObject data = dataOf(request);
    // The payload sits at data.data and must be an object. data.table chooses the post method.
    const QJsonValue stats = data.value(QLatin1String("data"));
    if (!stats.isObject())
        return;
    const StatsPost post = statsPostOf(data.value(QLatin1String("table")).toString());
    IBuriedpoint* buriedpoint = m_launcher.buriedpoint;
    // An unknown table or no stats interface drops the request without a log.
    if (post && buriedpoint)
        (buriedpoint->*post)(stats.toObject());
}

void WebRequestHandler::getUserConfig(QJsonObject& reply, const QJsonObject&, int)
{
    if (ISetting* setting = m_launcher.setting)
        reply.insert(QStringLiteral("one_button_config"), setting->oneButtonConfig());
}

void WebRequestHandler::postWebVersionInfo(QJsonObject&, const QJsonObject& request, int)
{
    // Logs the whole request, data included, as indented JSON.
    qCInfo(lcRemixery).noquote() << QStringLiteral("[postWebVersionInfo(RM)]:\r\n")
                             + QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Indented));
}

void WebRequestHandler::onWebLogger(QJsonObject&, const QJsonObject& request, int)
{
    // Only a string data is shown; any other type logs an empty string.
    qCInfo(lcRemixery) << request.value(QLatin1String("data")).toString();
}

void WebRequestHandler::fillUserToken(QJsonObject& target, const ACCOUNTINFO& info)
{
    // A signed-out account adds no keys. A signed-in one adds three fields from info and three
    // tokens from Hubcore's app config.
    if (!info.signedIn)
        return;
    const Hubcore* hubcore = Hubcore::instance();
    target.insert(QStringLiteral("email"), info.email);
    target.insert(QStringLiteral("token"), info.token);
    target.insert(QStringLiteral("userid"), info.userId);
    target.insert(QStringLiteral("xtoken"), hubcore->getAppConfigValue(UserXToken).toString());
    target.insert(QStringLiteral("accesstoken"), hubcore->getAppConfigValue(UserAccessToken).toString());
    target.insert(QStringLiteral("refreshtoken"), hubcore->getAppConfigValue(UserRefreshToken).toString());
}
