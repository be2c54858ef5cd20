/*
 * Loads every library in the xplugins folder beside the executable and registers each plug-in
 * under its uuid. It then prepares, initialises and starts them, running each step through the
 * crash guard so that a crash names the library and step. m_statuses keeps one entry per library
 * file; a registry entry finds its status by index, and the list feeds the start-up summary and
 * the user notices. Calls go loadPlugins(), then startPlugins() (which initialises first and
 * reports last), then releasePlugins(). Entries that leave the registry wait in m_released until
 * their loaders are deleted.
 */
#include "pluginmanager.h"

#include "appconfig.h"
#include "hubcore.h"
#include "iaccount.h"
#include "imainwindow.h"
#include "iplugin.h"
#include "iusernotice.h"
#include "launcherlogging.h"
#include "noticebox.h"
#include "pluginids.h"
#include "plugininfo.h"
#include "pluginlookup.h"
#include "pluginsglobal.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMultiMap>
#include <QPluginLoader>

PluginManager::PluginManager(QObject* parent)
    : QObject(parent)
    , m_folder(QCoreApplication::applicationDirPath() + QStringLiteral("/xplugins"))
{
}

// releasePlugins() empties both lists, so calling it again here after main() has already released
// does nothing.
PluginManager::~PluginManager()
{
    releasePlugins();
}

bool PluginManager::loadPlugins()
{
    qCInfo(lcPluginManager) << "[application product type name11] "
            << Hubcore::instance()->getAppConfigValue(ProductTypeName).toString();
    QDir folder(m_folder);
    if (!folder.exists()) {
        qCWarning(lcPluginManager) << "[PluginManager] no plug-in folder" << m_folder;
        // The crash guard stays unloaded in this case, and main() ends the start when this answers
        // false.
        return false;
    }
    m_guard.load();
    // Unsorted, so load order follows the directory listing, and that order decides which of two
    // libraries with the same uuid is kept.
    const QStringList files = folder.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& file : files) {
        const QString path = folder.absoluteFilePath(file);
        if (QLibrary::isLibrary(path))
            loadPlugin(path);
    }
    // Remembered only when the main-window plug-in registered in this start.
    if (IPlugin* window = getPlugin(kMainWindowPluginId))
        m_guard.setMainWindowLibrary(findRegistered(window)->loader->fileName());
    // True when at least one plug-in registered, even if the main window did not.
    return !m_registry.isEmpty();
}

bool PluginManager::loadPlugin(const QString& path)
{
    // Every file gets a status, even one that is set aside or fails; registerLibrary() takes the
    // last index as its own.
    m_statuses.append(PluginStatus());
    PluginStatus& status = m_statuses.last();
    status.file = QFileInfo(path).fileName();
    // Every name of a library (its versioned links) stands for the one file, as its loader's.
    const QString library = QFileInfo(path).canonicalFilePath();
    // Looked up by the canonical path, the same path the load step below runs under.
    const QString setAside = m_guard.setAsideReason(library);
    if (!setAside.isEmpty()) {
        qCWarning(lcPluginManager) << "[PluginManager] set aside:" << path << setAside;
        status.state = PluginStatus::State::SetAside;
        status.reason = setAside;
        return false;
    }
    bool registered = false;
    status.loadMs = m_guard.run(library, "load", [&] { registered = registerLibrary(path, status); });
    if (!registered)
        status.state = PluginStatus::State::Failed;
    return registered;
}

bool PluginManager::registerLibrary(const QString& path, PluginStatus& status)
{
    // Parented to this manager; every path below that does not register the plug-in deletes the
    // loader.
    auto* loader = new QPluginLoader(path, this);
    qCInfo(lcPluginManager) << "[booting time][start]: [load plugin] = " << loader->fileName();
    IPlugin* plugin = nullptr;
    if (loader->load()) {
        qCInfo(lcPluginManager) << "[booting time][finish]: [load plugin] success " << loader->fileName();
        plugin = qobject_cast<IPlugin*>(loader->instance());
        // The library loaded, but its root object does not implement IPlugin.
        if (!plugin)
            status.reason = QStringLiteral("not a plug-in of this host");
    } else {
        qCWarning(lcPluginManager) << "[PluginManager]" << loader->errorString();
        status.reason = loader->errorString();
    }
    if (plugin) {
        // Matched by instance pointer, since a second loader of the same library hands back the
        // same instance.
        if (const PluginEntry* first = findRegistered(plugin)) {
            // Another name (a symbolic or hard link) of a library already loaded: the same
            // object, which its first loader keeps.
            qCWarning(lcPluginManager) << "[PluginManager]" << loader->fileName() << "is another name of a library already loaded";
            status.reason = QStringLiteral("another name of ") + QFileInfo(first->loader->fileName()).fileName();
            plugin = nullptr;
        }
    }
    if (plugin) {
        // The plug-in's object now belongs to the loader, so deleting the loader deletes the
        // object too.
        if (QObject* object = plugin->getObject())
            object->setParent(loader);
        const QString uuid = plugin->getUuid().toString();
        // The first library registered with a uuid keeps it; any later one is recorded as a
        // duplicate and dropped.
        if (!m_registry.contains(uuid)) {
            auto info = std::make_shared<PluginInfo>();
            plugin->getInfo(info.get());
            PluginsGlobal::initPlugins(uuid, plugin);
            // The status index is this library's place in m_statuses, appended in loadPlugin().
            m_registry.insert(uuid, {plugin, info, loader, int(m_statuses.size()) - 1});
            return true;
        }
        status.reason = QStringLiteral("duplicate uuid %1").arg(uuid);
    }
    qCInfo(lcPluginManager) << "[booting time][finish]: [load plugin] fail " << loader->fileName();
    // In the duplicate-uuid case, this also deletes the object just parented to the loader.
    delete loader;
    return false;
}

