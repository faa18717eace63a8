/*
 * Draws small symbols into a box by mapping a 24-unit square grid onto it, so every shape below is
 * written in grid coordinates. drawGlyph saves the painter and turns on antialiasing. It sets the
 * grid transform through setGrid, clears the brush, then draws the chosen glyph with round-capped
 * pens, filled triangles, arcs and rounded rectangles before restoring. The helpers in the unnamed
 * namespace draw shapes that several cases share, and they rely on the grid transform already
 * being in place. Most glyphs use the caller's colour, but a few parts take fixed colours from the
 * tone palette or white.
 */
#include "glyphs.h"

#include "paint.h"

#include <QPainterPath>
#include <QtMath>

namespace skingen {
namespace {

// Coordinates below are in a 24 x 24 grid, scaled to the box.
void setGrid(QPainter &painter, const QRectF &box)
{
    // The smaller side keeps the grid square and centred; a 50 by 30 box gives side 30, an origin
    // at (10, 0) and a scale of 1.25, so the grid spans x 10 to 40.
    const qreal side = qMin(box.width(), box.height());
    painter.translate(box.center().x() - side / 2, box.center().y() - side / 2);
    painter.scale(side / 24.0, side / 24.0);
}

QPen linePen(const QColor &colour, qreal width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QPainterPath triangle(QPointF a, QPointF b, QPointF c)
{
    QPainterPath path(a);
    path.lineTo(b);
    path.lineTo(c);
    path.closeSubpath();
    return path;
}

void filmFrame(QPainter &p, const QColor &c)
{
    p.setPen(linePen(c, 1.6));
    p.setBrush(Qt::NoBrush);
    // The frame spans x 3 to 18 and y 5 to 19, leaving the lower right corner for the badge drawn
    // after it.
    p.drawRoundedRect(QRectF(3, 5, 15, 14), 1.5, 1.5);
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        p.drawRect(QRectF(4.5, 7 + i * 4, 1.8, 1.8));
        p.drawRect(QRectF(14.7, 7 + i * 4, 1.8, 1.8));
    }
}

void badge(QPainter &p, const QColor &c, bool plus)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // Centred on the frame's lower right corner, so when drawn after filmFrame it covers that part
    // of the frame.
    p.drawEllipse(QPointF(17.5, 17.5), 5.6, 5.6);
    // White strokes regardless of the badge colour; the horizontal bar alone reads as minus, and
    // plus adds the vertical one.
    p.setPen(linePen(Qt::white, 1.8));
    p.drawLine(QPointF(14.8, 17.5), QPointF(20.2, 17.5));
    if (plus)
        p.drawLine(QPointF(17.5, 14.8), QPointF(17.5, 20.2));
}

void speaker(QPainter &p, const QColor &c)
{
    QPainterPath body(QPointF(3, 9));
    body.lineTo(7, 9);
    body.lineTo(12, 4.5);
    body.lineTo(12, 19.5);
    body.lineTo(7, 15);
    body.lineTo(3, 15);
    body.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(body);
}

} // namespace

