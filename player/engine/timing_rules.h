#pragma once
// Pure timing rules of the preview: which timestamp a picture takes, when it is due, whether
// the refresh drops it, when a subtitle expires and which position is published.

#include <cstdint>

// The timestamp a decoded picture takes (in stream time-base units). Absent values are
// INT64_MIN (libav's no-timestamp value).
int64_t chooseFrameTimestamp(int64_t reorderedPts, int64_t packetDts,
                             int64_t faultyPtsCount, int64_t faultyDtsCount);

// Delay between the previous queued picture and this one. A jump that is not positive or
// is 10 s or more keeps the last accepted delay. Updates lastFramePts and lastFrameDelay.
double nextFrameDelay(double pts, double &lastFramePts, double &lastFrameDelay);

// With an audio master, a picture behind the master (diff = video - master) is due at once
// and one ahead waits twice the delay; differences of 10 s or more are ignored.
double syncFrameDelay(double delay, double diff);

// The refresh's verdict on the picture at the read index.
enum class PictureVerdict { NotDue, Show, Drop };
struct RefreshDecision {
    PictureVerdict verdict;
    bool late; // the picture is past its successor's target: raise the frame skip
};
RefreshDecision decidePicture(double now, double targetClock, double nextTarget, int pictureCount);

// Whether the oldest subpicture is retired: its end has passed, or the next one has started.
bool subpictureExpired(double currentPts, double pts, uint32_t endDisplayMs,
                       bool hasNext, double nextPts, uint32_t nextStartDisplayMs);

// The position published for the slider: with audio and video, audio running more than 1 s
// ahead of the video is taken back.
double publishedPosition(bool hasAudio, bool hasVideo, double audioClock, double videoClock,
                         double masterClock);
