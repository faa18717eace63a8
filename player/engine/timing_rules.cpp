/*
 * Holds the preview's timing decisions as functions with no state of their own. The video decoder
 * calls them for timestamp choice, frame delay and audio sync. The refresh calls them for the
 * picture verdict, subtitle expiry and the published position. nextFrameDelay updates the two
 * values its caller passes by reference.
 */
#include "player/engine/timing_rules.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int64_t noTimestamp = INT64_MIN;
constexpr double maxFrameDelaySeconds = 10.0;
constexpr double minSyncThresholdSeconds = 0.01;
constexpr double noSyncSeconds = 10.0;
constexpr double lateHoldSeconds = 0.5;
constexpr double audioLeadLimitSeconds = 1.0;
} // namespace

int64_t chooseFrameTimestamp(int64_t reorderedPts, int64_t packetDts,
                             int64_t faultyPtsCount, int64_t faultyDtsCount)
{
    // The decoder's reordered pts wins when pts has gone backwards less often than dts, or when
    // there is no dts. Otherwise the dts is used, which is always present on that path. With both
    // counts at 0 the dts wins. Without either value the result is 0, and the decoder then
    // substitutes its running video clock.
    if (faultyPtsCount < faultyDtsCount || packetDts == noTimestamp) {
        if (reorderedPts != noTimestamp)
            return reorderedPts;
        if (packetDts != noTimestamp)
            return packetDts;
        return 0;
    }
    return packetDts;
}

double nextFrameDelay(double pts, double &lastFramePts, double &lastFrameDelay)
{
    double delay = pts - lastFramePts;
    // The !(delay > 0) form also catches NaN. Example: last pts 4.0 and pts 4.04 give 0.04, which
    // is stored; a jump back to 1.0 gives -3.0, so 0.04 is reused.
    if (!(delay > 0) || delay >= maxFrameDelaySeconds)
        delay = lastFrameDelay;
    else
        lastFrameDelay = delay;
    lastFramePts = pts;
    return delay;
}

double syncFrameDelay(double delay, double diff)
{
    // The threshold is never below 10 ms. Example: with delay 0.04, diff -0.05 returns 0, diff
    // 0.06 returns 0.08 and diff 0.02 returns 0.04.
    const double threshold = std::max(minSyncThresholdSeconds, delay);
    if (std::fabs(diff) < noSyncSeconds) {
        if (diff <= -threshold)
            return 0;
        if (diff >= threshold)
            return 2 * delay;
    }
    return delay;
}

RefreshDecision decidePicture(double now, double targetClock, double nextTarget, int pictureCount)
{
    if (targetClock > now)
        return {PictureVerdict::NotDue, false};
    // A late picture with others queued is dropped. A lone late picture is still shown until 0.5 s
    // past its successor's target. Example: nextTarget 10.0, count 1: now 10.3 shows it as late,
    // now 10.6 drops it.
    const bool late = now > nextTarget;
    if (late && (pictureCount > 1 || now > nextTarget + lateHoldSeconds))
        return {PictureVerdict::Drop, true};
    return {PictureVerdict::Show, late};
}

bool subpictureExpired(double currentPts, double pts, uint32_t endDisplayMs,
                       bool hasNext, double nextPts, uint32_t nextStartDisplayMs)
{
    // The display times are ms offsets from the subtitle's pts.
    if (currentPts > pts + double(endDisplayMs) / 1000)
        return true;
    return hasNext && currentPts > nextPts + double(nextStartDisplayMs) / 1000;
}

double publishedPosition(bool hasAudio, bool hasVideo, double audioClock, double videoClock,
                         double masterClock)
{
    if (hasAudio && hasVideo) {
        // Example: audio at 12.0 and video at 10.5 give a lead of 1.5, so the master clock minus
        // 1.5 is published.
        const double lead = audioClock - videoClock;
        if (lead > audioLeadLimitSeconds)
            return masterClock - lead;
    }
    return masterClock;
}
