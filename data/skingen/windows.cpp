// Window backgrounds: a dark caption strip over a light body, rounded corners cut out
// with hard alpha, and for each window the panels behind its widgets.
#include "glyphs.h"
#include "paint.h"
#include "pictures.h"

#include <functional>

namespace skingen {
namespace {

const int captionHeight = 26; // the strip a window is dragged by (y 0 to 25)
const qreal cornerRadius = 7;

// Describes a window background: its size, whether it gets the caption strip, and where the footer
// band starts.
struct Chrome {
    QSize size;
    bool caption = true;
    int footerTop = 0; // a footer band for the dialog buttons from this y; 0 = none
};

// Body, caption strip, footer and outline; the caller adds its panels.
void drawChrome(QPainter &p, const Chrome &chrome)
{
    const QRectF whole(0, 0, chrome.size.width(), chrome.size.height());
    // The rounded shape, inset by half a pixel, is used three times: as the body fill, as the clip
    // for the strips, and as the outline.
    const QPainterPath shape = roundedRect(whole.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(verticalGradient(whole, tone::bodyTop, tone::bodyBottom));
    p.drawPath(shape);
    p.save();
    // Clipping keeps the rectangular caption and footer fills out of the cut-away corners.
    p.setClipPath(shape);
    if (chrome.caption) {
        const QRectF strip(0, 0, whole.width(), captionHeight);
        p.fillRect(strip, verticalGradient(strip, tone::captionTop, tone::captionBottom));
        // Below the strip come an outline row at y 26 and an accent row at y 27, so window content
        // starts at y 28.
        p.fillRect(QRectF(0, captionHeight, whole.width(), 1), tone::outline);
        p.fillRect(QRectF(0, captionHeight + 1, whole.width(), 1), tone::accent);
        // A faint translucent highlight just under the top edge.
        p.fillRect(QRectF(0, 1, whole.width(), 1), QColor(255, 255, 255, 40));
    }
    if (chrome.footerTop > 0) {
        // The footer runs from footerTop to the bottom edge.
        const QRectF footer(0, chrome.footerTop, whole.width(), whole.height() - chrome.footerTop);
        p.fillRect(footer, verticalGradient(footer, QColor(0xe2, 0xe8, 0xee), QColor(0xd2, 0xda, 0xe2)));
        p.fillRect(QRectF(0, chrome.footerTop, whole.width(), 1), QColor(0xc1, 0xcb, 0xd5));
        p.fillRect(QRectF(0, chrome.footerTop + 1, whole.width(), 1), QColor(255, 255, 255, 160));
    }
    // The clip is dropped before the outline so its full stroke is drawn over the strips' edges.
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(tone::outline, 1));
    p.drawPath(shape);
}

// Draws the chrome, then lets panels, which may be null, paint the window's own areas over it.
QImage newWindow(const Chrome &chrome, const std::function<void(QPainter &)> &panels)
{
    QImage image = blankImage(chrome.size);
    {
        // The painter lives in its own block so it has finished with the image before hardenAlpha
        // rewrites the pixels.
        QPainter p(&image);
        drawChrome(p, chrome);
        p.setRenderHint(QPainter::Antialiasing);
        if (panels)
            panels(p);
    }
    // Turns the antialiased corners into hard 0 or 255 alpha after all drawing is done.
    hardenAlpha(image);
    return image;
}

// The emblem is 1.15 times the text size and the name starts 0.35 text sizes past it; for 26
// pixels the emblem is 29.9 wide and the text starts 39 to the right of rect's left edge.
void drawWordmark(QPainter &p, const QRectF &rect, int pixelSize, const QColor &colour,
                  const QColor &accent)
{
    // A small film-frame emblem left of the product name.
    const qreal emblem = pixelSize * 1.15;
    const QRectF mark(rect.left(), rect.center().y() - emblem / 2, emblem, emblem);
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawRoundedRect(mark, emblem * 0.22, emblem * 0.22);
    // The inset is larger on the left than on the right, which moves the triangle slightly right
    // of the square's centre.
    drawGlyph(p, Glyph::Play, mark.adjusted(emblem * 0.18, emblem * 0.18, -emblem * 0.12, -emblem * 0.18),
              Qt::white);
    drawText(p, rect.adjusted(emblem + pixelSize * 0.35, 0, 0, 0), QStringLiteral("Zavizov"), pixelSize,
             colour, Qt::AlignLeft | Qt::AlignVCenter, true);
}

QImage mainBackground()
{
    // Uses the default chrome: a caption strip and no footer.
    return newWindow({{860, 600}}, [](QPainter &p) {
        // Tool band with the list and edit buttons.
        const QRectF band(1, 28, 858, 64);
        p.fillRect(band, verticalGradient(band, QColor(0xfa, 0xfb, 0xfd), QColor(0xe6, 0xec, 0xf1)));
        p.fillRect(QRectF(1, 92, 858, 1), QColor(0xc4, 0xce, 0xd8));
        // A dark and a white column side by side form a groove dividing the tool band.
        p.fillRect(QRectF(231, 40, 1, 52), QColor(0xc4, 0xce, 0xd8));
        p.fillRect(QRectF(232, 40, 1, 52), Qt::white);
        drawWordmark(p, QRectF(646, 40, 200, 40), 26, tone::captionBottom, tone::accent);
        // The file list, the profile strip with the device picture well.
        drawPanel(p, QRectF(11, 95, 517, 312));
        drawPanel(p, QRectF(11, 410, 521, 103));
        drawPanel(p, QRectF(15, 414, 90, 94), 4, QColor(0xf3, 0xf6, 0xf9), QColor(0xd3, 0xdb, 0xe3));
        // Destination and overall progress, and the batch buttons.
        drawPanel(p, QRectF(11, 520, 620, 74));
        drawPanel(p, QRectF(644, 520, 205, 74), 5, QColor(0xf7, 0xf9, 0xfb));
        // The preview player: dark panel, title, screen, position and controls.
        const QRectF player(536, 98, 313, 414);
        p.setPen(QPen(tone::outline, 1));
        p.setBrush(verticalGradient(player, tone::playerLight, tone::player));
        p.drawPath(roundedRect(player.adjusted(0.5, 0.5, -0.5, -0.5), 5));
        p.fillRect(QRectF(537, 133, 311, 1), tone::outline);
        p.fillRect(QRectF(537, 134, 311, 1), QColor(255, 255, 255, 25));
        // The black screen well; the dim play symbol drawn next sits at its centre.
        drawWell(p, QRectF(541, 138, 299, 239), QColor(0x05, 0x07, 0x0a));
        drawGlyph(p, Glyph::Play, QRectF(666, 233, 50, 50), QColor(0x1d, 0x27, 0x31));
        // Separator rows above the control bar, matching those under the player's title at y 133
        // and 134.
        p.fillRect(QRectF(537, 459, 311, 1), tone::outline);
        p.fillRect(QRectF(537, 460, 311, 1), QColor(255, 255, 255, 25));
        const QRectF bar(537, 461, 311, 50);
        p.fillRect(bar, verticalGradient(bar, tone::player, QColor(0x1c, 0x26, 0x30)));
        // A one-pixel divider in the control bar.
        p.fillRect(QRectF(751, 468, 1, 28), tone::outline);
    });
}

// Lies over the list panel; its top rows stay clear so the tool band shows through.
QImage emptyListPicture()
{
    const int clearTop = 6; // the picture starts at y 89, the list panel at y 95
    QImage image = blankImage({517, 320});
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The panel is drawn clearTop pixels down, so its 312-pixel height plus the clear rows fits
    // within the 320-pixel picture.
    drawPanel(p, QRectF(0, clearTop, 517, 312));
    p.setPen(QPen(QColor(0xa9, 0xc8, 0xe3), 2, Qt::DashLine));
    p.setBrush(QColor(0xf4, 0xf9, 0xfd));
    p.drawRoundedRect(QRectF(24, 28, 469, 268), 10, 10);
    // Only the frame takes the passed colour; the badge stays tone::go.
    drawGlyph(p, Glyph::AddFile, QRectF(218, 72, 80, 80), QColor(0x8f, 0xb6, 0xd9));
    drawText(p, QRectF(24, 172, 469, 30), QStringLiteral("Add video or audio files"), 19,
             QColor(0x4f, 0x6a, 0x84), Qt::AlignCenter, true);
    drawText(p, QRectF(24, 202, 469, 24),
             QStringLiteral("Click the Add button above, or drag files here"), 13,
             QColor(0x7d, 0x90, 0xa3));
    return image;
}

QImage splash()
{
    // No caption strip: the callback draws the banner instead, clipped to the same rounded shape
    // drawChrome uses so it stays out of the corners.
    return newWindow({{415, 260}, false}, [](QPainter &p) {
        const QRectF banner(0, 0, 415, 118);
        p.save();
        p.setClipPath(roundedRect(QRectF(0.5, 0.5, 414, 259), cornerRadius));
        p.fillRect(banner, verticalGradient(banner, tone::captionTop, tone::captionBottom));
        p.fillRect(QRectF(0, 118, 415, 2), tone::accent);
        // Film perforations along the banner's edges.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 28));
        // Perforation pairs every 18 pixels from x 10; the last starts at x 406 and ends at the
        // right edge, where the clip trims it.
        for (int x = 10; x < 415; x += 18) {
            p.drawRoundedRect(QRectF(x, 7, 9, 6), 1.5, 1.5);
            p.drawRoundedRect(QRectF(x, 104, 9, 6), 1.5, 1.5);
        }
        p.restore();
        drawWordmark(p, QRectF(30, 36, 360, 48), 38, Qt::white, tone::accent);
        drawText(p, QRectF(93, 80, 300, 18), QStringLiteral("Video and audio converter"), 13,
                 QColor(0xb9, 0xcb, 0xdc), Qt::AlignLeft | Qt::AlignVCenter);
        p.setPen(QPen(QColor(0xc4, 0xce, 0xd8), 1));
        p.drawLine(QPointF(30, 210.5), QPointF(385, 210.5));
    });
}

QImage attentionDialog()
{
    // Only the chrome, with a footer from y 116 and no panels.
    return newWindow({{280, 150}, true, 116}, nullptr);
}

QImage aboutDialog()
{
    return newWindow({{400, 287}, true, 252}, [](QPainter &p) {
        const QRectF banner(1, 32, 398, 54);
        p.fillRect(banner, verticalGradient(banner, tone::accent.lighter(110), tone::accentDark));
        p.fillRect(QRectF(1, 86, 398, 1), tone::accentDark.darker(130));
        drawPanel(p, QRectF(12, 98, 376, 92));
        drawText(p, QRectF(23, 200, 360, 40),
                 QStringLiteral("Converts video and audio files for your devices."), 12,
                 QColor(0x5d, 0x6f, 0x81), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
    });
}

QImage preferencesDialog()
{
    return newWindow({{541, 411}, true, 376}, nullptr);
}

QImage propertiesDialog()
{
    return newWindow({{400, 330}, true, 294}, nullptr);
}

QImage settingsDialog()
{
    return newWindow({{490, 270}, true, 234}, [](QPainter &p) {
        // A light strip just below the caption's accent row.
        drawPanel(p, QRectF(8, 31, 474, 32), 5, QColor(0xfa, 0xfc, 0xfd));
    });
}

QImage progressDialog()
{
    return newWindow({{400, 150}}, nullptr);
}

QImage errorDialog()
{
    return newWindow({{500, 300}, true, 264}, [](QPainter &p) {
        p.fillRect(QRectF(1, 27, 498, 1), tone::danger);
        drawPanel(p, QRectF(14, 34, 472, 44), 5, QColor(0xfd, 0xf4, 0xf3), QColor(0xe8, 0xc4, 0xc0));
    });
}

} // namespace

// Returns every window picture with its path; the progress picture is drawn once and listed under
// two names that differ only in the case of the suffix.
QVector<Picture> windowSkins()
{
    const QImage progress = progressDialog();
    return {
        {QStringLiteral("skins/default/background.png"), mainBackground()},
        {QStringLiteral("skins/default/emptylist.png"), emptyListPicture()},
        {QStringLiteral("skins/default/loading.png"), splash()},
        {QStringLiteral("skins/default/tixe.png"), attentionDialog()},
        {QStringLiteral("skins/default/register.png"), aboutDialog()},
        {QStringLiteral("skins/default/config.png"), preferencesDialog()},
        {QStringLiteral("skins/default/videoinfo.png"), propertiesDialog()},
        {QStringLiteral("skins/default/settingsback.png"), settingsDialog()},
        {QStringLiteral("skins/default/Progress.png"), progress},
        {QStringLiteral("skins/default/Progress.PNG"), progress},
        {QStringLiteral("skins/default/errorBackground.png"), errorDialog()},
    };
}

} // namespace skingen
