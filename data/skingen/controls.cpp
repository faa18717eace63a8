// Small pictures: combo boxes and their arrows, check boxes, slider handles, the row
// status icons, the attention sign and the three convert pictures.
#include "glyphs.h"
#include "paint.h"
#include "pictures.h"

namespace skingen {
namespace {

// The whole combo picture, with the drop-down button taking its rightmost comboButtonWidth
// columns.
const QSize comboSize(60, 22);
const int comboButtonWidth = 22;

enum class ComboLook { Normal, Hover, Pressed, Open, Disabled };

// Draws one combo box look: a rounded white field, a gradient button at the right, and a one-pixel
// divider between them. Open and Pressed set the same border and gradient, so they give the same
// picture.
QImage combo(ComboLook look)
{
    QImage image = blankImage(comboSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0.5, 0.5, comboSize.width() - 1, comboSize.height() - 1);
    const bool off = look == ComboLook::Disabled;
    // Only Normal uses the panel border. Every look other than Disabled and Normal gets the accent
    // border.
    const QColor border = off ? QColor(0xcc, 0xd3, 0xda)
                          : (look == ComboLook::Normal ? tone::panelBorder : tone::accent);
    p.setPen(QPen(border, 1));
    p.setBrush(off ? QColor(0xf1, 0xf3, 0xf5) : QColor(Qt::white));
    p.drawPath(roundedRect(r, 3));
    // The button runs from x = 60 - 22 = 38 with width 21 and height 20, so it ends at 59 and 21,
    // inside the 1 px border.
    const QRectF button(comboSize.width() - comboButtonWidth, 1, comboButtonWidth - 1, comboSize.height() - 2);
    QColor top(0xf4, 0xf7, 0xfa), bottom(0xdc, 0xe4, 0xeb);
    if (look == ComboLook::Hover) {
        top = QColor(0xf0, 0xf8, 0xff);
        bottom = tone::accentLight;
    } else if (look == ComboLook::Pressed || look == ComboLook::Open) {
        top = QColor(0xb9, 0xd9, 0xf3);
        bottom = QColor(0xd6, 0xea, 0xfa);
    } else if (off) {
        top = bottom = QColor(0xe9, 0xec, 0xef);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(verticalGradient(button, top, bottom));
    QPainterPath buttonShape;
    buttonShape.addRoundedRect(button, 2, 2);
    // The added plain rectangle covers all but the right 4 px. After simplified(), only the right
    // corners stay rounded and the left side meets the divider square.
    buttonShape.addRect(button.adjusted(0, 0, -4, 0));
    p.drawPath(buttonShape.simplified());
    // The divider sits at x = 37, from y = 3 with height 16, in the same colour as the border.
    p.fillRect(QRectF(button.left() - 1, 3, 1, comboSize.height() - 6), border);
    return image;
}

// A downward triangle that fills the whole 10 x 6 picture.
QImage arrow(const QColor &colour)
{
    QImage image = blankImage({10, 6});
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(10, 0), QPointF(5, 6)}));
    return image;
}

enum class Mark { None, Tick, Dash };

