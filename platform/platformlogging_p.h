#pragma once

#include <QLoggingCategory>

// The platform layer's messages.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
