#pragma once

#include "velmoracommon_export.h"

#include <QString>
#include <QUrl>

// The origin of a web address as browsers compare them: scheme and host in lower case, and
// the port, the scheme's own (80, 443) when the address names none.
struct VELMORACOMMON_EXPORT WebOrigin
{
    QString scheme;
    QString host;
    int port = -1;

    static WebOrigin of(const QUrl& url);
    bool operator==(const WebOrigin& other) const;
    bool operator!=(const WebOrigin& other) const { return !(*this == other); }
};
