/*
 * Encodes 8000 Hz mono 16-bit PCM into AMR-NB frames through opencore-amrnb, which is loaded at
 * run time with dlopen. Input of any length is buffered in m_pending and encoded in whole
 * 160-sample blocks, and finish() pads the rest with zeros. When the library is missing, init is
 * null, m_state stays null and valid() is false.
 */
#include "helpers/zumo-08/amr_encoder.h"

#include <opencore-amrnb/interf_enc.h>

#include <cstring>
#include <dlfcn.h>

namespace zumo {

namespace {

constexpr size_t samplesPerFrame = 160;
constexpr size_t bytesPerBlock = samplesPerFrame * sizeof(short);

// The library is loaded only when an AMR file is made, so that the probe starts
// without it.
struct AmrLibrary
{
    decltype(&Encoder_Interface_init) init = nullptr;
    decltype(&Encoder_Interface_exit) exit = nullptr;
    decltype(&Encoder_Interface_Encode) encode = nullptr;
};

const AmrLibrary &amrLibrary()
{
    // Loaded once, on first use. If any of the three symbols is missing, all of them are cleared,
    // so a null init means the library is absent. The handle is never closed.
    static const AmrLibrary lib = [] {
        AmrLibrary l;
        void *handle = ::dlopen("libopencore-amrnb.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return l;
        l.init = reinterpret_cast<decltype(l.init)>(::dlsym(handle, "Encoder_Interface_init"));
        l.exit = reinterpret_cast<decltype(l.exit)>(::dlsym(handle, "Encoder_Interface_exit"));
        l.encode = reinterpret_cast<decltype(l.encode)>(::dlsym(handle, "Encoder_Interface_Encode"));
        if (!l.init || !l.exit || !l.encode)
            l = AmrLibrary();
        return l;
    }();
    return lib;
}

} // namespace

// Modes outside 0..7 become 7.
AmrEncoder::AmrEncoder(int mode) : m_mode(mode < 0 || mode > 7 ? 7 : mode)
{
    if (amrLibrary().init)
        m_state = amrLibrary().init(0);
}

AmrEncoder::~AmrEncoder()
{
    if (m_state)
        amrLibrary().exit(m_state);
}

std::string AmrEncoder::encodeBlock(const short *samples)
{
    unsigned char out[64];
    const int n = amrLibrary().encode(m_state, Mode(m_mode), samples, out, 0);
    return n > 0 ? std::string(reinterpret_cast<const char *>(out), size_t(n)) : std::string();
}

std::string AmrEncoder::encode(const std::string &pcm)
{
    m_pending += pcm;
    std::string frames;
    size_t used = 0;
    short block[samplesPerFrame];
    // For example, 1000 bytes give three 320-byte blocks, and 40 bytes wait for the next call. The
    // block is copied into a short array before encoding.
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
    // An odd trailing byte is half a sample and is left out, and the rest of the block stays zero.
    std::memcpy(block, m_pending.data(), m_pending.size() & ~size_t(1));
    m_pending.clear();
    return encodeBlock(block);
}

} // namespace zumo
