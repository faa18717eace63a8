#pragma once
// One preview's state. Each field's comment names the thread that writes it:
// GUI (Qt main thread, which also handles the player's SDL events), demux, refresh, video
// (video decode thread), subtitle (subtitle decode thread), audio (SDL's audio callback).
// Fields shared without a lock are atomic; the facts of the open file that other threads read
// are copied here when the file opens.

#include "player/engine/packet_queue.h"

#include <SDL/SDL.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavcodec/avfft.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

constexpr int audioDecodeBufferBytes = 288000;
constexpr int sampleRingSamples = 131072;
constexpr int pictureQueueSize = 2;
constexpr int subpictureQueueSize = 4;
constexpr int fileNameBytes = 1024;

enum { syncAudioMaster = 0 };

struct PictureSlot {
    double pts = 0;             // video
    double targetClock = 0;     // video, pictureMutex
    int64_t pos = -1;           // video
    SDL_Overlay *overlay = nullptr; // GUI (created and freed on request)
    int width = 0;              // GUI
    int height = 0;             // GUI
    int allocated = 0;          // GUI, pictureMutex
    AVPixelFormat pixelFormat = AV_PIX_FMT_NONE; // GUI
};

struct SubpictureSlot {
    double pts = 0;             // subtitle
    AVSubtitle subtitle{};      // subtitle fills, GUI releases (only while counted)
};

struct PlayerState {
    // Threads and control
    SDL_Thread *demuxThreadHandle = nullptr;   // GUI
    SDL_Thread *videoThreadHandle = nullptr;   // demux
    SDL_Thread *refreshThreadHandle = nullptr; // demux
    std::atomic<int> abortRequest{0};          // GUI (closePlayerState)
    std::atomic<int> leftToThreads{0};         // GUI, under playerStateGate(): left_states.h
    SDL_sem *demuxEnded = nullptr;             // demux posts it as its last step
    std::atomic<int> paused{0};                // GUI; refresh sets 1 at the end of the media
    int lastPaused = 0;                        // demux
    std::atomic<int> seekRequest{0};           // GUI sets 1 after the other seek fields, demux clears
    std::atomic<int> seekFlags{0};             // GUI while seekRequest is 0
    std::atomic<int64_t> seekPos{0};           // GUI while seekRequest is 0, microseconds
    std::atomic<int64_t> seekRel{0};           // GUI while seekRequest is 0
    std::atomic<int> readPauseResult{0};       // demux
    AVFormatContext *formatContext = nullptr;  // demux (only the demux thread touches it)
    std::atomic<int> inputEnded{0};            // demux: end of input reached or reading stopped
    uint32_t serial = 0;                       // GUI at creation: tells this state's events apart

    // Facts of the open file, copied when it opens (demux, before mediaOpened becomes 1)
    std::atomic<int> mediaOpened{0};
    std::atomic<int64_t> mediaStartTime{AV_NOPTS_VALUE}; // microseconds
    std::atomic<int64_t> mediaDuration{AV_NOPTS_VALUE};  // microseconds
    std::atomic<int> audioSampleRate{0};       // output rate of the audio device
    std::atomic<int> audioChannels{0};         // output channels (1 or 2)
    std::atomic<int> audioSourceChannels{0};   // channels of the audio stream
    AVRational audioTimeBase{0, 1};
    AVRational videoTimeBase{0, 1};
    AVRational videoFrameDuration{0, 1};       // one frame, from the stream's rate
    AVRational subtitleTimeBase{0, 1};
    std::atomic<int> videoWidth{0};            // video: the decoder's current size
    std::atomic<int> videoHeight{0};
    std::atomic<int> videoPixelFormat{AV_PIX_FMT_NONE};

    // Audio
    std::atomic<int> audioStreamIndex{-1};     // demux
    int syncType = syncAudioMaster;
    std::atomic<double> audioClock{0};         // audio
    std::atomic<int> hasAudioStream{0};        // demux: the audio component is open
    AVCodecContext *audioCodec = nullptr;      // demux opens, audio uses, demux frees after close
    PacketQueue audioQueue;
    uint8_t *audioDecodeBuffer = nullptr;      // audio: silence and spare; av_malloc
    uint8_t *audioConvertBuffer = nullptr;     // audio: converted samples; av_malloc, grows
    unsigned audioConvertCapacity = 0;         // audio
    uint8_t *audioBuffer = nullptr;            // audio: one of the two above
    std::atomic<unsigned> audioBufferSize{0};  // audio
    std::atomic<int> audioCallbackBytes{0};    // audio: bytes of the last block handed to SDL
    std::atomic<int> audioBufferIndex{0};      // audio
    AVPacket *audioPacket = nullptr;           // audio
    AVFrame *audioFrame = nullptr;             // audio
    int audioPacketPending = 0;                // audio: audioPacket still to be sent
    SwrContext *audioConvertContext = nullptr; // audio
    int audioSourceFormat = -1;                // audio: what audioConvertContext converts from
    int audioSourceRate = 0;
    int audioSourceLayoutChannels = 0;

