#include "widgetrylogging.h"

Q_LOGGING_CATEGORY(lcWidgetry, "velmora.widgetry")
