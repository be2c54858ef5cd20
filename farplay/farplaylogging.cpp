/*
 * Defines the lcFarplay logging category that the header declares.
 */
#include "farplaylogging.h"

Q_LOGGING_CATEGORY(lcFarplay, "velmora.farplay")
