// Button pictures: one family per kind of button, four states each.
#include "glyphs.h"
#include "paint.h"
#include "pictures.h"

namespace skingen {
namespace {

// The family picks both the plate drawn behind the glyph in drawButton and the glyph colour in
// glyphColour.
enum class Family {
    Caption,      // 19 x 19 caption buttons on the dark strip
    CaptionClose, // the same, red when pointed at
    Big,          // 48 x 48 list and edit buttons on the light tool band
    RoundGo,      // 53 x 53 batch buttons
    RoundBlue,
    RoundRed,
    Player,       // segments of the preview control bar
    Plain,        // a bare symbol on the dark player panel
    TextIcon,     // a text button with a symbol at its left
    Text,         // the generic text button (sliced by the style sheet)
};

// One entry of the table. Its name becomes the file stem, and size is the whole picture, including
// leftMargin.
struct ButtonDrawing {
    const char *name;
    QSize size;
    Family family;
    Glyph glyph;
    int leftMargin = 0; // transparent columns hidden under the neighbour on the left
};

// Each of the 25 entries gives four pictures, one per state, so buttonPictures returns 100
// pictures. The pictures follow table order.
const ButtonDrawing buttonDrawings[] = {
    {"caption_menu", {19, 19}, Family::Caption, Glyph::Menu},
    {"caption_min", {19, 19}, Family::Caption, Glyph::Minimise},
    {"caption_close", {19, 19}, Family::CaptionClose, Glyph::Close},
    {"add", {48, 48}, Family::Big, Glyph::AddFile},
    {"remove", {48, 48}, Family::Big, Glyph::RemoveFile},
    {"clear", {48, 48}, Family::Big, Glyph::ClearList},
    {"crop", {48, 48}, Family::Big, Glyph::Crop},
    {"trim", {48, 48}, Family::Big, Glyph::Trim},
    {"effect", {48, 48}, Family::Big, Glyph::Effect},
    {"convert", {53, 53}, Family::RoundGo, Glyph::Convert},
    {"pause", {53, 53}, Family::RoundBlue, Glyph::Pause},
    {"resume", {53, 53}, Family::RoundBlue, Glyph::Resume},
    {"stop", {53, 53}, Family::RoundRed, Glyph::Stop},
    {"play", {44, 31}, Family::Player, Glyph::Play},
    {"playpause", {44, 31}, Family::Player, Glyph::Pause},
    {"playstop", {36, 31}, Family::Player, Glyph::Stop, 3},
    {"previous", {36, 31}, Family::Player, Glyph::Previous, 3},
    {"next", {43, 31}, Family::Player, Glyph::Next, 3},
    {"capture", {32, 27}, Family::Player, Glyph::Camera},
    {"capturemenu", {11, 27}, Family::Player, Glyph::SmallArrowDown},
    {"mute", {22, 22}, Family::Plain, Glyph::Speaker},
    {"unmute", {22, 22}, Family::Plain, Glyph::SpeakerMuted},
    {"advance", {77, 23}, Family::TextIcon, Glyph::Gear},
    {"open", {77, 23}, Family::TextIcon, Glyph::Folder},
    {"button", {30, 23}, Family::Text, Glyph::None},
};

// Disabled is checked first in every family. Caption glyphs are light when Normal and white on
// Hover or Pressed. Player and Plain glyphs turn white only on Hover. The default branch covers
// the three round families and Text, and Text never draws a glyph.
QColor glyphColour(Family family, ButtonState state)
{
    const bool off = state == ButtonState::Disabled;
    switch (family) {
    case Family::Caption:
    case Family::CaptionClose:
        return off ? QColor(0x6f, 0x80, 0x91) : (state == ButtonState::Normal ? tone::light : Qt::white);
    case Family::Big:
    case Family::TextIcon:
        return off ? tone::muted : (state == ButtonState::Normal ? tone::accentDark : tone::accent.darker(115));
    case Family::Player:
    case Family::Plain:
        return off ? QColor(0x60, 0x71, 0x82) : (state == ButtonState::Hover ? Qt::white : tone::light);
    default:
        return off ? QColor(0xf2, 0xf4, 0xf6) : Qt::white;
    }
}

// A 53 x 53 button gives a 50 x 50 disc inset by 1.5. The shadow drawn first, one pixel lower,
// ends at 52.5 and so stays inside the picture. The inner highlight ring is fainter when pressed,
// with alpha 30 instead of 90.
void drawRound(QPainter &p, const QRectF &r, const QColor &base, ButtonState state)
{
    QColor top = base.lighter(135), bottom = base;
    if (state == ButtonState::Hover) {
        top = base.lighter(150);
        bottom = base.lighter(115);
    } else if (state == ButtonState::Pressed) {
        top = base.darker(125);
        bottom = base.darker(105);
    } else if (state == ButtonState::Disabled) {
        top = QColor(0xcf, 0xd6, 0xdd);
        bottom = QColor(0xb7, 0xc0, 0xc9);
    }
    const QRectF disc = r.adjusted(1.5, 1.5, -1.5, -1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(disc.translated(0, 1));
    p.setBrush(verticalGradient(disc, top, bottom));
    p.setPen(QPen(state == ButtonState::Disabled ? QColor(0xa9, 0xb3, 0xbd) : bottom.darker(130), 1));
    p.drawEllipse(disc);
    p.setPen(QPen(QColor(255, 255, 255, state == ButtonState::Pressed ? 30 : 90), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(disc.adjusted(1.5, 1.5, -1.5, -1.5));
}

// An invalid border colour, as callers pass with QColor(), draws no outline. The half-pixel inset
// puts a 1 px pen on pixel centres.
void drawPlate(QPainter &p, const QRectF &r, qreal radius, const QColor &top, const QColor &bottom,
               const QColor &border)
{
    p.setBrush(verticalGradient(r, top, bottom));
    p.setPen(border.isValid() ? QPen(border, 1) : Qt::NoPen);
    p.drawPath(roundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius));
}

// The light plate shared by the Big, TextIcon and Text families. Each of the four states sets its
// own top, bottom and border colours.
void drawLightPlate(QPainter &p, const QRectF &r, qreal radius, ButtonState state)
{
    switch (state) {
    case ButtonState::Normal:
        drawPlate(p, r, radius, Qt::white, QColor(0xe4, 0xea, 0xf0), tone::panelBorder);
        break;
    case ButtonState::Hover:
        drawPlate(p, r, radius, QColor(0xf0, 0xf8, 0xff), tone::accentLight, tone::accent);
        break;
    case ButtonState::Pressed:
        drawPlate(p, r, radius, QColor(0xb9, 0xd9, 0xf3), QColor(0xd6, 0xea, 0xfa), tone::accentDark);
        break;
    case ButtonState::Disabled:
        drawPlate(p, r, radius, QColor(0xf1, 0xf3, 0xf5), QColor(0xe6, 0xea, 0xee), QColor(0xcc, 0xd3, 0xda));
        break;
    }
}

QImage drawButton(const ButtonDrawing &drawing, ButtonState state)
{
    QImage image = blankImage(drawing.size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The plate area starts after leftMargin. For playstop, at 36 x 31 with a margin of 3, it is
    // (3, 0, 33, 31).
    const QRectF full(drawing.leftMargin, 0, drawing.size.width() - drawing.leftMargin, drawing.size.height());
    // Only Pressed moves the glyph, one pixel down. Plates never move.
    const QPointF press = state == ButtonState::Pressed ? QPointF(0, 1) : QPointF();
    const QColor ink = glyphColour(drawing.family, state);
    switch (drawing.family) {
    case Family::Caption:
    case Family::CaptionClose: {
        // Normal and Disabled caption buttons draw no plate, only the glyph on a transparent
        // ground. The close variant turns red on Hover and Pressed.
        if (state == ButtonState::Hover)
            drawPlate(p, full, 3,
                      drawing.family == Family::CaptionClose ? tone::danger.lighter(115) : QColor(0x5a, 0x74, 0x8e),
                      drawing.family == Family::CaptionClose ? tone::danger : tone::playerLight, QColor());
        else if (state == ButtonState::Pressed)
            drawPlate(p, full, 3,
                      drawing.family == Family::CaptionClose ? tone::danger.darker(130) : tone::outline,
                      drawing.family == Family::CaptionClose ? tone::danger.darker(115) : tone::captionBottom,
                      QColor());
        // A 3 px inset leaves a 13 x 13 glyph box in a 19 x 19 button.
        drawGlyph(p, drawing.glyph, full.adjusted(3, 3, -3, -3).translated(press), ink);
        break;
    }
    case Family::Big:
        drawLightPlate(p, full, 9, state);
        // An 8 px inset gives a 32 x 32 glyph in the 48 x 48 plate.
        drawGlyph(p, drawing.glyph, full.adjusted(8, 8, -8, -8).translated(press), ink);
        break;
    case Family::RoundGo:
    case Family::RoundBlue:
    case Family::RoundRed: {
        const QColor base = drawing.family == Family::RoundGo ? tone::go
                            : drawing.family == Family::RoundBlue ? tone::accent : tone::danger;
        drawRound(p, full, base, state);
        // A 14 px inset gives a 25 x 25 glyph on the 53 x 53 disc.
        drawGlyph(p, drawing.glyph, full.adjusted(14, 14, -14, -14).translated(press), ink);
        break;
    }
    case Family::Player: {
        QColor top = tone::playerLight.lighter(118), bottom = tone::playerLight;
        if (state == ButtonState::Hover) {
            top = QColor(0x4e, 0x6a, 0x86);
            bottom = QColor(0x3d, 0x56, 0x6f);
        } else if (state == ButtonState::Pressed) {
            top = tone::player.darker(130);
            bottom = tone::player;
        } else if (state == ButtonState::Disabled) {
            top = tone::playerLight.darker(110);
            bottom = tone::player.lighter(105);
        }
        // Plates wider than 11 leave their last column transparent. Only the 11-wide capturemenu
        // fills its full width.
        const QRectF plate = full.adjusted(0, 0, drawing.size.width() > 11 ? -1 : 0, 0);
        drawPlate(p, plate, 4, top, bottom, tone::outline);
        // Plates narrower than 16 use their width minus one. Others use the shorter side minus 12,
        // so play (a 43 x 31 plate) gets 19 and capturemenu (an 11 x 27 plate) gets 10.
        const qreal side = plate.width() < 16 ? plate.width() - 1 : qMin(plate.width(), plate.height()) - 12;
        QRectF box(0, 0, side, side);
        box.moveCenter(plate.center() + press);
        drawGlyph(p, drawing.glyph, box, ink);
        break;
    }
    case Family::Plain: {
        // Plain buttons draw a faint white plate only on Hover or Pressed. A pressed glyph uses a
        // light accent instead of the family colour.
        if (state == ButtonState::Hover || state == ButtonState::Pressed)
            drawPlate(p, full, 4, QColor(255, 255, 255, state == ButtonState::Hover ? 40 : 20),
                      QColor(255, 255, 255, state == ButtonState::Hover ? 25 : 10), QColor());
        drawGlyph(p, drawing.glyph, full.adjusted(2, 2, -2, -2).translated(press),
                  state == ButtonState::Pressed ? tone::accent.lighter(130) : ink);
        break;
    }
    case Family::TextIcon:
        drawLightPlate(p, full, 4, state);
        // The glyph sits in a fixed 15 x 15 box at the left, and the picture carries no text.
        drawGlyph(p, drawing.glyph, QRectF(5, 4, 15, 15).translated(press), ink);
        break;
    case Family::Text:
        // Text buttons are the plate alone, with no glyph.
        drawLightPlate(p, full, 4, state);
        break;
    }
    return image;
}

} // namespace

QVector<Picture> buttonPictures()
{
    QVector<Picture> pictures;
    for (const ButtonDrawing &drawing : buttonDrawings) {
        for (ButtonState state : {ButtonState::Normal, ButtonState::Hover, ButtonState::Pressed,
                                  ButtonState::Disabled}) {
            // Each path is the entry name followed by the state's suffix, for example
            // skins/default/add plus the suffix of Hover, then .png.
            pictures.append({QStringLiteral("skins/default/%1%2.png")
                                 .arg(QLatin1String(drawing.name), QLatin1String(stateSuffix(state))),
                             drawButton(drawing, state)});
        }
    }
    return pictures;
}

} // namespace skingen