// Boxes with a tick or dash are filled with accent colours. In that case Disabled greys them and
// Hover and Pressed change only the fill. Empty boxes set both border and fill for Hover, Pressed
// and Disabled. The mark is drawn in white over the fill, and Mark::None draws none.
QImage checkBox(Mark mark, ButtonState state)
{
    QImage image = blankImage({14, 14});
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0.5, 0.5, 13, 13);
    const bool off = state == ButtonState::Disabled;
    const bool filled = mark != Mark::None;
    QColor fill = Qt::white, border = tone::panelBorder.darker(110);
    if (filled) {
        fill = off ? QColor(0xc4, 0xcc, 0xd4) : tone::accent;
        border = off ? QColor(0xb4, 0xbd, 0xc6) : tone::accentDark;
        if (state == ButtonState::Hover)
            fill = tone::accent.lighter(115);
        else if (state == ButtonState::Pressed)
            fill = tone::accentDark;
    } else if (state == ButtonState::Hover) {
        border = tone::accent;
        fill = QColor(0xf0, 0xf8, 0xff);
    } else if (state == ButtonState::Pressed) {
        border = tone::accentDark;
        fill = tone::accentLight;
    } else if (off) {
        border = QColor(0xcc, 0xd3, 0xda);
        fill = QColor(0xf1, 0xf3, 0xf5);
    }
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(r, 2.5, 2.5);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (mark == Mark::Tick)
        p.drawPolyline(QPolygonF({QPointF(3.5, 7.2), QPointF(6, 9.8), QPointF(10.6, 4.2)}));
    else if (mark == Mark::Dash)
        p.drawLine(QPointF(3.5, 7), QPointF(10.5, 7));
    return image;
}

// A 12 x 12 disc shaded from the lighter fill at the top to the fill at the bottom, with a darker
// outline.
QImage sliderHandle(const QColor &fill)
{
    QImage image = blankImage({12, 12});
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(fill.darker(140), 1));
    p.setBrush(verticalGradient(QRectF(0, 0, 12, 12), fill.lighter(140), fill));
    p.drawEllipse(QRectF(0.5, 0.5, 11, 11));
    return image;
}

// A shaded 16 x 16 disc. Glyph::Play is taken as a request for a hand-drawn white tick, not the
// play glyph, and any other glyph is drawn white in a 10 x 10 box.
QImage statusIcon(const QColor &colour, Glyph glyph)
{
    QImage image = blankImage({16, 16});
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour.darker(125), 1));
    p.setBrush(verticalGradient(QRectF(0, 0, 16, 16), colour.lighter(125), colour));
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    if (glyph == Glyph::Play) { // a tick
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(4.3, 8.3), QPointF(7, 11), QPointF(11.8, 5.2)}));
    } else {
        drawGlyph(p, glyph, QRectF(3, 3, 10, 10), Qt::white);
    }
    return image;
}

// A warning triangle from (16, 1.5) down to both lower corners at y = 26.5, with a dark bar and
// dot forming an exclamation mark.
QImage attentionSign()
{
    QImage image = blankImage({32, 28});
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath sign;
    sign.moveTo(16, 1.5);
    sign.lineTo(30.5, 26.5);
    sign.lineTo(1.5, 26.5);
    sign.closeSubpath();
    p.setPen(QPen(tone::warn.darker(135), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(verticalGradient(QRectF(0, 0, 32, 28), tone::warn.lighter(125), tone::warn));
    p.drawPath(sign);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3a, 0x2a, 0x08));
    p.drawRoundedRect(QRectF(14.5, 9, 3, 10), 1.2, 1.2);
    p.drawEllipse(QPointF(16, 22.3), 1.8, 1.8);
    return image;
}

// The convert picture of the hidden image button: no alpha (BMP), drawn on the body colour.
QImage convertPicture(ButtonState state)
{
    // Without an alpha channel, the corners outside the rounded plate would be undefined, so the
    // whole picture is filled with the body colour first.
    QImage image(120, 55, QImage::Format_RGB32);
    image.fill(tone::bodyBottom);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QColor top = tone::go.lighter(130), bottom = tone::go;
    if (state == ButtonState::Hover) {
        top = tone::go.lighter(145);
        bottom = tone::go.lighter(112);
    } else if (state == ButtonState::Pressed) {
        top = tone::goDark;
        bottom = tone::go;
    }
    // A 115 x 50 plate at 2.5 leaves a 2.5 px margin on every side of the 120 x 55 picture.
    const QRectF plate(2.5, 2.5, 115, 50);
    p.setPen(QPen(tone::goDark.darker(115), 1));
    p.setBrush(verticalGradient(plate, top, bottom));
    p.drawRoundedRect(plate, 10, 10);
    // Pressed moves both the glyph and the text one pixel down. A state other than Hover or
    // Pressed gets the Normal colours.
    const QPointF shift = state == ButtonState::Pressed ? QPointF(0, 1) : QPointF();
    drawGlyph(p, Glyph::Convert, QRectF(10, 12, 30, 30).translated(shift), Qt::white);
    drawText(p, QRectF(42, 2, 72, 50).translated(shift), QStringLiteral("Convert"), 16, Qt::white,
             Qt::AlignLeft | Qt::AlignVCenter, true);
    return image;
}

