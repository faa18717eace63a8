// Shared colours and drawing helpers of the skin picture generator.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QSize>

namespace skingen {

// The skin's palette: a dark slate caption and player, light body, one blue accent.
namespace tone {
const QColor captionTop(0x3a, 0x50, 0x66);
const QColor captionBottom(0x22, 0x31, 0x40);
const QColor outline(0x17, 0x21, 0x2b);
const QColor bodyTop(0xf1, 0xf4, 0xf7);
const QColor bodyBottom(0xdc, 0xe3, 0xea);
const QColor panel(0xff, 0xff, 0xff);
const QColor panelBorder(0xae, 0xbb, 0xc8);
const QColor accent(0x2b, 0x8c, 0xd6);
const QColor accentDark(0x1b, 0x6a, 0xa8);
const QColor accentLight(0xd4, 0xe9, 0xf9);
const QColor go(0x2f, 0xa3, 0x5a);
const QColor goDark(0x1f, 0x7a, 0x40);
const QColor warn(0xf0, 0xa1, 0x1c);
const QColor danger(0xd6, 0x45, 0x3d);
const QColor player(0x26, 0x33, 0x41);
const QColor playerLight(0x36, 0x48, 0x5b);
const QColor text(0x24, 0x30, 0x3c);
const QColor muted(0xa7, 0xb2, 0xbd);
const QColor light(0xe9, 0xef, 0xf4);
} // namespace tone

// The four looks of a button picture, with their file-name suffixes.
enum class ButtonState { Normal, Hover, Pressed, Disabled };
const char *stateSuffix(ButtonState state);

// A transparent 32-bit picture of the given size.
QImage blankImage(QSize size);

// Alpha becomes 0 or 255 (threshold at half), so a window shape taken from the
// picture's mask follows exactly what is drawn.
void hardenAlpha(QImage &image);

QPainterPath roundedRect(const QRectF &rect, qreal radius);
QLinearGradient verticalGradient(const QRectF &rect, const QColor &top, const QColor &bottom);

// A white panel with a thin border (the list, the profile strip, group areas).
void drawPanel(QPainter &painter, const QRectF &rect, qreal radius = 5,
               const QColor &fill = tone::panel, const QColor &border = tone::panelBorder);

// A sunken well: a dark rectangle with an inner shadow line.
void drawWell(QPainter &painter, const QRectF &rect, const QColor &fill);

// Text in the DejaVu family (installed with the program's dependencies).
void drawText(QPainter &painter, const QRectF &rect, const QString &text, int pixelSize,
              const QColor &colour, int flags = Qt::AlignCenter, bool bold = false);

} // namespace skingen
