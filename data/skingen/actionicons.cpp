// The icons of the main window's menu and tool bar actions: compiled into the
// program as resources, under the paths the form names (":/File/image/...").
#include "glyphs.h"
#include "paint.h"
#include "pictures.h"

namespace skingen {

QVector<Picture> actionIcons()
{
    const struct
    {
        const char *path;
        Glyph glyph;
        QColor colour;
    } icons[] = {
        {"File/image/btn_commandbar_join_p.png", Glyph::AddFile, tone::accentDark},
        {"File/image/exit.png", Glyph::Close, tone::danger},
        {"File/image/del.png", Glyph::RemoveFile, tone::accentDark},
    };
    QVector<Picture> pictures;
    for (const auto &icon : icons) {
        QImage image = blankImage(QSize(24, 24));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        drawGlyph(p, icon.glyph, QRectF(0, 0, 24, 24), icon.colour);
        p.end();
        pictures.append({QLatin1String(icon.path), image});
    }
    return pictures;
}

} // namespace skingen
