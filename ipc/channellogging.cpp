#include "channellogging.h"

Q_LOGGING_CATEGORY(lcChannel, "velmora.channel")
