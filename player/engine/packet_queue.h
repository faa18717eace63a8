#pragma once
// Packet queues: one FIFO per stream from the demux thread to its one consumer.
// A shared marker, flushPacket, travels through the same queues and tells the consumer
// to flush its decoder; it is queued first in every new queue and after every seek.

#include <SDL/SDL.h>

#include <atomic>

extern "C" {
#include <libavcodec/avcodec.h>
}

// Marks a packet as the flush marker (a bit of AVPacket::flags libav never sets).
constexpr int flushPacketFlag = 0x40000000;

// The flush marker. Recognised in a queue by its address and, once dequeued, by its flag.
extern AVPacket *const flushPacket;

bool isFlushPacket(const AVPacket *packet);

struct PacketNode {
    AVPacket *packet = nullptr; // owned by the node
    PacketNode *next = nullptr; // towards the newer end
};

struct PacketQueue {
    PacketNode *firstNode = nullptr;        // mutex
    PacketNode *lastNode = nullptr;         // mutex
    std::atomic<int> packetCount{0};        // written under mutex; read unlocked by the read limits
    std::atomic<int> byteSize{0};           // payload sizes plus one node size per node; as above
    std::atomic<int> abortRequest{0};       // set by packetQueueAbort
    SDL_mutex *mutex = nullptr;
    SDL_cond *cond = nullptr;
};

// Empties the queue, creates its lock and puts the flush marker.
void packetQueueInit(PacketQueue *queue);
// Takes over the packet's reference (the caller's packet is left blank). 0, or -1 on failure
// (the packet is then released).
int packetQueuePut(PacketQueue *queue, AVPacket *packet);
// Blocks for the oldest packet and moves it into `packet`. 1, or -1 once the queue is aborted.
int packetQueueGet(PacketQueue *queue, AVPacket *packet);
// Like packetQueueGet but gives up after timeoutMs: 0 when nothing came.
int packetQueueGetTimeout(PacketQueue *queue, AVPacket *packet, int timeoutMs);
void packetQueueFlush(PacketQueue *queue);
void packetQueueAbort(PacketQueue *queue);
void packetQueueDestroy(PacketQueue *queue);

// Bytes a node adds to byteSize besides its payload.
constexpr int packetNodeBytes = int(sizeof(PacketNode));
