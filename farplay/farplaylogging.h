#pragma once

#include <QLoggingCategory>

// Farplay's messages.
Q_DECLARE_LOGGING_CATEGORY(lcFarplay)
