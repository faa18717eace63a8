#pragma once
// The video decode thread: decodes the video queue, times each picture, thins pictures out
// when the display falls behind, queues them in the two-slot picture queue and converts each
// queued picture into the frame image (saving it when a snapshot is requested).

struct PlayerState;

int videoDecodeThread(void *arg);
