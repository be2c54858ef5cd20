/*
 * A push button whose face is an SVG drawn over the flat button, either filling the widget or
 * centred in it at a fixed size. setImage builds a renderer only when the path changes, and the
 * button repaints whenever an animated SVG asks for it.
 */
#include "imagebutton.h"

#include "widgetrylogging_p.h"

#include <QDebug>
#include <QPainter>
#include <QSvgRenderer>

ImageButton::ImageButton(QWidget* parent)
    : QPushButton(parent)
{
    // The image is the button: no bevel behind it.
    setFlat(true);
}

ImageButton::~ImageButton() = default;

void ImageButton::setImage(const QString& path)
{
    if (path == m_path)
        return;
    m_path = path;
    // The old renderer is deleted before it is replaced. An unusable file leaves the button
    // without an image, yet the path is still kept, so setting the same path again does nothing.
    delete m_face;
    m_face = new QSvgRenderer(path, this);
    if (!m_face->isValid()) {
        qCWarning(lcWidgetry) << "[widgetry] button image not usable:" << path;
        delete m_face;
        m_face = nullptr;
    } else {
        connect(m_face, &QSvgRenderer::repaintNeeded, this, qOverload<>(&QWidget::update));
    }
    update();
}

void ImageButton::setImageSize(const QSize& size)
{
    m_imageSize = size;
    update();
}

void ImageButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    if (!m_face)
        return;
    QRectF target(rect());
    // An empty image size stretches the image over the whole button rectangle.
    if (!m_imageSize.isEmpty()) {
        target.setSize(m_imageSize);
        target.moveCenter(QRectF(rect()).center());
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_face->render(&painter, target);
}
