#pragma once
// The demux thread: opens the input, chooses one audio, one video and one subtitle stream,
// opens their decoders and consumers, starts the refresh thread and reads packets into the
// queues, serving pause and seek requests, until the preview is aborted.

struct PlayerState;
struct AVCodecContext;

int demuxThread(void *arg);
int openStreamComponent(PlayerState *state, int streamIndex);
void closeStreamComponent(PlayerState *state, int streamIndex);
// libavformat's interrupt callback; `opaque` is the state.
int decodeInterruptCallback(void *opaque);
// Where option contexts would be copied into the input or a decoder; no option is passed on.
void applyCodecOptions(void *context, void *options, int flags);

// Read limits: bytes over all queues, audio bytes and video/subtitle packets per stream.
constexpr int maxQueueBytes = 15 * 1024 * 1024;
constexpr int audioQueueMarkBytes = 0x50000;
constexpr int packetQueueMarkPackets = 5;

// Whether the demux thread pauses reading: the queues together are full, or no open stream is
// below its mark (a stream that is not open counts as above it).
bool readLimitReached(int audioBytes, int videoBytes, int subtitleBytes, bool audioOpen, int videoPackets,
                      bool videoOpen, int subtitlePackets, bool subtitleOpen);
