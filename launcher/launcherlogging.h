#pragma once

#include <QLoggingCategory>

// The launcher's own messages, and its plug-in manager's.
Q_DECLARE_LOGGING_CATEGORY(lcLauncher)
Q_DECLARE_LOGGING_CATEGORY(lcPluginManager)
