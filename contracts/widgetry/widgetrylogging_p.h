#pragma once

#include <QLoggingCategory>

// Widgetry's messages.
Q_DECLARE_LOGGING_CATEGORY(lcWidgetry)
