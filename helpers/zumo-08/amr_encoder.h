#pragma once
// AMR-NB frames from 8000 Hz mono 16-bit PCM, in the storage format of ".amr" files.
#include <string>

namespace zumo {

class AmrEncoder
{
public:
    static const char *fileHeader() { return "#!AMR\n"; }

    explicit AmrEncoder(int mode);   // 0 = 4.75 kbit/s ... 7 = 12.2 kbit/s
    ~AmrEncoder();
    AmrEncoder(const AmrEncoder &) = delete;
    AmrEncoder &operator=(const AmrEncoder &) = delete;

    bool valid() const { return m_state != nullptr; }
    // Native-endian 16-bit samples in; the frames of every complete 20 ms block out.
    std::string encode(const std::string &pcm);
    // The last, zero-padded block (nothing when no samples are left).
    std::string finish();

private:
    std::string encodeBlock(const short *samples);
    void *m_state = nullptr;
    int m_mode = 7;
    std::string m_pending;
};

} // namespace zumo
