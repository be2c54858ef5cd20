/*
 * Defines the engine's category, on from info level up unless a rule changes it.
 */
#include "enginelogging.h"

Q_LOGGING_CATEGORY(lcEngine, "velmora.engine", QtInfoMsg)
