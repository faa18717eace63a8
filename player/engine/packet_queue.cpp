/*
 * Keeps each stream's packets in a singly linked FIFO under one SDL mutex and condition.
 * packetQueuePut moves the caller's reference into a newly allocated packet per node; takeFirst
 * moves it back out to the consumer. The flush marker itself is never linked: putting it links a
 * blank packet that carries only the flag. The counters change under the mutex and are read
 * without it by the read limits.
 */
#include "player/engine/packet_queue.h"

namespace {
AVPacket makeFlushMarker()
{
    AVPacket marker{};
    marker.pts = AV_NOPTS_VALUE;
    marker.dts = AV_NOPTS_VALUE;
    marker.pos = -1;
    marker.flags = flushPacketFlag;
    return marker;
}
// A static packet never freed; putting it is recognised by this address.
AVPacket flushMarker = makeFlushMarker();
} // namespace

AVPacket *const flushPacket = &flushMarker;

bool isFlushPacket(const AVPacket *packet)
{
    return packet && (packet->flags & flushPacketFlag) != 0;
}

void packetQueueInit(PacketQueue *queue)
{
    queue->firstNode = nullptr;
    queue->lastNode = nullptr;
    queue->packetCount = 0;
    queue->byteSize = 0;
    queue->abortRequest = 0;
    queue->mutex = SDL_CreateMutex();
    queue->cond = SDL_CreateCond();
    // Each new queue begins with the marker, so the consumer flushes its decoder before its first
    // packet.
    packetQueuePut(queue, flushPacket);
}

int packetQueuePut(PacketQueue *queue, AVPacket *packet)
{
    // On failure the caller's packet is released, except the shared marker, which owns nothing.
    AVPacket *owned = av_packet_alloc();
    if (!owned) {
        if (packet != flushPacket)
            av_packet_unref(packet);
        return -1;
    }
    if (packet == flushPacket) {
        owned->flags = flushPacketFlag;
    } else {
        // Makes sure the data has its own reference and stays valid after the demuxer reuses its
        // buffers.
        if (av_packet_make_refcounted(packet) < 0) {
            av_packet_unref(packet);
            av_packet_free(&owned);
            return -1;
        }
        av_packet_move_ref(owned, packet);
    }
    auto *node = new PacketNode;
    node->packet = owned;
    SDL_LockMutex(queue->mutex);
    if (queue->lastNode)
        queue->lastNode->next = node;
    else
        queue->firstNode = node;
    queue->lastNode = node;
    queue->packetCount += 1;
    // Example: a 1,000-byte packet adds 1,000 plus sizeof(PacketNode) (16 with 8-byte pointers),
    // so 1,016.
    queue->byteSize += owned->size + packetNodeBytes;
    SDL_CondSignal(queue->cond);
    SDL_UnlockMutex(queue->mutex);
    return 0;
}

// Caller holds the mutex and has found a first node; whatever `packet` held is released before the
// move.
static int takeFirst(PacketQueue *queue, AVPacket *packet)
{
    PacketNode *node = queue->firstNode;
    queue->firstNode = node->next;
    if (!queue->firstNode)
        queue->lastNode = nullptr;
    queue->packetCount -= 1;
    queue->byteSize -= node->packet->size + packetNodeBytes;
    av_packet_unref(packet);
    av_packet_move_ref(packet, node->packet);
    av_packet_free(&node->packet);
    delete node;
    return 1;
}

int packetQueueGetTimeout(PacketQueue *queue, AVPacket *packet, int timeoutMs)
{
    SDL_LockMutex(queue->mutex);
    int result = 0;
    for (;;) {
        if (queue->abortRequest) {
            result = -1;
            break;
        }
        if (queue->firstNode) {
            result = takeFirst(queue, packet);
            break;
        }
        // A negative timeout waits without limit. After a timeout the queue is checked once more,
        // giving 0 only when it is still empty.
        if (timeoutMs >= 0) {
            if (SDL_CondWaitTimeout(queue->cond, queue->mutex, Uint32(timeoutMs)) != 0) {
                result = queue->abortRequest ? -1 : (queue->firstNode ? takeFirst(queue, packet) : 0);
                break;
            }
        } else {
            SDL_CondWait(queue->cond, queue->mutex);
        }
    }
    SDL_UnlockMutex(queue->mutex);
    return result;
}

int packetQueueGet(PacketQueue *queue, AVPacket *packet)
{
    return packetQueueGetTimeout(queue, packet, -1);
}

// Keeps the abort flag and the lock, and puts no marker; serveSeek puts it afterwards.
void packetQueueFlush(PacketQueue *queue)
{
    SDL_LockMutex(queue->mutex);
    PacketNode *node = queue->firstNode;
    while (node) {
        PacketNode *next = node->next;
        av_packet_free(&node->packet);
        delete node;
        node = next;
    }
    queue->firstNode = nullptr;
    queue->lastNode = nullptr;
    queue->packetCount = 0;
    queue->byteSize = 0;
    SDL_UnlockMutex(queue->mutex);
}

void packetQueueAbort(PacketQueue *queue)
{
    SDL_LockMutex(queue->mutex);
    queue->abortRequest = 1;
    SDL_CondSignal(queue->cond);
    SDL_UnlockMutex(queue->mutex);
}

void packetQueueDestroy(PacketQueue *queue)
{
    // A queue never initialised or already destroyed has no mutex, so this returns at once.
    if (!queue->mutex)
        return;
    packetQueueFlush(queue);
    SDL_DestroyMutex(queue->mutex);
    SDL_DestroyCond(queue->cond);
    queue->mutex = nullptr;
    queue->cond = nullptr;
}
