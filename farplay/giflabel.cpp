/*
 * Draws an animation under the label's own text or pixmap, centred in a square as wide as the
 * label is high. setGif builds a movie scaled to kMovieSide, each frameChanged makes refreshPixmap
 * rescale the current frame to the label's height in device pixels and repaint at once, and
 * paintEvent draws that frame before QLabel paints over it. Show and hide events start and stop
 * the movie, and m_frameMutex guards m_frame among the slot, paintEvent and frame().
 */
#include "giflabel.h"

#include <QMovie>
#include <QPainter>

GifLabel::GifLabel(QWidget* parent)
    : QLabel(parent)
{
}

void GifLabel::setGif(const QString& path)
{
    if (m_movie) {
        m_movie->stop();
        disconnect(m_movie, &QMovie::frameChanged, this, &GifLabel::refreshPixmap);
        delete m_movie;
    }
    m_movie = new QMovie(path, QByteArray(), this);
    m_movie->setScaledSize(QSize(kMovieSide, kMovieSide));
    connect(m_movie, &QMovie::frameChanged, this, &GifLabel::refreshPixmap);
    // A label that is still hidden starts the movie later, in showEvent.
    if (isVisible())
        m_movie->start();
}

void GifLabel::showEvent(QShowEvent* event)
{
    if (m_movie)
        m_movie->start();
    QLabel::showEvent(event);
}

void GifLabel::hideEvent(QHideEvent* event)
{
    // A hidden animation would still decode and scale a frame 12 times a second.
    if (m_movie)
        m_movie->stop();
    QLabel::hideEvent(event);
}

QPixmap GifLabel::frame() const
{
    QMutexLocker lock(&m_frameMutex);
    return m_frame;
}

void GifLabel::refreshPixmap(int)
{
    {
        QMutexLocker lock(&m_frameMutex);
        const int side = int(height() * devicePixelRatioF());
        m_frame = m_movie->currentPixmap().scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    repaint();
}

void GifLabel::paintEvent(QPaintEvent* event)
{
    {
        QMutexLocker lock(&m_frameMutex);
        QPainter painter(this);
        painter.drawPixmap(QRect((width() - height()) / 2, 0, height(), height()), m_frame);
    }
    QLabel::paintEvent(event);
}
