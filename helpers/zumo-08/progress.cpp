/*
 * Parses ffmpeg's -progress key=value output and its log, and writes the lines the program parses.
 * ProgressReader keeps the time and bit rate of each progress block. LogWatcher collects from the
 * log the facts that explain a failure. The line builders format progress, statistics and failure
 * text, and sanitize keeps quoted text from carrying the program's key words.
 */
#include "helpers/zumo-08/progress.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zumo {

namespace {

const std::string decodeErrorText = "Error while decoding stream";
const std::string notPermittedText = "Operation not permitted";

std::string replaceAll(std::string text, const std::string &word, const std::string &by)
{
    // The search resumes after the inserted text, so a replacement that contains the word is not
    // replaced again.
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + by.size()))
        text.replace(at, word.size(), by);
    return text;
}

// Keeps the words the program looks for out of quoted ffmpeg text.
std::string sanitize(std::string text)
{
    std::string out;
    for (char c : text)
        out += (c == '\n' || c == '\r' || c == '\0') ? ' ' : c;
    // A space goes before each word's last character: "time=" becomes "time =" and "overhead"
    // becomes "overhea d", so quoted text cannot pass for them.
    for (const std::string w : {"time=", "Duration:", "overhead"})
        out = replaceAll(out, w, w.substr(0, w.size() - 1) + " " + w.back());
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

std::string stripPrefix(const std::string &line)
{
    // "[aac @ 0x55d0c8] message" -> "message"
    if (!line.empty() && line[0] == '[') {
        const size_t close = line.find("] ");
        // Only a bracket holding " @ " counts as a prefix; otherwise the line comes back whole.
        if (close != std::string::npos && line.find(" @ ") < close)
            return line.substr(close + 2);
    }
    return line;
}

bool contains(const std::string &s, const char *word) { return s.find(word) != std::string::npos; }

} // namespace

bool ProgressReader::feed(const std::string &bytes)
{
    m_partial += bytes;
    bool completed = false;
    size_t nl;
    // Only complete lines are taken; the bytes after the last line feed wait in m_partial for the
    // next call.
    while ((nl = m_partial.find('\n')) != std::string::npos) {
        takeLine(m_partial.substr(0, nl), completed);
        m_partial.erase(0, nl + 1);
    }
    // True when this chunk held a progress= line, which closes one block of values.
    return completed;
}

void ProgressReader::takeLine(const std::string &raw, bool &completed)
{
    std::string line = raw;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    const size_t eq = line.find('=');
    if (eq == std::string::npos)
        return;
    const std::string key = line.substr(0, eq);
    const std::string value = line.substr(eq + 1);
    if (key == "out_time_us") {
        char *end = nullptr;
        const long long us = std::strtoll(value.c_str(), &end, 10);
        // A value that does not start with a number, or a negative one, keeps the last time.
        if (end != value.c_str() && us >= 0)
            m_seconds = us / 1e6;
    } else if (key == "bitrate") {
        char *end = nullptr;
        const double v = std::strtod(value.c_str(), &end);
        // strtod stops at the unit, so "123.4kbits/s" gives 123.4; text with no number, such as
        // N/A, gives 0.
        m_kbps = end != value.c_str() && std::isfinite(v) && v >= 0 ? v : 0;
    } else if (key == "progress") {
        completed = true;
        if (value == "end")
            m_ended = true;
    }
}

void LogWatcher::feed(const std::string &bytes)
{
    m_partial += bytes;
    size_t nl;
    // Carriage returns split lines too, since ffmpeg rewrites its status line with them; the empty
    // line between a CR and an LF is dropped by takeLine.
    while ((nl = m_partial.find_first_of("\r\n")) != std::string::npos) {
        takeLine(m_partial.substr(0, nl));
        m_partial.erase(0, nl + 1);
    }
}

void LogWatcher::finish()
{
    // A last line without a line break is taken only here.
    if (!m_partial.empty())
        takeLine(m_partial);
    m_partial.clear();
}

