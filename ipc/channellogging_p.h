#pragma once

#include <QLoggingCategory>

// The single-instance channel's messages.
Q_DECLARE_LOGGING_CATEGORY(lcChannel)
