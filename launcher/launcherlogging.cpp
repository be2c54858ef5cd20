/*
 * Defines the launcher's and the plug-in manager's logging categories.
 */
#include "launcherlogging.h"

Q_LOGGING_CATEGORY(lcLauncher, "velmora.launcher")
Q_LOGGING_CATEGORY(lcPluginManager, "velmora.pluginmanager")
