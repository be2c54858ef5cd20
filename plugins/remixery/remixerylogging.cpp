/*
 * Defines the lcRemixery logging category that the plug-in's messages use.
 */
#include "remixerylogging.h"

Q_LOGGING_CATEGORY(lcRemixery, "velmora.remixery")
