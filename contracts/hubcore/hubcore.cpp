/*
 * A process-wide singleton that fronts the configuration store and a few shared services: service
 * addresses, the data folder path, a deferred web cache clear, the HTTP plug-in lookup and rounded
 * pixmaps. The ConfigStore is made with the singleton, so its files are read on the first instance
 * call. The cache clear is a flag kept in UserState: setClearWebCache sets it, and a later
 * doClearWebCache acts on it and resets it.
 */
#include "hubcore.h"

#include "configstore_p.h"
#include "guithread.h"
#include "hubcorelogging_p.h"
#include "ihttpdaomgr.h"
#include "platform.h"
#include "pluginids.h"
#include "pluginsglobal.h"
#include "userstate_p.h"

#include <QDebug>
#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QStandardPaths>

namespace {
const QString kClearWebCacheKey = QStringLiteral("web/clearCache");
}

Hubcore::Hubcore()
    : m_config(std::make_unique<ConfigStore>())
{
}

Hubcore::~Hubcore() = default;

Hubcore* Hubcore::instance()
{
    // A function-local static, built on the first call and destroyed at exit.
    static Hubcore hubcore;
    return &hubcore;
}

QVariant Hubcore::getAppConfigValue(AppConfig key) const
{
    return m_config->value(key);
}

void Hubcore::setAppconfigValue(AppConfig key, const QVariant& value)
{
    m_config->setValue(key, value);
}

QString Hubcore::getHostUrl(AppConfig service, const QString& path) const
{
    // hosts returns a copy, so this lookup holds no lock.
    QString base = m_config->hosts().value(ConfigStore::keyName(service));
    if (base.isEmpty()) {
        qCWarning(lcHubcore) << "[hubcore] no address for service" << ConfigStore::keyName(service) << int(service);
        return QString();
    }
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (path.isEmpty())
        return base;
    return path.startsWith(QLatin1Char('/')) ? base + path : base + QLatin1Char('/') + path;
}

QMap<QString, QString> Hubcore::getHostMap() const
{
    return m_config->hosts();
}

QString Hubcore::dataFolderPath() const
{
    // Follows DataDirName, so a configured override moves the folder.
    return Platform::localAppDataPath() + QLatin1Char('/') + getAppConfigValue(DataDirName).toString();
}

void Hubcore::setClearWebCache(bool clear)
{
    UserState::setValue(kClearWebCacheKey, clear);
}

void Hubcore::doClearWebCache()
{
    // Does nothing unless the flag is set, so calling it at every start costs one lookup.
    if (!UserState::value(kClearWebCacheKey, false).toBool())
        return;
    // The HTTP cache, and the service workers with their script and storage caches, which
    // live with the profile's persistent storage and would serve the old application.
    const QStringList folders{
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/QtWebEngine/Default"),
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
            + QStringLiteral("/QtWebEngine/Default/Service Worker")};
    for (const QString& folder : folders) {
        // A missing folder counts as cleared and is logged as such.
        QDir cache(folder);
        if (cache.exists() && !cache.removeRecursively())
            qCWarning(lcHubcore) << "[hubcore] web cache not fully removed:" << cache.path();
        else
            qCInfo(lcHubcore) << "[hubcore] web cache cleared:" << cache.path();
    }
    // Reset even when a removal failed, so a failure is not retried on the next call.
    UserState::setValue(kClearWebCacheKey, false);
}

IHttpDaoMgr* Hubcore::getHttpDaoMgr() const
{
    // qobject_cast gives null when the object found does not implement IHttpDaoMgr.
    return qobject_cast<IHttpDaoMgr*>(PluginsGlobal::pluginObject(kHttpDaoMgrPluginId));
}

QPixmap Hubcore::pixmapToRound(const QPixmap& pixmap, int radius) const
{
    VD_ASSERT_GUI_THREAD();
    if (pixmap.isNull())
        return pixmap;
    // The copy keeps the source's device pixel ratio and the clip is sized in logical pixels, so
    // radius is logical too: a 200x200 pixmap at ratio 2 gets a 100x100 clip.
    QPixmap rounded(pixmap.size());
    rounded.setDevicePixelRatio(pixmap.devicePixelRatio());
    // Corners outside the clip stay transparent.
    rounded.fill(Qt::transparent);
    QPainter painter(&rounded);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    const QSizeF logical = QSizeF(pixmap.size()) / pixmap.devicePixelRatio();
    clip.addRoundedRect(QRectF(QPointF(0, 0), logical), radius, radius);
    painter.setClipPath(clip);
    painter.drawPixmap(0, 0, pixmap);
    return rounded;
}
