#pragma once
// The subtitle decode thread: bitmap subtitles into the four-slot subpicture queue, palettes
// converted to YUVA for the blend.

struct PlayerState;
struct SubpictureSlot;

int subtitleDecodeThread(void *arg);
// Releases a subpicture's rectangles (GUI thread, while the slot is counted).
void freeSubtitlePicture(SubpictureSlot *slot);
