/*
 * Implements the plug-in object. Its constructor binds to the process's launcher interfaces,
 * creates the web manager and the list fetcher, and feeds each arrived list body to the shared
 * ModedGameList. prepare fills those interfaces, start hooks account and setting notifications
 * only where the feature is supported, and stop halts the fetcher before emptying them. Most
 * browser calls are forwarded to the web manager after a GUI-thread check, and the mod list
 * queries go to ModedGameList::shared(). Country code events start list requests, and the HTTP
 * callbacks pass their tasks to the fetcher.
 */
#include "remixeryplugin.h"

#include "bevent.h"
#include "countrycodechangeevent.h"
#include "guithread.h"
#include "hubcore.h"
#include "iaccount.h"
#include "ihttpdaomgr.h"
#include "imygame.h"
#include "isetting.h"
#include "isimulatormgr.h"
#include "language.h"
#include "launcherinterfaces.h"
#include "modedgamelist.h"
#include "pluginids.h"
#include "remixerylogging.h"
#include "vocabulary.h"
#include "webmanager.h"

#include <QDebug>

// m_launcher refers to the process's LauncherInterfaces, so the web manager and the fetcher given
// it see what prepare later assigns into it; this plug-in is the fetcher's download handle.
RemixeryPlugin::RemixeryPlugin()
    : m_launcher(LauncherInterfaces::current())
    , m_webManager(new WebManager(m_launcher, this))
    , m_listFetcher(m_launcher, this)
{
    // Each finished body replaces the shared list, which tells its observers.
    connect(&m_listFetcher, &ModedGameListFetcher::listArrived, this,
            [](const QByteArray& body) { ModedGameList::shared().parse(body); });
}

RemixeryPlugin::~RemixeryPlugin()
{
    // First of all, so that no HTTP callback reaches an object that is going away.
    if (IHttpDaoMgr* manager = Hubcore::instance()->getHttpDaoMgr())
        manager->removeHandle(this);
}

QObject* RemixeryPlugin::getObject()
{
    return this;
}

QUuid RemixeryPlugin::getUuid()
{
    return kRemixeryPluginId;
}

void RemixeryPlugin::getInfo(PluginInfo*) {}

bool RemixeryPlugin::prepare(IPluginManager* manager, int*)
{
    if (!manager)
        return false;
    // Assigning through the reference fills the one object that the web manager and the fetcher
    // also hold.
    m_launcher = LauncherInterfaces::fetch(manager);
    return true;
}

bool RemixeryPlugin::init()
{
    // With a direct connection, updateLanguage runs inside the emit on the emitting thread, and it
    // asserts that this is the GUI thread.
    connect(Language::instance(), &Language::languageChange, this,
            [this](const QString& language) { updateLanguage(language); }, Qt::DirectConnection);
    return true;
}

bool RemixeryPlugin::initFinished()
{
    return true;
}

bool RemixeryPlugin::start()
{
    // An unsupported machine still counts as started, with nothing hooked up.
    if (!isRemixerySupported())
        return true;
    if (IAccount* account = m_launcher.account) {
        if (QObject* object = account->getObject()) {
            // A string-based connection is checked only at run time, so a signature that does not
            // match fails when connecting, not when compiling.
            connect(object, SIGNAL(changeAccountInfo(const ACCOUNTINFO&)), this,
                    SLOT(onChangeAccountInfo(const ACCOUNTINFO&)));
        }
    }
    if (ISetting* setting = m_launcher.setting)
        setting->registerReceiver(this);
    return true;
}

bool RemixeryPlugin::stop()
{
    // The other plug-ins are released after this: nothing may reach them any more.
    m_listFetcher.stop();
    // Assigning a default set through the reference clears the interfaces that the fetcher and the
    // web manager read at each use.
    m_launcher = LauncherInterfaces();
    return true;
}

void RemixeryPlugin::createBrowser(int type, const QString& url, QWidget* parent)
{
    VD_ASSERT_GUI_THREAD();
    m_webManager->createBrowser(type, url, parent);
}

void RemixeryPlugin::lookUpHost(int type)
{
    VD_ASSERT_GUI_THREAD();
    m_webManager->lookUpHost(type);
}

void RemixeryPlugin::sendMessage(int page, const QString& event, const QJsonObject& data)
{
    VD_ASSERT_GUI_THREAD();
    m_webManager->sendMessage(page, event, data);
}

void RemixeryPlugin::clientRealSearch(const QString& query, const QVariant& context)
{
    VD_ASSERT_GUI_THREAD();
    m_webManager->clientRealSearch(query, context);
}

void RemixeryPlugin::clientGotoSearch(const QString& query)
{
    VD_ASSERT_GUI_THREAD();
    m_webManager->clientGotoSearch(query);
}

