/*
 * Defines the logging category that Hubcore's warnings and notices are written under.
 */
#include "hubcorelogging_p.h"

Q_LOGGING_CATEGORY(lcHubcore, "velmora.hubcore")
