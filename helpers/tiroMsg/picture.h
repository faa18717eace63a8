#pragma once

#include <QImage>
#include <QSize>

#include "helpers/tiroMsg/editrequest.h"

// The pictures the edit helper makes: the effect preview and the watermark image.
namespace tiromsg {

// The frame as the encoder will show it: luma (Y - 16) x contrast + brightness + 16,
// chroma (C - 128) x saturation + 128, with the percents turned into the factors
// and the offset that the program stores.
QImage applyEffects(const QImage &frame, const Effects &effects);

// The watermark as a transparent picture of the frame's size, its text drawn in
// the chosen corner, size, colour and opacity. An empty text gives a fully
// transparent picture.
QImage renderWatermark(const Watermark &watermark, const QSize &frameSize);

// The factors and offset of the percents (the program's own scale).
double percentToFactor(int percent);
double percentToOffset(int percent);

} // namespace tiromsg
