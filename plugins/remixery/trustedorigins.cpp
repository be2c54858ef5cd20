#include "trustedorigins.h"

#include "remixerylogging.h"

#include <QDebug>

namespace {

const QString kHttp = QStringLiteral("http");
const QString kHttps = QStringLiteral("https");
constexpr int kHttpsPort = 443;

} // namespace

TrustedOrigins::TrustedOrigins(const QUrl& application, const QMap<QString, QString>& hosts)
{
    if (isWebAddress(application) && !application.host().isEmpty()) {
        const WebOrigin own = WebOrigin::of(application);
        add(own);
        add({kHttps, own.host, kHttpsPort});
        // An address that names its port keeps it when it moves to https.
        if (application.port() != -1)
            add({kHttps, own.host, own.port});
    }
    for (auto it = hosts.cbegin(); it != hosts.cend(); ++it) {
        // TolerantMode accepts hand-written values; one without an http or https scheme or without
        // a host is logged with its key and left out.
        const QUrl host(it.value(), QUrl::TolerantMode);
        if (isWebAddress(host) && !host.host().isEmpty())
            add(WebOrigin::of(host));
        else
            qCWarning(lcRemixery) << "[RM] host" << it.key() << "is not a web address, not trusted:" << it.value();
    }
}

bool TrustedOrigins::contains(const QUrl& url) const
{
    return isWebAddress(url) && m_origins.contains(WebOrigin::of(url));
}

QStringList TrustedOrigins::texts() const
{
    QStringList texts;
    for (const WebOrigin& origin : m_origins)
        texts.append(QStringLiteral("%1://%2:%3").arg(origin.scheme, origin.host).arg(origin.port));
    return texts;
}

bool TrustedOrigins::isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == kHttp || scheme == kHttps;
}

QString TrustedOrigins::originText(const QUrl& url)
{
    return url.isLocalFile()
        ? url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment)
        : url.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
}

void TrustedOrigins::add(const WebOrigin& origin)
{
    // Duplicates are skipped, so adding the same origin twice keeps one entry.
    if (!m_origins.contains(origin))
        m_origins.append(origin);
}
