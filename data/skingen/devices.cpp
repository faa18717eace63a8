// The device category pictures: plain generic drawings, 90 x 90, transparent around.
#include "glyphs.h"
#include "paint.h"
#include "pictures.h"

#include <functional>

namespace skingen {
namespace {

// Every device picture is drawn on this 90 x 90 transparent image in device().
const QSize deviceSize(90, 90);
// The three body colours shared by several devices. phone and gamepad pick a dark detail colour
// for any body whose lightness is over 128.
const QColor bodyDark(0x2c, 0x33, 0x3b);
const QColor bodySilver(0xc9, 0xd0, 0xd7);
const QColor bodyWhite(0xf3, 0xf5, 0xf7);

// A little landscape standing for "a video on the screen".
void drawScene(QPainter &p, const QRectF &screen)
{
    p.save();
    // Clipping keeps the sun and hills inside the screen rectangle. Saving before and restoring
    // after keeps the clip from reaching later drawing.
    p.setClipRect(screen);
    p.fillRect(screen, verticalGradient(screen, QColor(0x4f, 0xa3, 0xe8), QColor(0xb8, 0xdf, 0xfb)));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xd5, 0x4a));
    // The sun scales with the shorter side. For a phone screen of 31 x 58, s is 31, so the sun has
    // radius 3.72, centred 8.68 in from the right and 9.3 down from the top.
    const qreal s = qMin(screen.width(), screen.height());
    p.drawEllipse(QPointF(screen.right() - s * 0.28, screen.top() + s * 0.3), s * 0.12, s * 0.12);
    // The hill outline starts at the bottom left, rises to 70% of the height, runs two curves to
    // the right edge and closes along the bottom.
    QPainterPath hills(QPointF(screen.left(), screen.bottom()));
    hills.lineTo(screen.left(), screen.top() + screen.height() * 0.7);
    hills.quadTo(screen.left() + screen.width() * 0.3, screen.top() + screen.height() * 0.45,
                 screen.left() + screen.width() * 0.55, screen.top() + screen.height() * 0.72);
    hills.quadTo(screen.left() + screen.width() * 0.8, screen.top() + screen.height() * 0.55,
                 screen.right(), screen.top() + screen.height() * 0.68);
    hills.lineTo(screen.right(), screen.bottom());
    hills.closeSubpath();
    p.setBrush(QColor(0x3d, 0xa0, 0x55));
    p.drawPath(hills);
    p.restore();
}

// A rounded body, shaded from lighter at the top to the given colour, with a clearly darker 1.2 px
// outline.
void drawBody(QPainter &p, const QRectF &r, qreal radius, const QColor &colour)
{
    p.setPen(QPen(colour.darker(170), 1.2));
    p.setBrush(verticalGradient(r, colour.lighter(125), colour));
    p.drawRoundedRect(r, radius, radius);
}

// A near-black frame one pixel wider than the screen on each side, then the landscape inside.
void drawScreen(QPainter &p, const QRectF &r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x10, 0x14, 0x18));
    p.drawRect(r.adjusted(-1, -1, 1, 1));
    drawScene(p, r);
}

// Draws a phone body at (26, 6), 38 x 78. The screen shows either the landscape or a grid of
// coloured tiles, with an earpiece bar above and a round button below.
void phone(QPainter &p, const QColor &body, bool tiles)
{
    drawBody(p, QRectF(26, 6, 38, 78), 7, body);
    const QRectF screen(29.5, 15, 31, 58);
    if (tiles) {
        p.fillRect(screen, QColor(0x16, 0x1a, 0x1f));
        const QColor colours[] = {QColor(0x1b, 0xa1, 0xe2), QColor(0xe5, 0x14, 0x00), QColor(0x33, 0x99, 0x33),
                                  QColor(0xf0, 0x96, 0x09), QColor(0x8c, 0xbf, 0x26), QColor(0xa2, 0x00, 0xff)};
        int i = 0;
        // The 4 x 2 grid gives 8 tiles. Colours cycle modulo 6, so the last two tiles repeat the
        // first two colours. The tiles end at x = 58 and y = 70.5, inside the screen that ends at
        // 60.5 and 73.
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 2; ++col, ++i)
                p.fillRect(QRectF(31.5 + col * 14, 18 + row * 13.5, 12.5, 12), colours[i % 6]);
    } else {
        drawScreen(p, screen);
    }
    p.setPen(Qt::NoPen);
    // Light bodies get dark details, dark bodies a mid grey.
    p.setBrush(body.lightness() > 128 ? bodyDark : QColor(0x6a, 0x74, 0x7e));
    p.drawRoundedRect(QRectF(40, 9.5, 10, 2), 1, 1);
    p.drawEllipse(QPointF(45, 78.5), 2.6, 2.6);
}

