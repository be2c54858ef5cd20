/*
 * Defines the logging category under which Widgetry's widgets log their warnings.
 */
#include "widgetrylogging_p.h"

Q_LOGGING_CATEGORY(lcWidgetry, "velmora.widgetry")
