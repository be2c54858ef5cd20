#pragma once

#include <QLoggingCategory>

// RemixeryPlugin's messages.
Q_DECLARE_LOGGING_CATEGORY(lcRemixery)