// The landscape tablet has its button at the left edge, the upright one at the bottom centre.
void tablet(QPainter &p, const QColor &body, bool landscape)
{
    if (landscape) {
        drawBody(p, QRectF(4, 18, 82, 56), 6, body);
        drawScreen(p, QRectF(12, 24, 66, 44));
        p.setBrush(QColor(0x6a, 0x74, 0x7e));
        p.drawEllipse(QPointF(8, 46), 1.6, 1.6);
    } else {
        drawBody(p, QRectF(16, 4, 58, 82), 6, body);
        drawScreen(p, QRectF(21, 12, 48, 64));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x6a, 0x74, 0x7e));
        p.drawEllipse(QPointF(45, 81), 2.4, 2.4);
    }
}

// Draws a body with a screen at its top. When wheel is set, a click wheel is centred in the space
// below the screen.
void musicPlayer(QPainter &p, const QRectF &body, const QColor &colour, qreal screenHeight, bool wheel)
{
    drawBody(p, body, 6, colour);
    const QRectF screen(body.left() + 4, body.top() + 5, body.width() - 8, screenHeight);
    drawScreen(p, screen);
    if (!wheel)
        return;
    // The wheel radius is limited by the body width and by the gap under the screen. For the first
    // player, the gap is 86 - 39 = 47, which allows 19.74, while the width allows 16.56, so the
    // radius is 16.56, centred at y = 62.5.
    const qreal r = qMin(body.width() * 0.36, (body.bottom() - screen.bottom()) * 0.42);
    const QPointF centre(body.center().x(), (screen.bottom() + body.bottom()) / 2);
    p.setPen(QPen(colour.darker(130), 1));
    p.setBrush(QColor(0xfa, 0xfb, 0xfc));
    p.drawEllipse(centre, r, r);
    p.setBrush(colour);
    // The centre button is the body colour at 38% of the wheel radius.
    p.drawEllipse(centre, r * 0.38, r * 0.38);
}

// Two note heads, their stems, and a slanted beam joining the stem tops, all in the accent colour.
void musicNote(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(tone::accent);
    p.drawEllipse(QPointF(28, 66), 11, 8.5);
    p.drawEllipse(QPointF(62, 58), 11, 8.5);
    p.drawRect(QRectF(35.5, 18, 4.5, 48));
    p.drawRect(QRectF(69.5, 10, 4.5, 48));
    QPainterPath beam(QPointF(35.5, 18));
    beam.lineTo(74, 10);
    beam.lineTo(74, 21);
    beam.lineTo(35.5, 29);
    beam.closeSubpath();
    p.drawPath(beam);
}

void clapperboard(QPainter &p)
{
    drawBody(p, QRectF(10, 34, 70, 46), 4, bodyDark);
    p.save();
    // The board top is drawn in coordinates moved to the body's top-left corner and turned 14
    // degrees against the clock, so it hinges open at (10, 34).
    p.translate(10, 34);
    p.rotate(-14);
    // The top rests just above the hinge, from y = -14 to -1 in the turned coordinates, and its
    // stripes stay inside it.
    drawBody(p, QRectF(0, -14, 70, 13), 2, bodyDark);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (int i = 0; i < 4; ++i) {
        QPainterPath stripe(QPointF(6 + i * 17, -13));
        stripe.lineTo(14 + i * 17, -13);
        stripe.lineTo(8 + i * 17, -2);
        stripe.lineTo(0 + i * 17, -2);
        stripe.closeSubpath();
        p.drawPath(stripe);
    }
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The body's own stripes use the plain coordinates, since restore() has undone the turn.
    for (int i = 0; i < 4; ++i) {
        QPainterPath stripe(QPointF(14 + i * 17, 35));
        stripe.lineTo(22 + i * 17, 35);
        stripe.lineTo(16 + i * 17, 45);
        stripe.lineTo(8 + i * 17, 45);
        stripe.closeSubpath();
        p.drawPath(stripe);
    }
    // A lighter accent play sign sits on the lower body.
    drawGlyph(p, Glyph::Play, QRectF(35, 50, 22, 22), tone::accent.lighter(130));
}

