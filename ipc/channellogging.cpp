/*
 * Defines the logging category for the single-instance channel's messages.
 */
#include "channellogging_p.h"

Q_LOGGING_CATEGORY(lcChannel, "velmora.channel")