bool PluginManager::initPlugins()
{
    QMultiMap<int, PluginEntry> ordered;
    const QStringList uuids = m_registry.keys();
    for (const QString& uuid : uuids) {
        const PluginEntry entry = m_registry.value(uuid);
        // prepare() may change the order. A plug-in that keeps 500 runs after one that sets 100
        // and before one that sets 900.
        int order = 500;
        bool prepared = false;
        m_guard.run(entry.loader->fileName(), "prepare",
                    [&] { prepared = entry.plugin->prepare(this, &order); });
        PluginStatus& status = m_statuses[entry.status];
        if (prepared) {
            // The multimap iterates in ascending order, and both loops below follow it.
            ordered.insert(order, entry);
            status.state = PluginStatus::State::Prepared;
        } else {
            status.state = PluginStatus::State::Failed;
            status.reason = QStringLiteral("prepare() answered false");
            // Kept in m_released so its loader is deleted at release; stop() is never called on
            // it.
            m_released.append(entry);
            m_registry.remove(uuid);
        }
    }
    for (const PluginEntry& entry : qAsConst(ordered)) {
        const QString file = entry.loader->fileName();
        qCInfo(lcPluginManager) << "[booting time][start]: [init plugin] " << file;
        PluginStatus& status = m_statuses[entry.status];
        // init() runs for every prepared plug-in before any initFinished(), so each finishing
        // plug-in sees all the others initialised. A crash in either call is recorded as the init
        // step.
        status.initMs = m_guard.run(file, "init", [&entry] { entry.plugin->init(); });
        status.state = PluginStatus::State::Initialised;
        qCInfo(lcPluginManager) << "[booting time][finish]: [init plugin] " << file;
    }
    for (const PluginEntry& entry : qAsConst(ordered))
        m_guard.run(entry.loader->fileName(), "init", [&entry] { entry.plugin->initFinished(); });
    // Always true; failures show only in the statuses.
    return true;
}

bool PluginManager::startPlugins()
{
    // Its result is not used; plug-ins that failed prepare() have already left the registry.
    initPlugins();
    bool allStarted = true;
    for (const PluginEntry& entry : qAsConst(m_registry)) {
        qCInfo(lcPluginManager) << "[booting time][start]: [start plugin] " << entry.loader->fileName();
        bool started = false;
        PluginStatus& status = m_statuses[entry.status];
        status.startMs = m_guard.run(entry.loader->fileName(), "start",
                                     [&] { started = entry.plugin->start(); });
        // A plug-in whose start() answers false stays registered and is still stopped at release.
        status.state = started ? PluginStatus::State::Started : PluginStatus::State::Failed;
        if (!started)
            status.reason = QStringLiteral("start() answered false");
        allStarted = started && allStarted;
        qCInfo(lcPluginManager) << "[booting time][finish]: [start plugin] " << entry.loader->fileName();
    }
    // Runs after every start, so the summary and notices see the final statuses.
    reportStartUp();
    return allStarted;
}

void PluginManager::reportStartUp()
{
    qCInfo(lcPluginManager) << "[PluginManager] start-up summary:" << m_statuses.size() << "plug-in libraries";
    for (const PluginStatus& status : qAsConst(m_statuses))
        qCInfo(lcPluginManager).noquote() << "[PluginManager]  " << status.describe();
    const CrashHandler::Record& crash = m_guard.lastCrash();
    if (!crash.isEmpty()) {
        // An empty step means the crash happened outside any plug-in step, so no library is named.
        const QString where = crash.step.isEmpty()
            ? QString()
            : QStringLiteral(" during %1 of %2").arg(crash.step, QFileInfo(crash.library).fileName());
        qCWarning(lcPluginManager).noquote() << QStringLiteral("[PluginManager]   the last run crashed (%1)%2, crash report %3")
                                                    .arg(crash.signal, where, crash.report);
    }
    tellUser();
}