void drawGlyph(QPainter &p, Glyph glyph, const QRectF &box, const QColor &c)
{
    // Pairs with the restore at the end, which undoes the transform, pens, brushes and render hint
    // set by any case.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    setGrid(p, box);
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case Glyph::None:
        break;
    case Glyph::Menu:
        p.setPen(linePen(c, 2.6));
        for (qreal y : {6.5, 12.0, 17.5})
            p.drawLine(QPointF(5, y), QPointF(19, y));
        break;
    case Glyph::Minimise:
        p.setPen(linePen(c, 2.8));
        p.drawLine(QPointF(5.5, 17), QPointF(18.5, 17));
        break;
    case Glyph::Close:
        p.setPen(linePen(c, 2.8));
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case Glyph::AddFile:
        filmFrame(p, c);
        badge(p, tone::go, true);
        break;
    case Glyph::RemoveFile:
        filmFrame(p, c);
        badge(p, tone::danger, false);
        break;
    case Glyph::ClearList: {
        p.setPen(linePen(c, 1.7));
        p.drawLine(QPointF(4, 6.5), QPointF(20, 6.5));
        p.drawLine(QPointF(9.5, 6.5), QPointF(10, 3.5));
        p.drawLine(QPointF(10, 3.5), QPointF(14, 3.5));
        p.drawLine(QPointF(14, 3.5), QPointF(14.5, 6.5));
        // Left open, so with no brush only the bin's sides and bottom are stroked.
        QPainterPath bin(QPointF(6, 8.5));
        bin.lineTo(7.2, 20.5);
        bin.lineTo(16.8, 20.5);
        bin.lineTo(18, 8.5);
        p.drawPath(bin);
        for (qreal x : {9.8, 12.0, 14.2})
            p.drawLine(QPointF(x, 10.5), QPointF(x, 18));
        break;
    }
    case Glyph::Crop:
        p.setPen(linePen(c, 2.0));
        p.drawPolyline(QPolygonF({QPointF(7, 2.5), QPointF(7, 17), QPointF(21.5, 17)}));
        p.drawPolyline(QPolygonF({QPointF(2.5, 7), QPointF(17, 7), QPointF(17, 21.5)}));
        p.setPen(linePen(c, 1.2));
        p.drawLine(QPointF(17, 7), QPointF(21, 3));
        break;
    case Glyph::Trim:
        p.setPen(linePen(c, 1.8));
        p.drawEllipse(QPointF(6.5, 17.5), 3.2, 3.2);
        p.drawEllipse(QPointF(17.5, 17.5), 3.2, 3.2);
        p.drawLine(QPointF(8.6, 15), QPointF(17.5, 3));
        p.drawLine(QPointF(15.4, 15), QPointF(6.5, 3));
        break;
    case Glyph::Effect: {
        p.setPen(linePen(c, 2.2));
        p.drawLine(QPointF(4, 20), QPointF(14, 10));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // Builds an eight-point outline at 45-degree steps, starting straight above the centre and
        // alternating the full radius with 0.38 of it, which gives a four-pointed star; for r 5.5
        // the tips are 5.5 from the centre and the inner corners about 2.1.
        auto star = [&p](QPointF centre, qreal r) {
            QPainterPath s;
            for (int i = 0; i < 8; ++i) {
                const qreal a = i * M_PI / 4;
                const qreal rr = (i % 2) ? r * 0.38 : r;
                const QPointF pt(centre.x() + rr * qSin(a), centre.y() - rr * qCos(a));
                if (i == 0)
                    s.moveTo(pt);
                else
                    s.lineTo(pt);
            }
            s.closeSubpath();
            p.drawPath(s);
        };
        star(QPointF(16.5, 7.5), 5.5);
        star(QPointF(6.5, 6), 2.6);
        star(QPointF(19.5, 16.5), 2.4);
        break;
    }
    case Glyph::Convert: {
        p.setPen(linePen(c, 2.6));
        // Angles are in sixteenths of a degree, counted counter-clockwise from three o'clock: the
        // arcs cover 30 to 180 and 210 to 360 degrees, leaving two 30-degree gaps where the
        // arrowheads sit.
        p.drawArc(QRectF(4.5, 4.5, 15, 15), 30 * 16, 150 * 16);
        p.drawArc(QRectF(4.5, 4.5, 15, 15), 210 * 16, 150 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPath(triangle(QPointF(21.8, 9.2), QPointF(15.2, 9.8), QPointF(19.6, 3.6)));
        p.drawPath(triangle(QPointF(2.2, 14.8), QPointF(8.8, 14.2), QPointF(4.4, 20.4)));
        break;
    }
    case Glyph::Pause:
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(QRectF(6, 5, 4.2, 14), 1, 1);
        p.drawRoundedRect(QRectF(13.8, 5, 4.2, 14), 1, 1);
        break;
    case Glyph::Resume:
    case Glyph::Play:
        p.setPen(linePen(c, 1.5));
        p.setBrush(c);
        p.drawPath(triangle(QPointF(7.5, 4.5), QPointF(19, 12), QPointF(7.5, 19.5)));
        break;
    case Glyph::Stop:
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(QRectF(6, 6, 12, 12), 1.5, 1.5);
        break;
    case Glyph::Previous:
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRect(QRectF(5, 6, 2.6, 12));
        // Previous and Next mirror each other: a bar on the outer side and a triangle pointing
        // toward it.
        p.drawPath(triangle(QPointF(18.5, 6), QPointF(18.5, 18), QPointF(8.5, 12)));
        break;
    case Glyph::Next:
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRect(QRectF(16.4, 6, 2.6, 12));
        p.drawPath(triangle(QPointF(5.5, 6), QPointF(5.5, 18), QPointF(15.5, 12)));
        break;
    case Glyph::Camera:
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(QRectF(2.5, 7, 19, 13), 2.5, 2.5);
        p.drawRoundedRect(QRectF(8, 4.5, 8, 4), 1, 1);
        p.setBrush(Qt::NoBrush);
        // The lens ring contrasts with the filled body: a fixed dark colour when c is light
        // (lightness above 128), white otherwise.
        p.setPen(linePen(c.lightness() > 128 ? QColor(0x26, 0x33, 0x41) : Qt::white, 1.6));
        p.drawEllipse(QPointF(12, 13.5), 3.8, 3.8);
        break;
    case Glyph::SmallArrowDown:
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPath(triangle(QPointF(4, 9), QPointF(20, 9), QPointF(12, 17)));
        break;
    case Glyph::Speaker:
        speaker(p, c);
        p.setPen(linePen(c, 1.7));
        // Spans -50 to +50 degrees around three o'clock; the two arcs of different size form the
        // sound waves.
        p.drawArc(QRectF(8.5, 7.5, 9, 9), -50 * 16, 100 * 16);
        p.drawArc(QRectF(6, 4, 15, 16), -50 * 16, 100 * 16);
        break;
    case Glyph::SpeakerMuted:
        speaker(p, c);
        // The cross takes tone::danger whatever colour the caller passed.
        p.setPen(linePen(tone::danger, 2.0));
        p.drawLine(QPointF(14.5, 9), QPointF(20.5, 15));
        p.drawLine(QPointF(20.5, 9), QPointF(14.5, 15));
        break;
    case Glyph::Gear: {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        QPainterPath gear;
        for (int i = 0; i < 8; ++i) {
            // Each tooth is drawn in a frame rotated about the grid centre and reaches from radius
            // 5 to 10; restoring before the next tooth keeps the rotations from adding up.
            p.save();
            p.translate(12, 12);
            p.rotate(i * 45);
            p.drawRect(QRectF(-1.8, -10, 3.6, 5));
            p.restore();
        }
        p.drawEllipse(QPointF(12, 12), 7, 7);
        p.setBrush(Qt::white);
        // The hole is filled white, not cleared, so it stays opaque on any background.
        p.drawEllipse(QPointF(12, 12), 2.8, 2.8);
        break;
    }
    case Glyph::Folder: {
        p.setPen(Qt::NoPen);
        p.setBrush(c.darker(115));
        p.drawRoundedRect(QRectF(2.5, 5, 8.5, 4), 1, 1);
        p.drawRoundedRect(QRectF(2.5, 7, 19, 13), 1.5, 1.5);
        p.setBrush(c);
        p.drawRoundedRect(QRectF(2.5, 9.5, 19, 10.5), 1.5, 1.5);
        break;
    }
    case Glyph::ArrowUp:
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPath(triangle(QPointF(4, 15), QPointF(20, 15), QPointF(12, 6)));
        break;
    case Glyph::ArrowDown:
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPath(triangle(QPointF(4, 9), QPointF(20, 9), QPointF(12, 18)));
        break;
    }
    p.restore();
}

} // namespace skingen
