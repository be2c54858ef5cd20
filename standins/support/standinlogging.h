#pragma once

#include <QLoggingCategory>

// The stand-in plug-ins' and the demo server's messages.
Q_DECLARE_LOGGING_CATEGORY(lcStandins)
