#pragma once
// Colour work of bitmap subtitles: palette entries from RGBA to YUVA (BT.601, limited range)
// and the blend of a subtitle rectangle into a YV12 picture.

#include <cstdint>

// Entry A<<24 | R<<16 | G<<8 | B becomes A<<24 | Y<<16 | U<<8 | V.
uint32_t paletteEntryToYuva(uint32_t argb);
void convertPaletteToYuva(uint32_t *palette, int entries);

// A YV12 picture: plane 0 luma, plane 1 V, plane 2 U (half size each way).
struct Yv12Picture {
    uint8_t *planes[3];
    int pitches[3];
    int width;
    int height;
};

// A bitmap of palette indices with its YUVA palette, placed at (x, y).
struct SubtitleBitmap {
    const uint8_t *indices;
    int lineSize;
    const uint32_t *palette;
    int x, y, width, height;
};

// Blends the bitmap into the picture; a bitmap reaching past an edge is moved inside, one
// larger than the picture is cut.
void blendSubtitleBitmap(const Yv12Picture &picture, const SubtitleBitmap &bitmap);