// A bordered screen with a 6 px neck below the bottom edge and a 28 x 3 foot overlapping the
// neck's last pixel.
void television(QPainter &p, const QRectF &r)
{
    drawBody(p, r, 3, bodyDark);
    drawScreen(p, r.adjusted(3, 3, -3, -3));
    p.setPen(Qt::NoPen);
    p.setBrush(bodyDark);
    p.drawRect(QRectF(r.center().x() - 3, r.bottom(), 6, 5));
    p.drawRoundedRect(QRectF(r.center().x() - 14, r.bottom() + 4, 28, 3), 1.5, 1.5);
}

void gamepad(QPainter &p, const QPointF &centre, qreal scale, const QColor &colour)
{
    p.save();
    p.translate(centre);
    // The pad is drawn around the origin, so centre places it and scale sizes it. At 0.85, the
    // 44-wide body becomes 37.4 px.
    p.scale(scale, scale);
    QPainterPath pad;
    pad.addRoundedRect(QRectF(-22, -11, 44, 20), 10, 10);
    pad.addEllipse(QPointF(-15, 6), 9, 10);
    pad.addEllipse(QPointF(15, 6), 9, 10);
    p.setPen(QPen(colour.darker(170), 1.2));
    p.setBrush(verticalGradient(QRectF(-22, -11, 44, 27), colour.lighter(125), colour));
    // The rounded body and both grip ellipses are merged by simplified(), so one outline goes
    // round the union without inner lines.
    p.drawPath(pad.simplified());
    p.setPen(Qt::NoPen);
    p.setBrush(colour.lightness() > 128 ? bodyDark : QColor(0xd0, 0xd6, 0xdc));
    p.drawRect(QRectF(-17, -3, 10, 3));
    p.drawRect(QRectF(-13.5, -6.5, 3, 10));
    const QColor buttons[] = {QColor(0x3d, 0xa0, 0x55), QColor(0xd6, 0x45, 0x3d), QColor(0x2b, 0x8c, 0xd6),
                              QColor(0xf0, 0xa1, 0x1c)};
    // Four coloured face buttons in a diamond to the right of centre, matching the four colours by
    // index.
    const QPointF spots[] = {{13, 2}, {17.5, -2}, {8.5, -2}, {13, -6}};
    for (int i = 0; i < 4; ++i) {
        p.setBrush(buttons[i]);
        p.drawEllipse(spots[i], 2, 2);
    }
    p.restore();
}

// A wide rounded body with a central screen, a cross pad on the left and four buttons in a diamond
// on the right.
void handheldConsole(QPainter &p)
{
    drawBody(p, QRectF(3, 26, 84, 38), 18, bodyDark);
    drawScreen(p, QRectF(24, 31, 42, 28));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc0, 0xc8, 0xd0));
    p.drawRect(QRectF(8, 43, 10, 3));
    p.drawRect(QRectF(11.5, 39.5, 3, 10));
    const QPointF spots[] = {{77, 45}, {81.5, 41}, {72.5, 41}, {77, 37}};
    for (const QPointF &spot : spots)
        p.drawEllipse(spot, 2, 2);
}

using Draw = std::function<void(QPainter &)>;

// Runs one drawing function on a fresh antialiased 90 x 90 image and returns it.
QImage device(const Draw &draw)
{
    QImage image = blankImage(deviceSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return image;
}

} // namespace

