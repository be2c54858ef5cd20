#pragma once

#include "ipluginmanager.h"
#include "plugincrashguard.h"
#include "pluginstatus.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <memory>

class IAccount;
class IMainWindow;
class IPlugin;
class QPluginLoader;
struct PluginInfo;

// Loads the plug-ins of the program folder's "xplugins", keeps them by uuid and drives
// their life cycle. Each library has a status (how far it got and why not further), logged
// as a summary after the start; a library that crashed the launcher last time is set aside
// (PluginCrashGuard) and the user told once, through the main window (IUserNotice) or the
// launcher's own box. A start that ends with no main window while a library was set aside
// or failed tells the user why in the launcher's own box. Main thread only.
class PluginManager : public QObject, public IPluginManager
{
    Q_OBJECT
    Q_INTERFACES(IPluginManager)

public:
    explicit PluginManager(QObject* parent = nullptr);
    ~PluginManager() override;

    // The folder searched by loadPlugins; the program folder's "xplugins" unless changed.
    void setPluginFolder(const QString& folder) { m_folder = folder; }
    QString pluginFolder() const { return m_folder; }

    // Whether at least one plug-in was loaded.
    bool loadPlugins();
    bool initPlugins();
    // Also logs the start-up summary and tells the user what went wrong.
    bool startPlugins();
    void releasePlugins();

    // Whether the start ended with no main window while a library was set aside or failed:
    // the user was shown why, and the launcher ends with an error once that box is closed.
    bool startFailed() const { return m_startFailed; }

    const QList<PluginStatus>& statuses() const { return m_statuses; }

    IMainWindow* mainWindow();
    IAccount* account();
    void preInitMainWindow(int value);

    QObject* getObject() override { return this; }
    QString managerText() override { return QString(); }
    void attachHook(void*) override {}
    IPlugin* getPlugin(const QUuid& id) override;
    PluginInfo* getPluginInfo(const QUuid& id) override;

private:
    struct PluginEntry
    {
        IPlugin* plugin = nullptr;
        std::shared_ptr<PluginInfo> info;  // entries are copied; the last copy frees it
        QPluginLoader* loader = nullptr;
        int status = -1;  // index in m_statuses
    };

    // The registered library whose plug-in object this is, or null.
    const PluginEntry* findRegistered(const IPlugin* plugin) const;
    // Loads one library unless it is set aside; false when it gave no new plug-in.
    bool loadPlugin(const QString& path);
    // Loads the library and registers its plug-in; false, with the reason, when it gives none.
    bool registerLibrary(const QString& path, PluginStatus& status);
    void reportStartUp();
    // What went wrong, through the main window or the launcher's own box.
    void tellUser();
    void tellOfSetAside(IMainWindow* window);
    void tellWhyNothingShows();

    QString m_folder;
    PluginCrashGuard m_guard;
    QList<PluginStatus> m_statuses;
    QHash<QString, PluginEntry> m_registry;
    QList<PluginEntry> m_released;
    bool m_startFailed = false;
};
