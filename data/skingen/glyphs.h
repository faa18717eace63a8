// Simple line-art symbols drawn on the button pictures.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

namespace skingen {

enum class Glyph {
    None,
    Menu, Minimise, Close,                        // caption
    AddFile, RemoveFile, ClearList,               // list
    Crop, Trim, Effect,                           // edit helper modes
    Convert, Pause, Resume, Stop,                 // batch
    Play, Previous, Next, Camera, SmallArrowDown, // preview
    Speaker, SpeakerMuted,
    Gear, Folder, ArrowUp, ArrowDown,             // text buttons
};

// Draws the symbol centred in box, in the given colour.
void drawGlyph(QPainter &painter, Glyph glyph, const QRectF &box, const QColor &colour);

} // namespace skingen
