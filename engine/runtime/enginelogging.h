#pragma once

#include <QLoggingCategory>

// The engine layer's messages. Its tracing of every callback it hands to a client is at
// debug level, off unless a rule turns it on (QT_LOGGING_RULES="velmora.engine.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcEngine)