void PluginManager::tellUser()
{
    const CrashHandler::Record& crash = m_guard.lastCrash();
    // Told before any set-aside notice, whether or not a main window exists now.
    if (m_guard.mainWindowCrashed()) {
        NoticeBox::show(tr("Velmora Deck stopped unexpectedly last time, during the %1 step of its main window (%2). "
                           "It has been started again.\n\nCrash report: %3")
                            .arg(crash.step, QFileInfo(crash.library).fileName(), crash.report));
    }
    if (IMainWindow* window = mainWindow())
        tellOfSetAside(window);
    else
        tellWhyNothingShows();
}

void PluginManager::tellOfSetAside(IMainWindow* window)
{
    const QStringList untold = m_guard.untold();
    // Only libraries not yet told about are listed, so a library appears in a notice until one has
    // been shown.
    if (untold.isEmpty())
        return;
    QStringList names;
    for (const QString& path : untold)
        names.append(QFileInfo(path).fileName());
    const QString notice =
        tr("Set aside because it stopped Velmora Deck last time: %1. It is tried again once it is updated.")
            .arg(names.join(QStringLiteral(", ")));
    qCWarning(lcPluginManager).noquote() << "[PluginManager]" << notice;
    // The main window tells the user when it can; when it cannot (no notices, not showing),
    // the launcher's own box does.
    auto* board = qobject_cast<IUserNotice*>(window->getObject());
    // The launcher's own box is used only when the window has no notice board or declines the
    // notice. If neither shows it, the libraries stay untold and the next start tries again.
    if ((board && board->showNotice(notice)) || NoticeBox::show(notice))
        m_guard.setTold(untold);
}

void PluginManager::tellWhyNothingShows()
{
    QStringList problems;
    for (const PluginStatus& status : qAsConst(m_statuses)) {
        if (status.state == PluginStatus::State::SetAside || status.state == PluginStatus::State::Failed)
            problems.append(status.describe());
    }
    // A program folder without a main window keeps running; one that lost it cannot show
    // anything, so the user hears why.
    if (problems.isEmpty())
        return;
    // main() reads this through startFailed() and ends with its start-failed code.
    m_startFailed = true;
    const QString text = tr("Velmora Deck cannot show its main window. These plug-ins did not start:\n\n%1\n\n"
                            "A plug-in set aside after a crash is tried again once it is updated.")
                             .arg(problems.join(QLatin1Char('\n')));
    // Every untold library counts as told once this box is visible, because its text lists the
    // set-aside ones.
    if (NoticeBox::show(text))
        m_guard.setTold(m_guard.untold());
}

void PluginManager::releasePlugins()
{
    const QStringList uuids = m_registry.keys();
    for (const QString& uuid : uuids) {
        if (!m_registry.contains(uuid))
            continue;
        const PluginEntry entry = m_registry.take(uuid);
        // Every plug-in is stopped before any loader is deleted, so a stop() can still reach other
        // plug-ins.
        entry.plugin->stop();
        m_released.append(entry);
    }
    for (const PluginEntry& entry : qAsConst(m_released)) {
        delete entry.loader;  // deletes the plug-in's object with it
    }
    // Cleared so that a second release deletes nothing twice.
    m_released.clear();
}

const PluginManager::PluginEntry* PluginManager::findRegistered(const IPlugin* plugin) const
{
    for (const PluginEntry& entry : m_registry) {
        // The pointer points into m_registry and stays valid only until the registry changes.
        if (entry.plugin == plugin)
            return &entry;
    }
    return nullptr;
}

IPlugin* PluginManager::getPlugin(const QUuid& id)
{
    // An unknown id yields the plugin of a default-constructed entry.
    return m_registry.value(id.toString()).plugin;
}

PluginInfo* PluginManager::getPluginInfo(const QUuid& id)
{
    return m_registry.value(id.toString()).info.get();
}

IMainWindow* PluginManager::mainWindow()
{
    return findPluginInterface<IMainWindow>(this, kMainWindowPluginId);
}

IAccount* PluginManager::account()
{
    return findPluginInterface<IAccount>(this, kAccountPluginId);
}

void PluginManager::preInitMainWindow(int value)
{
    if (IMainWindow* window = mainWindow())
        window->preInit(value);
}
