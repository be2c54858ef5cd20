/*
 * Reduces a URL to its lower-cased scheme, host and port and compares those three fields.
 */
#include "weborigin.h"

WebOrigin WebOrigin::of(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // Other schemes keep -1 unless the URL names a port.
    const int defaultPort = scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1;
    return {scheme, url.host().toLower(), url.port(defaultPort)};
}

bool WebOrigin::operator==(const WebOrigin& other) const
{
    return scheme == other.scheme && host == other.host && port == other.port;
}
