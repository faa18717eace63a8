// zumo-08-media: reads the media files named by its arguments and writes one record per
// file to standard output, in order, as soon as each is read (the format: media_wire.h).
// The encoder helper runs it for its probes and for the sources of a script.
#include "helpers/zumo-08/media_reader.h"
#include "helpers/zumo-08/media_wire.h"

#include <cerrno>
#include <unistd.h>

namespace {

bool writeAll(const std::string &text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Reading stops with the helper that asked for it: the helper sets the death signal
    // before this program starts (media_process.cpp).
    for (int i = 1; i < argc; ++i) {
        zumo::MediaReading reading;
        reading.ok = zumo::readMediaFacts(argv[i], reading.facts, reading.reason);
        if (!writeAll(zumo::encodeMediaRecord(reading)))
            return 1;
    }
    return 0;
}
