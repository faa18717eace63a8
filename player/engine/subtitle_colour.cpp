/*
 * Converts subtitle palettes from ARGB to YUVA in 10-bit fixed point and alpha-blends indexed
 * subtitle bitmaps into YV12 pictures. Palettes are converted once by the subtitle decoder, so the
 * blend only looks entries up. Luma is blended pixel by pixel. Each chroma sample is blended with
 * the mean U and V of the bitmap pixels inside its 2x2 block.
 */
#include "player/engine/subtitle_colour.h"

#include <algorithm>

// The coefficients are multiplied by 1024, and 16896 is 16.5 × 1024, which adds the luma offset
// with rounding. Example: white gives y = (879 × 255 + 16896) >> 10 = 235 and u = v = 128; black
// gives y = 16.
uint32_t paletteEntryToYuva(uint32_t argb)
{
    const int a = int(argb >> 24) & 0xff;
    const int r = int(argb >> 16) & 0xff;
    const int g = int(argb >> 8) & 0xff;
    const int b = int(argb) & 0xff;
    const int y = (263 * r + 516 * g + 100 * b + 16896) >> 10;
    const int u = ((-152 * r - 298 * g + 450 * b + 511) >> 10) + 128;
    const int v = ((450 * r - 377 * g - 73 * b + 511) >> 10) + 128;
    return uint32_t(a) << 24 | uint32_t(y) << 16 | uint32_t(u) << 8 | uint32_t(v);
}

void convertPaletteToYuva(uint32_t *palette, int entries)
{
    for (int i = 0; i < entries; ++i)
        palette[i] = paletteEntryToYuva(palette[i]);
}

// Width and height are clamped to the picture first, then the origin is clamped so the rectangle
// lies wholly inside. Example: a 100-wide bitmap at x = 680 on a 720-wide picture is drawn at x =
// 620. Indices are read from the bitmap's own origin, so a cut keeps its left and top part.
void blendSubtitleBitmap(const Yv12Picture &picture, const SubtitleBitmap &bitmap)
{
    const int w = std::clamp(bitmap.width, 0, picture.width);
    const int h = std::clamp(bitmap.height, 0, picture.height);
    const int x0 = std::clamp(bitmap.x, 0, picture.width - w);
    const int y0 = std::clamp(bitmap.y, 0, picture.height - h);
    // Palette entry at bitmap coordinates (bx, by); lineSize is the stride of the index rows.
    auto entry = [&](int bx, int by) { return bitmap.palette[bitmap.indices[by * bitmap.lineSize + bx]]; };

    uint8_t *luma = picture.planes[0];
    for (int by = 0; by < h; ++by) {
        uint8_t *row = luma + (y0 + by) * picture.pitches[0] + x0;
        for (int bx = 0; bx < w; ++bx) {
            const uint32_t e = entry(bx, by);
            const int a = int(e >> 24) & 0xff;
            const int yy = int(e >> 16) & 0xff;
            // a = 255 shows only the subtitle's luma, and a = 0 leaves the pixel unchanged.
            row[bx] = uint8_t((row[bx] * (255 - a) + yy * a) / 255);
        }
    }
    // Each chroma sample covers the 2x2 luma block at even picture coordinates.
    const int cx0 = x0 / 2, cy0 = y0 / 2;
    // The end is rounded up, so a block only partly covered at the right or bottom edge is still
    // blended. The w > 0 test skips every chroma row for an empty bitmap.
    const int cx1 = (x0 + w + 1) / 2, cy1 = (y0 + h + 1) / 2;
    for (int cy = cy0; cy < cy1 && w > 0; ++cy) {
        for (int cx = cx0; cx < cx1; ++cx) {
            int n = 0, su = 0, sv = 0, sa = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    // Back in bitmap coordinates. Samples outside the bitmap are not counted, so n
                    // ends between 0 and 4.
                    const int px = cx * 2 + dx - x0, py = cy * 2 + dy - y0;
                    if (px < 0 || py < 0 || px >= w || py >= h)
                        continue;
                    const uint32_t e = entry(px, py);
                    ++n;
                    sa += int(e >> 24) & 0xff;
                    su += int(e >> 8) & 0xff;
                    sv += int(e) & 0xff;
                }
            }
            if (n == 0)
                continue;
            const int a = sa >> 2;
            // Plane 2 holds U and plane 1 holds V. The old sample is weighted by n, so the mean of
            // the n entries (su / n) is mixed in with a single integer division.
            uint8_t *u = picture.planes[2] + cy * picture.pitches[2] + cx;
            uint8_t *v = picture.planes[1] + cy * picture.pitches[1] + cx;
            *u = uint8_t((*u * n * (255 - a) + su * a) / (255 * n));
            *v = uint8_t((*v * n * (255 - a) + sv * a) / (255 * n));
        }
    }
}
