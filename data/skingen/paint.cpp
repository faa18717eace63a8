/*
 * Shared helpers for the picture generator: state suffixes, transparent canvases, alpha
 * thresholding, rounded paths, vertical gradients, and drawing of panels, wells and text. The
 * painter helpers wrap their work in save and restore, so the caller's pen, brush, font and render
 * hints are unchanged afterwards.
 */
#include "paint.h"

#include <QFont>

namespace skingen {

const char *stateSuffix(ButtonState state)
{
    switch (state) {
    case ButtonState::Normal: return "_n";
    case ButtonState::Hover: return "_h";
    case ButtonState::Pressed: return "_p";
    case ButtonState::Disabled: return "_d";
    }
    // Reached only for a value outside the four enumerators.
    return "_n";
}

QImage blankImage(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

void hardenAlpha(QImage &image)
{
    // The loop reads scanlines as QRgb, so other formats are converted first.
    if (image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            // Alpha 128 or more becomes 255 with the colour kept; below that the pixel becomes
            // fully transparent, so 127 turns to 0.
            line[x] = qAlpha(pixel) >= 128 ? (pixel | 0xff000000u) : 0u;
        }
    }
}

QPainterPath roundedRect(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QLinearGradient verticalGradient(const QRectF &rect, const QColor &top, const QColor &bottom)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    return gradient;
}

void drawPanel(QPainter &painter, const QRectF &rect, qreal radius, const QColor &fill,
               const QColor &border)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    // The half-pixel inset puts the 1-pixel border on pixel centres and keeps it inside rect.
    painter.drawPath(roundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius));
    painter.restore();
}

void drawWell(QPainter &painter, const QRectF &rect, const QColor &fill)
{
    painter.save();
    // Antialiasing off keeps the shadow lines one sharp pixel wide: darker on the top and left
    // edges, lighter on the bottom and right.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(rect, fill);
    painter.setPen(fill.darker(160));
    painter.drawLine(rect.topLeft(), rect.topRight() - QPointF(1, 0));
    painter.drawLine(rect.topLeft(), rect.bottomLeft() - QPointF(0, 1));
    painter.setPen(fill.lighter(150));
    painter.drawLine(rect.bottomLeft() - QPointF(0, 1), rect.bottomRight() - QPointF(1, 1));
    painter.drawLine(rect.topRight() - QPointF(1, 0), rect.bottomRight() - QPointF(1, 1));
    painter.restore();
}

void drawText(QPainter &painter, const QRectF &rect, const QString &text, int pixelSize,
              const QColor &colour, int flags, bool bold)
{
    painter.save();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(rect, flags, text);
    painter.restore();
}

} // namespace skingen
