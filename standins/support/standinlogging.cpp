/*
 * Defines the logging category that the lcStandins declaration refers to.
 */
#include "standinlogging.h"

Q_LOGGING_CATEGORY(lcStandins, "velmora.standins")
