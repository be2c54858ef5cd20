/*
 * Defines the platform layer's logging category, velmora.platform, used by its warnings.
 */
#include "platformlogging_p.h"

Q_LOGGING_CATEGORY(lcPlatform, "velmora.platform")
