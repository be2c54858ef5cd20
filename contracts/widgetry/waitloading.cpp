/*
 * A busy indicator that spins an SVG image over its parent, turning it 12 degrees about every 33
 * ms while the timer runs. It ignores the mouse, starts hidden at the SVG's default size or at
 * 48x48, and keeps itself centred by filtering its parent's resize events. start centres, shows
 * and raises the widget and starts the timer; stop halts the timer and hides the widget.
 */
#include "waitloading.h"

#include "widgetrylogging_p.h"

#include <QDebug>
#include <QEvent>
#include <QPainter>
#include <QSvgRenderer>

namespace {
constexpr int kFrameMs = 33;
constexpr int kDegreesPerFrame = 12;
constexpr int kDefaultSide = 48;
}

Waitloading::Waitloading(const QString& svgPath, QWidget* parent)
    : QWidget(parent)
    , m_image(new QSvgRenderer(svgPath, this))
{
    if (!m_image->isValid())
        qCWarning(lcWidgetry) << "[widgetry] busy indicator image not usable:" << svgPath;
    // Clicks pass through to the widgets beneath while the image spins.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAccessibleName(tr("Loading"));
    const QSize side = m_image->isValid() && !m_image->defaultSize().isEmpty() ? m_image->defaultSize()
                                                                               : QSize(kDefaultSide, kDefaultSide);
    resize(side);
    hide();
    m_timer.setInterval(kFrameMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // One full turn takes 30 frames, about 990 ms at 33 ms a frame; the modulo keeps the angle
        // within 0 to 348.
        m_angle = (m_angle + kDegreesPerFrame) % 360;
        update();
    });
    // Without a parent there is nothing to follow or centre on.
    if (parent)
        parent->installEventFilter(this);
}

Waitloading::~Waitloading() = default;

void Waitloading::start()
{
    centreOnParent();
    show();
    raise();
    m_timer.start();
}

void Waitloading::stop()
{
    if (!m_timer.isActive() && isHidden())
        return;
    m_timer.stop();
    hide();
}

void Waitloading::paintEvent(QPaintEvent*)
{
    // An unusable image draws nothing, so the widget stays invisible even when shown.
    if (!m_image->isValid())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The origin is moved to the centre, the painter is turned, and the origin is moved back, so
    // the image spins in place rather than about its top-left corner.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(m_angle);
    painter.translate(-width() / 2.0, -height() / 2.0);
    m_image->render(&painter, QRectF(rect()));
}

bool Waitloading::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        centreOnParent();
    return QWidget::eventFilter(watched, event);
}

void Waitloading::centreOnParent()
{
    if (QWidget* parent = parentWidget())
        move((parent->width() - width()) / 2, (parent->height() - height()) / 2);
}