// Each entry's name is used as the file name under images/, with its case and spaces kept as
// written.
QVector<Picture> devicePictures()
{
    const struct {
        const char *name;
        Draw draw;
    } devices[] = {
        {"default.png", clapperboard},
        {"audio.png", musicNote},
        {"Apple_Ipad.PNG", [](QPainter &p) { tablet(p, bodySilver, false); }},
        {"Apple_IPhone.png", [](QPainter &p) { phone(p, bodyDark, false); }},
        {"Apple_IPod_classic.png",
         [](QPainter &p) { musicPlayer(p, QRectF(22, 4, 46, 82), bodyWhite, 30, true); }},
        {"Apple_IPod_Nano.png",
         [](QPainter &p) { musicPlayer(p, QRectF(30, 14, 30, 62), QColor(0xd9, 0x5b, 0x8c), 22, true); }},
        {"Apple_IPod_touch.png", [](QPainter &p) { phone(p, bodySilver, false); }},
        {"macpro.PNG",
         [](QPainter &p) {
             // A monitor from television plus a flat box below its foot, which ends at y = 65.
             television(p, QRectF(8, 10, 74, 48));
             drawBody(p, QRectF(28, 70, 34, 12), 3, bodyDark);
         }},
        {"xbox.png",
         [](QPainter &p) {
             drawBody(p, QRectF(10, 12, 70, 40), 5, bodyWhite);
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(0x3d, 0xa0, 0x55));
             p.drawEllipse(QPointF(68, 32), 4, 4);
             // A pale body with a green light, and a scaled pad underneath.
             gamepad(p, QPointF(45, 68), 0.85, bodyWhite);
         }},
        {"PSP_SonyPSP.png", handheldConsole},
        {"PS3.PNG",
         [](QPainter &p) {
             drawBody(p, QRectF(8, 16, 74, 30), 10, bodyDark);
             p.fillRect(QRectF(16, 30, 58, 1.5), QColor(0x6a, 0x74, 0x7e));
             gamepad(p, QPointF(45, 66), 0.85, bodyDark);
         }},
        {"wii.png",
         [](QPainter &p) {
             drawBody(p, QRectF(14, 8, 22, 74), 4, bodyWhite);
             p.fillRect(QRectF(18, 16, 14, 2), QColor(0x9a, 0xa6, 0xb2));
             p.save();
             p.translate(60, 46);
             p.rotate(15);
             // The remote is drawn centred on the origin after turning 15 degrees about (60, 46),
             // and the later restore() undoes the turn.
             drawBody(p, QRectF(-7, -34, 14, 68), 5, bodyWhite);
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(0x7a, 0x86, 0x92));
             p.drawEllipse(QPointF(0, -22), 3.5, 3.5);
             p.setBrush(tone::accent);
             p.drawEllipse(QPointF(0, -10), 2.8, 2.8);
             p.restore();
         }},
        {"Mobile Phone.png",
         [](QPainter &p) {
             drawBody(p, QRectF(28, 6, 34, 78), 6, QColor(0x4a, 0x55, 0x61));
             drawScreen(p, QRectF(32, 13, 26, 24));
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(0xd5, 0xdb, 0xe1));
             // Twelve keys in 3 columns and 4 rows, 9 px apart, filling x = 33 to 57.5 and y = 44
             // to 77.
             for (int row = 0; row < 4; ++row)
                 for (int col = 0; col < 3; ++col)
                     p.drawRoundedRect(QRectF(33 + col * 9, 44 + row * 9, 6.5, 6), 1.5, 1.5);
         }},
        {"Android.png", [](QPainter &p) { phone(p, QColor(0x5a, 0x9e, 0x3c), false); }},
        {"Android Pad.png", [](QPainter &p) { tablet(p, bodyDark, true); }},
        {"windows phone.png", [](QPainter &p) { phone(p, bodyDark, true); }},
    };
    QVector<Picture> pictures;
    // Pictures come out in table order, each named images/ followed by the entry name.
    for (const auto &d : devices)
        pictures.append({QStringLiteral("images/") + QLatin1String(d.name), device(d.draw)});
    return pictures;
}

} // namespace skingen
