// A stand-in for the encoder helper's description of files in prober tests.
// "-i A" writes A's content on standard error, as the helper writes its
// description; "-i A -i B ..." writes the contents framed as the helper frames
// several descriptions:
//   [zumo-08 probe-set TOKEN N], then for each file [zumo-08 probe TOKEN begin K],
//   its content, and on a line of its own [zumo-08 probe TOKEN end K STATUS].
// STATUS is 0 when the content holds "Duration:", else 1 (a missing file gives
// a line saying so). Content that starts with "HANG" stays (at most 120 s);
// content that starts with "CRASH" ends the helper by a signal.
// ZV_FAKE_PROBE_PLAIN=1: an older helper that describes only its first file,
// without framing. ZV_FAKE_PROBE_LOG names a file that gets one line per run:
// the number of files.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

void say(const std::string &text)
{
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(2, text.data() + written, text.size() - written);
        if (n <= 0)
            return;
        written += size_t(n);
    }
}

std::string token()
{
    unsigned char bytes[16] = {};
    if (FILE *random = std::fopen("/dev/urandom", "rb")) {
        if (std::fread(bytes, 1, sizeof bytes, random) != sizeof bytes)
            bytes[0] = 1;
        std::fclose(random);
    }
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

// Writes the file's description; returns its exit status. framed: the text is
// followed by a line end when it has none of its own.
int describe(const std::string &path, bool framed)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        say(path + ": No such file or directory\n");
        return 1;
    }
    std::stringstream content;
    content << file.rdbuf();
    const std::string text = content.str();
    if (text.rfind("HANG", 0) == 0) {
        timespec pause{120, 0};
        nanosleep(&pause, nullptr);
        return 1;
    }
    if (text.rfind("CRASH", 0) == 0)
        std::abort();
    // In two writes, cut inside a line, as a pipe may deliver it.
    const size_t half = text.size() / 2;
    say(text.substr(0, half));
    say(text.substr(half));
    if (framed && !text.empty() && text.back() != '\n')
        say("\n");
    return text.find("Duration:") == std::string::npos ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> inputs;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "-i")
            inputs.push_back(argv[++i]);
    }
    if (const char *log = std::getenv("ZV_FAKE_PROBE_LOG"); log && *log) {
        if (FILE *out = std::fopen(log, "a")) {
            std::fprintf(out, "%zu\n", inputs.size());
            std::fclose(out);
        }
    }
    if (inputs.empty())
        return 1;
    const char *plain = std::getenv("ZV_FAKE_PROBE_PLAIN");
    if (inputs.size() == 1 || (plain && std::string(plain) == "1"))
        return describe(inputs.front(), false);

    const std::string run = token();
    say("[zumo-08 probe-set " + run + " " + std::to_string(inputs.size()) + "]\n");
    for (size_t k = 1; k <= inputs.size(); ++k) {
        say("[zumo-08 probe " + run + " begin " + std::to_string(k) + "]\n");
        const int status = describe(inputs[k - 1], true);
        say("[zumo-08 probe " + run + " end " + std::to_string(k) + " " + std::to_string(status)
            + "]\n");
    }
    return 0;
}
