/*
 * Loads image files as pixmaps on the GUI thread and caches each one by path. A cached pixmap is
 * reused only while the file's modification time and size are unchanged. SVG files are rendered
 * through the image reader at a minimum side length; other formats are loaded directly.
 */
#include "imagemanager.h"

#include "guithread.h"
#include "hubcorelogging_p.h"

#include <QDebug>
#include <QFileInfo>
#include <QImageReader>

namespace {

constexpr int kSvgMinimumSide = 256;

// Through Qt's SVG image plug-in, loaded with the first SVG drawn: a library linked to
// Hubcore would load with every program's start.
QPixmap renderSvg(const QString& path)
{
    QImageReader reader(path, "svg");
    QSize size = reader.size();
    if (size.isEmpty())
        size = QSize(kSvgMinimumSide, kSvgMinimumSide);
    // A 64x32 SVG has a longest side of 64, so it is scaled to 256x128 with its aspect ratio kept;
    // an unknown size was already set to 256x256 above.
    if (qMax(size.width(), size.height()) < kSvgMinimumSide)
        size.scale(kSvgMinimumSide, kSvgMinimumSide, Qt::KeepAspectRatio);
    reader.setScaledSize(size);
    return QPixmap::fromImage(reader.read());
}

} // namespace

ImageManager* ImageManager::instance()
{
    static ImageManager manager;
    return &manager;
}

QPixmap ImageManager::getPixmapByPath(const QString& path)
{
    VD_ASSERT_GUI_THREAD();
    const QFileInfo info(path);
    // A path that is no longer a file also drops its old entry, so the cache does not keep a stale
    // pixmap for it.
    if (!info.isFile()) {
        m_cache.remove(path);
        return QPixmap();
    }
    auto cached = m_cache.constFind(path);
    // The same timestamp and size count as an unchanged file; any difference in either reloads it.
    if (cached != m_cache.constEnd() && cached->modified == info.lastModified() && cached->size == info.size())
        return cached->pixmap;

    const QPixmap pixmap = info.suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0
        ? renderSvg(path)
        : QPixmap(path);
    if (pixmap.isNull()) {
        qCWarning(lcHubcore) << "[hubcore] image not readable:" << path;
        // An unreadable file loses any earlier entry too, so it is read again on the next call.
        m_cache.remove(path);
        return pixmap;
    }
    m_cache.insert(path, {pixmap, info.lastModified(), info.size()});
    return pixmap;
}
