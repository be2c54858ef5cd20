#pragma once

#include <QLoggingCategory>

// Hubcore's messages.
Q_DECLARE_LOGGING_CATEGORY(lcHubcore)
