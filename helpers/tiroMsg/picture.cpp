/*
 * Builds the edit helper's preview pictures. Effects are applied pixel by pixel through a round
 * trip to video-range YUV, and the watermark is drawn on a transparent image of the frame's size.
 * The percent helpers map the user's -100..100 scale onto the factor and offset that the effect
 * formula uses.
 */
#include "helpers/tiroMsg/picture.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tiromsg {

double percentToFactor(int percent)
{
    // Below 0 the factor falls linearly to 0 (-50 → 0.5). Above 0 it rises to 10 (50 → 450 / 100.0
    // + 1 = 5.5, 100 → 10).
    return percent < 0 ? (percent + 100) / 100.0 : percent * 9 / 100.0 + 1;
}

double percentToOffset(int percent)
{
    // Brightness as a luma offset on the 0..255 scale: 100 → 255, -50 → -127.5.
    return percent / 100.0 * 255;
}

QImage applyEffects(const QImage &frame, const Effects &effects)
{
    // With all settings at 0, the input is returned as it is, with no conversion.
    if (effects.saturation == 0 && effects.brightness == 0 && effects.contrast == 0)
        return frame;
    const double sat = percentToFactor(effects.saturation);
    const double bright = percentToOffset(effects.brightness);
    const double cont = percentToFactor(effects.contrast);
    QImage out = frame.convertToFormat(QImage::Format_RGB32);
    auto clamp = [](double v) { return int(std::clamp(v, 0.0, 255.0)); };
    for (int y = 0; y < out.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const double r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            // Video-range BT.601, as the encoder works on it.
            double Y = 16 + 0.257 * r + 0.504 * g + 0.098 * b;
            double U = 128 - 0.148 * r - 0.291 * g + 0.439 * b;
            double V = 128 + 0.439 * r - 0.368 * g - 0.071 * b;
            // Contrast scales luma around the black level 16, and brightness shifts it. For
            // example, Y = 116 at contrast 50 (factor 5.5) gives 16 + 100 × 5.5 = 566, which is
            // held to 255.
            Y = std::clamp((Y - 16) * cont + bright + 16, 0.0, 255.0);
            U = std::clamp((U - 128) * sat + 128, 0.0, 255.0);
            V = std::clamp((V - 128) * sat + 128, 0.0, 255.0);
            // Back to RGB with the inverse video-range matrix, each channel held to 0..255.
            const double c = Y - 16, d = U - 128, e = V - 128;
            line[x] = qRgb(clamp(1.164 * c + 1.596 * e), clamp(1.164 * c - 0.392 * d - 0.813 * e),
                           clamp(1.164 * c + 2.017 * d));
        }
    }
    return out;
}

QImage renderWatermark(const Watermark &w, const QSize &frameSize)
{
    QImage image(frameSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    if (w.text.isEmpty() || frameSize.isEmpty())
        return image;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font;
    font.setBold(true);
    // A 720-line frame at 8 percent gives 720 × 8 / 100 = 57 px. The percent is held to 2..50, and
    // the size is never below 8 px.
    font.setPixelSize(std::max(8, frameSize.height() * std::clamp(w.sizePercent, 2, 50) / 100));
    p.setFont(font);
    const QFontMetrics metrics(font);
    // The margin is a fortieth of the frame height, at least 2 px (18 px at 720 lines).
    const int margin = std::max(2, frameSize.height() / 40);
    const QRect area = image.rect().adjusted(margin, margin, -margin, -margin);
    const int flags = w.corner == Corner::TopLeft       ? Qt::AlignTop | Qt::AlignLeft
                      : w.corner == Corner::TopRight    ? Qt::AlignTop | Qt::AlignRight
                      : w.corner == Corner::BottomLeft  ? Qt::AlignBottom | Qt::AlignLeft
                      : w.corner == Corner::BottomRight ? Qt::AlignBottom | Qt::AlignRight
                                                        : Qt::AlignCenter;
    // The box that the aligned text takes inside the margin area; the lines are placed within it
    // one by one below.
    const QRect box = metrics.boundingRect(area, flags, w.text);
    QColor colour(QLatin1Char('#') + w.colour);
    if (!colour.isValid())
        colour = Qt::white;
    p.setOpacity(std::clamp(w.opacityPercent, 10, 100) / 100.0);
    // A thin dark outline keeps a light text readable on a light picture.
    QPainterPath path;
    const int ascent = metrics.ascent();
    // addText takes a baseline, so the first line sits one ascent below the top of the box.
    int lineY = box.top() + ascent;
    for (const QString &line : w.text.split(QLatin1Char('\n'))) {
        const int width = metrics.horizontalAdvance(line);
        // Each line is aligned on its own, so in right-aligned text the shorter lines still end at
        // the box's right edge.
        const int x = (flags & Qt::AlignRight) ? box.right() - width
                      : (flags & Qt::AlignLeft) ? box.left()
                                                : box.center().x() - width / 2;
        path.addText(x, lineY, font, line);
        lineY += metrics.lineSpacing();
    }
    // The outline contrasts with the fill, dark for a light colour and light for a dark one. Its
    // width is a sixteenth of the font size, at least 1.
    p.setPen(QPen(colour.lightness() > 128 ? QColor(0, 0, 0, 160) : QColor(255, 255, 255, 160),
                  std::max(1.0, font.pixelSize() / 16.0)));
    p.setBrush(colour);
    p.drawPath(path);
    return image;
}

} // namespace tiromsg
