#include "helpers/zumo-08/amr_encoder.h"

#include <opencore-amrnb/interf_enc.h>

#include <cstring>

namespace zumo {

namespace {
constexpr size_t samplesPerFrame = 160;
constexpr size_t bytesPerBlock = samplesPerFrame * sizeof(short);
} // namespace

AmrEncoder::AmrEncoder(int mode)
    : m_state(Encoder_Interface_init(0)), m_mode(mode < 0 || mode > 7 ? 7 : mode)
{
}

AmrEncoder::~AmrEncoder()
{
    if (m_state)
        Encoder_Interface_exit(m_state);
}

std::string AmrEncoder::encodeBlock(const short *samples)
{
    unsigned char out[64];
    const int n = Encoder_Interface_Encode(m_state, Mode(m_mode), samples, out, 0);
    return n > 0 ? std::string(reinterpret_cast<const char *>(out), size_t(n)) : std::string();
}

std::string AmrEncoder::encode(const std::string &pcm)
{
    m_pending += pcm;
    std::string frames;
    size_t used = 0;
    short block[samplesPerFrame];
    while (m_pending.size() - used >= bytesPerBlock) {
        std::memcpy(block, m_pending.data() + used, bytesPerBlock);
        frames += encodeBlock(block);
        used += bytesPerBlock;
    }
    m_pending.erase(0, used);
    return frames;
}

std::string AmrEncoder::finish()
{
    if (m_pending.empty())
        return std::string();
    short block[samplesPerFrame] = {};
    std::memcpy(block, m_pending.data(), m_pending.size() & ~size_t(1));
    m_pending.clear();
    return encodeBlock(block);
}

} // namespace zumo
