#pragma once

#include "weborigin.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVector>

// The web origins whose documents the Remixery view may show and let use its bridge: the
// web application's own, the same host over https (on the https port or the application's
// own), and every service of the client's host map (the platform's own hosts, such as a
// regional or sign-in host). An origin is scheme, host and port; only http and https count.
class TrustedOrigins
{
public:
    // hosts: service name to base address, as Hubcore's host map gives it.
    TrustedOrigins(const QUrl& application, const QMap<QString, QString>& hosts);

    bool contains(const QUrl& url) const;
    // The trusted origins in the form originText gives, for the log.
    QStringList texts() const;

    // Whether url is a web address (http or https).
    static bool isWebAddress(const QUrl& url);
    // The origin of url as log lines name it: scheme, host and port of a web address, the
    // address without query of a local file.
    static QString originText(const QUrl& url);

private:
    void add(const WebOrigin& origin);

    QVector<WebOrigin> m_origins;
};