// Skin pictures live under skins/default/, relative to where the pictures are written.
QString skinPath(const char *name)
{
    return QStringLiteral("skins/default/") + QLatin1String(name);
}

} // namespace

QVector<Picture> controlPictures()
{
    // The combo field is drawn for seven names. combo_pressed_c and combobox_p both use Pressed,
    // and combo_hover_c uses Open.
    QVector<Picture> pictures = {
        {skinPath("combobox.png"), combo(ComboLook::Normal)},
        {skinPath("combobox_h.png"), combo(ComboLook::Hover)},
        {skinPath("combobox_p.png"), combo(ComboLook::Pressed)},
        {skinPath("combobox_d.png"), combo(ComboLook::Disabled)},
        {skinPath("combo_hover_c.png"), combo(ComboLook::Open)},
        {skinPath("combo_pressed_c.png"), combo(ComboLook::Pressed)},
        {skinPath("combo_disabled_c.png"), combo(ComboLook::Disabled)},
        {skinPath("combobox_arrow.png"), arrow(tone::text)},
        {skinPath("combobox_arrow_c.png"), arrow(tone::text)},
        {skinPath("combobox_arrow_h.png"), arrow(tone::accentDark)},
        {skinPath("combobox_arrow_p.png"), arrow(tone::accentDark.darker(130))},
        {skinPath("combobox_arrow_d.png"), arrow(tone::muted)},
        {skinPath("slider_handle.png"), sliderHandle(tone::accent)},
        {skinPath("slider_handle_h.png"), sliderHandle(tone::accent.lighter(120))},
        {skinPath("slider_handle_d.png"), sliderHandle(QColor(0x8a, 0x97, 0xa4))},
        {skinPath("status_finished.png"), statusIcon(tone::go, Glyph::Play)},
        {skinPath("status_err.png"), statusIcon(tone::danger, Glyph::Close)},
        {skinPath("status_stoped.png"), statusIcon(tone::warn, Glyph::Stop)},
        {skinPath("tixe_atten.png"), attentionSign()},
        {skinPath("convert1.bmp"), convertPicture(ButtonState::Normal)},
        {skinPath("convert2.bmp"), convertPicture(ButtonState::Hover)},
        {skinPath("convert3.bmp"), convertPicture(ButtonState::Pressed)},
    };
    // Each box style gives Normal and Disabled pictures, with _d as the disabled suffix.
    const struct {
        const char *stem;
        Mark mark;
    } boxes[] = {{"checkbox_unchecked", Mark::None}, {"checkbox_checked", Mark::Tick},
                 {"checkbox_indeterminate", Mark::Dash}};
    for (const auto &box : boxes) {
        const QString stem = skinPath(box.stem);
        pictures.append({stem + ".png", checkBox(box.mark, ButtonState::Normal)});
        pictures.append({stem + "_d.png", checkBox(box.mark, ButtonState::Disabled)});
        // The dash box has no hover or pressed picture, so the three styles add 4 + 4 + 2 = 10
        // pictures to the 22 listed, 32 in all.
        if (box.mark != Mark::Dash) {
            pictures.append({stem + "_h.png", checkBox(box.mark, ButtonState::Hover)});
            pictures.append({stem + "_p.png", checkBox(box.mark, ButtonState::Pressed)});
        }
    }
    return pictures;
}

} // namespace skingen