    // Audio display
    std::atomic<int> audioDisplayMode{0};      // demux
    int16_t sampleRing[sampleRingSamples] = {}; // audio, under SDL_LockAudio
    std::atomic<int> sampleRingIndex{0};       // audio
    int lastRingStart = 0;                     // GUI
    RDFTContext *spectrumTransform = nullptr;  // GUI
    int spectrumBits = 0;                      // GUI
    int spectrumColumn = 0;                    // GUI
    float *spectrumBuffers[2] = {nullptr, nullptr}; // GUI, av_malloc
    int spectrumBufferLength = 0;              // GUI

    // Subtitles
    SDL_Thread *subtitleThreadHandle = nullptr; // demux
    std::atomic<int> subtitleStreamIndex{-1};  // demux
    int subtitleStreamChanged = 0;             // subpictureMutex
    std::atomic<int> hasSubtitleStream{0};     // demux
    AVCodecContext *subtitleCodec = nullptr;   // demux
    PacketQueue subtitleQueue;
    SubpictureSlot subpictures[subpictureQueueSize];
    std::atomic<int> subpictureCount{0};       // subpictureMutex
    int subpictureReadIndex = 0;               // GUI
    int subpictureWriteIndex = 0;              // subtitle
    SDL_mutex *subpictureMutex = nullptr;
    SDL_cond *subpictureCond = nullptr;

    // Video
    std::atomic<double> frameTimer{0};         // video; GUI on resume
    int frameTimerFromFirstPicture = 0;        // video: after a flush, start timing at the first picture
    double lastFramePts = 0;                   // video
    double lastFrameDelay = 0;                 // video
    std::atomic<double> videoClock{0};         // video
    std::atomic<int> videoStreamIndex{-1};     // demux
    std::atomic<int> hasVideoStream{0};        // demux
    AVCodecContext *videoCodec = nullptr;      // demux
    PacketQueue videoQueue;
    std::atomic<double> currentPts{0};         // GUI
    std::atomic<int> pictureShown{0};          // GUI: a picture has been shown since the start
    std::atomic<double> currentPtsDrift{0};    // GUI
    std::atomic<int64_t> currentPos{0};        // GUI, video (after a flush)
    PictureSlot pictures[pictureQueueSize];
    std::atomic<int> pictureCount{0};          // pictureMutex
    int pictureReadIndex = 0;                  // GUI
    int pictureWriteIndex = 0;                 // video
    SDL_mutex *pictureMutex = nullptr;
    SDL_cond *pictureCond = nullptr;
    SwsContext *scaler = nullptr;              // video
    SwsContext *imageScaler = nullptr;         // video: the frame image's conversion
    int imageConversionReported = 0;           // video: its failure was printed

    // Input and display area
    char fileName[fileNameBytes] = {};         // GUI at creation
    std::atomic<int> displayWidth{0};          // GUI
    std::atomic<int> displayHeight{0};         // GUI
    int displayLeft = 0;
    int displayTop = 0;
    int64_t faultyPtsCount = 0;                // video
    int64_t faultyDtsCount = 0;                // video
    int64_t lastDts = AV_NOPTS_VALUE;          // video
    int64_t lastPts = AV_NOPTS_VALUE;          // video
    std::atomic<float> skipFrames{0};          // video and GUI
    float skipFramesIndex = 0;                 // video
    std::atomic<int> refreshPending{0};        // refresh sets 1, GUI clears
    std::atomic<int> droppedFrames{0};         // GUI and video: pictures never shown

    // Messages already raised by this preview (each one at most once)
    std::mutex messageMutex;
    std::set<std::string> messagesRaised;      // messageMutex
};

// Copies `path` (local 8-bit encoding) into fileName, cutting it to 1023 bytes.
void setPlayerFileName(PlayerState *state, const char *path);