void RemixeryPlugin::updateLanguage(const QString& language)
{
    VD_ASSERT_GUI_THREAD();
    m_webManager->updateLanguage(language);
}

void RemixeryPlugin::setBrowserVisible(bool visible)
{
    VD_ASSERT_GUI_THREAD();
    // Mask 1 is none of this plug-in's pages.
    m_webManager->setViewVisible(visible, 1);
}

void RemixeryPlugin::receiveModedGameList(const QJsonObject&)
{
    // The browser plug-in's implementation takes the list; this one has no use for it.
}

bool RemixeryPlugin::switchPage(int page, bool force)
{
    VD_ASSERT_GUI_THREAD();
    return m_webManager->switchPage(page, force);
}

void RemixeryPlugin::notifyInstalledAppsChanged()
{
    VD_ASSERT_GUI_THREAD();
    m_webManager->notifyInstalledAppsChanged();
}

QString RemixeryPlugin::browserText()
{
    return QString();
}

void RemixeryPlugin::updateUserConfig(int value)
{
    VD_ASSERT_GUI_THREAD();
    m_webManager->updateUserConfig(value);
}

void RemixeryPlugin::switchToRMGame(const QString& package, const QString& modId, int from)
{
    QJsonObject data;
    data.insert(QStringLiteral("package"), package);
    data.insert(QStringLiteral("mod_id"), modId);
    // The page receives from as a decimal string; for example, 2 becomes "2".
    data.insert(QStringLiteral("from"), QString::number(from));
    sendMessage(WebManager::kRemixeryPage, kMethodSwitchToRMGame, data);
    // The message goes to the page regardless; the game view switches only when the game interface
    // is present.
    if (IMyGame* myGame = m_launcher.myGame)
        myGame->switchToGameType(IMyGame::Remixery);
}

void RemixeryPlugin::setupMod(const QString& package, const QString& modId, const QString& modName)
{
    QJsonObject data;
    data.insert(QStringLiteral("package"), package);
    data.insert(QStringLiteral("mod_id"), modId);
    data.insert(QStringLiteral("mod_name"), modName);
    sendMessage(WebManager::kRemixeryPage, kMethodSetupMod, data);
    // Same order as switchToRMGame: the page is told first, then the game view switches to
    // Remixery when it can.
    if (IMyGame* myGame = m_launcher.myGame)
        myGame->switchToGameType(IMyGame::Remixery);
}

const QList<ModedGame>& RemixeryPlugin::modedGameList()
{
    return ModedGameList::shared().games();
}

// With wait, this call may run a local event loop for up to the list's wait time-out, so other
// events are handled before it returns.
QString RemixeryPlugin::apkUrl(const QString& packageName, bool wait)
{
    return ModedGameList::shared().apkUrl(packageName, wait);
}

void RemixeryPlugin::addModedGameListObserver(QObject* receiver)
{
    ModedGameList::shared().addObserver(receiver);
}

bool RemixeryPlugin::isRemixerySupported()
{
    return ModedGameList::shared().isRemixerySupported();
}

void RemixeryPlugin::onDownloadFinished(const HttpTaskInfo& task)
{
    // Possibly on the HTTP thread: answer copies the task's fields and queues the handling to the
    // GUI thread.
    m_listFetcher.answer(task, true);
}

void RemixeryPlugin::onDownloadProgress(const HttpTaskInfo&, qint64, qint64) {}

void RemixeryPlugin::onDownloadFailed(const HttpTaskInfo& task)
{
    // A failed task takes the same path with finished false, so the fetcher retries.
    m_listFetcher.answer(task, false);
}

bool RemixeryPlugin::event(QEvent* e)
{
    if (e->type() == BEvent::PlayGameStrategyChange) {
        if (ISetting* setting = m_launcher.setting)
            updateUserConfig(setting->oneButtonConfig());
    } else if (e->type() == BEvent::CountryCodeChange) {
        // The static_cast relies on the event type checked above. The country is kept even when
        // the feature is unsupported, but only a supported machine asks for its list.
        m_countryCode = static_cast<CountryCodeChangeEvent*>(e)->countryCode;
        if (isRemixerySupported())
            m_listFetcher.request(m_countryCode);
    }
    // Handled events are passed on too, so the base class still sees every event.
    return QObject::event(e);
}

void RemixeryPlugin::onChangeAccountInfo(const ACCOUNTINFO& info)
{
    QJsonObject data;
    WebRequestHandler::fillUserToken(data, info);
    sendMessage(WebManager::kRemixeryPage, kMethodUpdateUserToken, data);
    if (ISimulatorMgr* simulatorMgr = m_launcher.simulatorMgr)
        simulatorMgr->updateAccount(QString(), info.signedIn ? info.userId : QString(), QString());
}
