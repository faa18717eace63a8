// A stand-in for the encoder helper in batch tests. It takes the encoder's
// command line, writes the texts the program reads on standard error and exits
// like the real one, following one of these scenarios:
//
//   progress         time= lines, then the last time= and the statistics line in
//                    one write; writes the output file; exit 0
//   statistics-only  time= lines, then the statistics line in a write of its own; exit 0
//   slow-tail        progress to the full length, a pause (ZV_FAKE_ENCODER_TAIL_MS,
//                    default 1000), then the statistics line; exit 0
//   decode-error     some progress, then "Error while decoding stream"; exit 1
//   not-permitted    some progress, then "Operation not permitted"; exit 1
//   silent-exit      no output; exit 1
//   lingering        like progress, then stays until ended (at most 60 s); exit 0
//   hanging          one time= line, then stays until ended (at most 120 s); exit 1
//   say              writes ZV_FAKE_ENCODER_TEXT as it is, then stays like hanging
//
// The scenario is ZV_FAKE_ENCODER_SCENARIO when set, otherwise the name of the
// file after "-i" up to its first "." when that names a scenario (so one batch
// can mix them: "decode-error.avi"), otherwise progress.
// ZV_FAKE_ENCODER_SECONDS (default 3) is the length it reports,
// ZV_FAKE_ENCODER_STEP_MS (default 30) the pause between time= lines.
// When ZV_FAKE_ENCODER_LOG names a file, every run appends one line to it: the
// scenario and then every argument, separated by tabs.
// Like the encoder helper it leads a process group of its own.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

const char *const scenarios[] = {"progress",      "statistics-only", "slow-tail", "decode-error",
                                 "not-permitted", "silent-exit",     "lingering", "hanging",
                                 "say"};

long envNumber(const char *name, long fallback)
{
    const char *text = std::getenv(name);
    if (!text || !*text)
        return fallback;
    char *end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return *end == '\0' && value >= 0 ? value : fallback;
}

void sleepMs(long ms)
{
    timespec pause{ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&pause, &pause) != 0) {
    }
}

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

std::string timeLine(long seconds)
{
    return "time=" + std::to_string(seconds) + ".00 bitrate= 300.0kbits/s\n";
}

const std::string statistics = "video:120kB audio:40kB subtitle:0kB other streams:0kB "
                               "global headers:0kB muxing overhead: 1.250000%\n";

std::string scenarioOf(const std::vector<std::string> &args)
{
    if (const char *chosen = std::getenv("ZV_FAKE_ENCODER_SCENARIO"); chosen && *chosen)
        return chosen;
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] != "-i")
            continue;
        std::string name = args[i + 1];
        const size_t slash = name.rfind('/');
        if (slash != std::string::npos)
            name.erase(0, slash + 1);
        name = name.substr(0, name.find('.'));
        for (const char *known : scenarios)
            if (name == known)
                return name;
        break;
    }
    return "progress";
}

void logRun(const std::string &scenario, const std::vector<std::string> &args)
{
    const char *path = std::getenv("ZV_FAKE_ENCODER_LOG");
    if (!path || !*path)
        return;
    std::string line = scenario;
    for (const std::string &arg : args)
        line += "\t" + arg;
    line += "\n";
    if (FILE *log = std::fopen(path, "a")) {
        std::fputs(line.c_str(), log);
        std::fclose(log);
    }
}

void writeOutput(const std::vector<std::string> &args)
{
    if (args.empty())
        return;
    if (FILE *out = std::fopen(args.back().c_str(), "wb")) {
        std::fputs("converted by the fake encoder\n", out);
        std::fclose(out);
    }
}

// time= lines for 0 .. last, one step apart.
void progressTo(long last, long stepMs)
{
    for (long second = 0; second <= last; ++second) {
        say(timeLine(second));
        sleepMs(stepMs);
    }
}

} // namespace

int main(int argc, char **argv)
{
    ::setpgid(0, 0);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const std::string scenario = scenarioOf(args);
    logRun(scenario, args);

    const long seconds = envNumber("ZV_FAKE_ENCODER_SECONDS", 3);
    const long stepMs = envNumber("ZV_FAKE_ENCODER_STEP_MS", 30);
    const long half = seconds / 2;

    if (scenario == "silent-exit")
        return 1;
    if (scenario == "decode-error" || scenario == "not-permitted") {
        progressTo(half, stepMs);
        say(scenario == "decode-error"
                ? "Error while decoding stream (damaged frame)\n"
                : "Cannot write the output: Operation not permitted (disk full)\n");
        return 1;
    }
    if (scenario == "say") {
        const char *text = std::getenv("ZV_FAKE_ENCODER_TEXT");
        say(text ? text : "");
        sleepMs(120000);
        return 1;
    }
    if (scenario == "hanging") {
        say(timeLine(0));
        sleepMs(120000);
        return 1;
    }
    if (scenario == "statistics-only") {
        progressTo(seconds - 1, stepMs);
        writeOutput(args);
        say(statistics);
        return 0;
    }
    if (scenario == "slow-tail") {
        progressTo(seconds, stepMs);
        sleepMs(envNumber("ZV_FAKE_ENCODER_TAIL_MS", 1000));
        writeOutput(args);
        say(statistics);
        return 0;
    }
    // progress and lingering
    progressTo(seconds - 1, stepMs);
    writeOutput(args);
    say(timeLine(seconds) + statistics);
    if (scenario == "lingering")
        sleepMs(60000);
    return 0;
}