void LogWatcher::takeLine(std::string line)
{
    if (line.empty())
        return;
    const std::string text = stripPrefix(line);
    if (contains(text, "Error while decoding stream")) {
        // Only the first decoding error is kept, and returning early keeps such lines out of
        // m_lastError and m_lastLine.
        if (!m_decodeErrorSeen) {
            m_decodeErrorSeen = true;
            m_decodeError = sanitize(text);
        }
        return;
    }
    if (contains(text, "No space left on device") || contains(text, "Disk quota exceeded"))
        m_diskFull = true;
    if (contains(text, "muxing overhead") && contains(text, "video:") && contains(text, "audio:")) {
        m_statistics = text;
        // ffmpeg knows no overhead when nothing at all was encoded.
        if (text.compare(0, 17, "video:0kB audio:0") == 0 && contains(text, "muxing overhead: unknown"))
            m_emptyOutput = true;
    }
    if (contains(text, "Output file is empty, nothing was encoded"))
        m_emptyOutput = true;
    // The filter name sits in the bracket prefix, so the raw line is searched for "crop" and the
    // stripped one for the message.
    if (contains(line, "crop") && contains(text, "non positive size"))
        m_emptyCrop = true;
    for (const char *head : {"Unknown encoder '", "Invalid encoder type '"}) {
        const size_t at = text.find(head);
        const size_t from = at + std::string(head).size();
        // When the head is absent, to stays npos and nothing is taken; a later matching line
        // replaces an earlier name.
        const size_t to = at == std::string::npos ? at : text.find('\'', from);
        if (to != std::string::npos)
            m_unknownEncoder = text.substr(from, to - from);
    }
    // These closing lines would otherwise become the last line and hide the message that explains
    // the failure.
    if (text == "Conversion failed!" || text == "Exiting normally, received signal 15.")
        return;
    static const char *errorWords[] = {"rror", "nvalid", "not found", "No such", "failed", "nknown",
                                       "annot", "ould not", "denied", "not supported", "unsupported",
                                       "No space", "quota", "Unable", "incorrect", "does not contain",
                                       "Too many", "too large", "too big", "mismatch"};
    for (const char *w : errorWords)
        if (contains(text, w)) {
            m_lastError = text;
            break;
        }
    m_lastLine = text;
}

bool LogWatcher::takeDecodeError(std::string &line)
{
    if (m_decodeError.empty())
        return false;
    line = m_decodeError;
    // Clearing hands the error out only once; since m_decodeErrorSeen stays set, later decoding
    // errors are never kept.
    m_decodeError.clear();
    return true;
}

std::string LogWatcher::reason() const
{
    return sanitize(m_lastError.empty() ? m_lastLine : m_lastError);
}

std::string progressLine(double seconds, double kbps)
{
    if (!(seconds >= 0) || !std::isfinite(seconds))
        seconds = 0;
    if (!(kbps >= 0) || !std::isfinite(kbps))
        kbps = 0;
    char buf[96];
    // Seconds are cut, not rounded, to hundredths: 12.349 prints as 12.34.
    std::snprintf(buf, sizeof buf, "time=%.2f bitrate= %.1fkbits/s\n", std::floor(seconds * 100) / 100, kbps);
    return buf;
}

std::string statisticsLine(long long videoBytes, long long audioBytes, long long fileBytes)
{
    const long long payload = videoBytes + audioBytes;
    char buf[200];
    // Sizes round to the nearest kB: video 1000000, audio 200000 and file 1212000 bytes give
    // 977kB, 195kB and an overhead of 12000/1200000 = 1.000000%.
    if (payload > 0)
        std::snprintf(buf, sizeof buf,
                      "video:%lldkB audio:%lldkB subtitle:0kB other streams:0kB global headers:0kB "
                      "muxing overhead: %f%%\n",
                      (videoBytes + 512) / 1024, (audioBytes + 512) / 1024,
                      100.0 * double(fileBytes - payload) / double(payload));
    else
        std::snprintf(buf, sizeof buf,
                      "video:0kB audio:0kB subtitle:0kB other streams:0kB global headers:0kB "
                      "muxing overhead: unknown\n");
    return buf;
}

std::string failureLine(const std::string &reason)
{
    const std::string r = sanitize(reason);
    return "Error while decoding stream (" + (r.empty() ? std::string("conversion failed") : r) + ")\n";
}

std::string diskFullLine(const std::string &detail)
{
    // The program takes "Error while decoding stream" before this text: keep it out.
    const std::string d = replaceAll(sanitize(detail), decodeErrorText, "write error");
    return "Cannot write the output: Operation not permitted (" + (d.empty() ? std::string("disk full") : d) + ")\n";
}

std::string placementFailureLine(const std::string &output, const std::string &reason, int error)
{
    // A full disk or exceeded quota is reported as the disk-full line, carrying the system's text
    // for the error.
    if (error == ENOSPC || error == EDQUOT)
        return diskFullLine(std::strerror(error));
    std::string line = sanitize("Cannot save the output as '" + output + "': "
                                + (reason.empty() ? std::string("unknown error") : reason));
    // Neither a decoding error nor a full disk: the program's words for those stay out.
    line = replaceAll(line, decodeErrorText, "error while decoding stream");
    line = replaceAll(line, notPermittedText, "operation not permitted");
    return line + "\n";
}

} // namespace zumo
