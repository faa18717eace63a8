/*
 * Builds the delimiter lines of a multi-file probe run around a token of 16 random bytes written
 * as hex.
 */
#include "helpers/zumo-08/probe_set.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace zumo {

std::string probeSetToken()
{
    unsigned char bytes[16] = {};
    size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        // An interrupted call is retried; any other failure, or a zero return, hands the bytes
        // still missing over to /dev/urandom.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += size_t(n);
    }
    if (got < sizeof bytes) {
        const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            while (got < sizeof bytes) {
                const ssize_t n = ::read(fd, bytes + got, sizeof bytes - got);
                if (n <= 0)
                    break;
                got += size_t(n);
            }
            ::close(fd);
        }
    }
    static const char digits[] = "0123456789abcdef";
    std::string token;
    for (unsigned char b : bytes) {
        // The high nibble comes first, so each byte gives two digits and 16 bytes give the 32
        // digits the header promises.
        token += digits[b >> 4];
        token += digits[b & 15];
    }
    return token;
}

std::string probeSetHeader(const std::string &token, size_t count)
{
    return "[zumo-08 probe-set " + token + " " + std::to_string(count) + "]\n";
}

std::string probeSetBlock(const std::string &token, size_t k, const std::string &text, int status)
{
    const std::string n = std::to_string(k);
    std::string block = "[zumo-08 probe " + token + " begin " + n + "]\n" + text;
    // An empty text adds no line feed, so its end line follows the begin line directly.
    if (!text.empty() && text.back() != '\n')
        block += '\n';
    block += "[zumo-08 probe " + token + " end " + n + " " + std::to_string(status) + "]\n";
    return block;
}

} // namespace zumo
