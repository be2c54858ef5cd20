#include "hubcorelogging.h"

Q_LOGGING_CATEGORY(lcHubcore, "velmora.hubcore")
