// Plays one file through the preview engine headless (SDL dummy video, frame image on) until
// its end and prints the CPU seconds used per second of playback and the dropped pictures.
#include "player/engine/player_globals.h"
#include "player/engine/player_state.h"
#include "player/engine/preview.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <SDL/SDL.h>
#include <sys/resource.h>

#include <cstdio>

namespace {
// Adds the user and system times of this process. For example, 1 s 500000 µs of user time plus 0 s
// 250000 µs of system time gives 1.75.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: engine_bench FILE\n");
        return 2;
    }
    // SDL_INIT_NOPARACHUTE keeps SDL from installing its own signal handlers. If SDL or the player
    // screen fails, the run ends with 1.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_NOPARACHUTE) < 0 || !openPlayerScreen(297, 237))
        return 1;
    windowPainted = 1;
    // The CPU baseline and the wall clock start before the file is opened, so the opening counts
    // in both.
    const double cpuBefore = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    PlayerState *state = startPlayerState(QString::fromLocal8Bit(argv[1]));
    if (!state)
        return 1;
    PreviewLoopStatus status = PreviewLoopStatus::Running;
    // Measurement stops after two minutes of wall time even if the file has not ended. Qt events
    // run between the pumps.
    while (status == PreviewLoopStatus::Running && wall.elapsed() < 120000) {
        status = pumpPlayerEvents(10);
        QCoreApplication::processEvents();
    }
    const double seconds = wall.elapsed() / 1000.0;
    // The dropped count is read before closePlayerState, and state is not used after that call.
    const int dropped = state->droppedFrames;
    closePlayerState();
    const double cpu = cpuSeconds() - cpuBefore;
    // The per-second figure is cpu divided by wall seconds: 3.0 CPU seconds over 60 s prints
    // 0.050.
    std::printf("wall_s=%.2f cpu_s=%.2f cpu_per_playback_s=%.3f dropped_frames=%d finished=%d\n", seconds, cpu,
                cpu / seconds, dropped, status == PreviewLoopStatus::Finished);
    return status == PreviewLoopStatus::Finished ? 0 : 1;
}
