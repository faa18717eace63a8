#pragma once
// Reading ffmpeg's progress and log, and writing the lines the program reads:
// "time=SECONDS.cc bitrate= N.Nkbits/s", the final statistics line and the failures.
// Pure: text in, values and text out.
#include <string>

namespace zumo {

// ffmpeg's "-progress" key=value blocks; each block ends with "progress=continue|end".
class ProgressReader
{
public:
    // Takes the next bytes; true when at least one block was completed by them.
    bool feed(const std::string &bytes);
    double seconds() const { return m_seconds; }
    double kbitsPerSecond() const { return m_kbps; }
    bool ended() const { return m_ended; }

private:
    void takeLine(const std::string &line, bool &completed);
    std::string m_partial;
    double m_seconds = 0;
    double m_kbps = 0;
    bool m_ended = false;
};

// ffmpeg's log on its standard error, line by line.
class LogWatcher
{
public:
    void feed(const std::string &bytes);
    void finish();   // takes an unterminated last line
    // A decoding error line ("Error while decoding stream ..."), not yet reported.
    bool takeDecodeError(std::string &line);
    bool diskFull() const { return m_diskFull; }
    const std::string &statistics() const { return m_statistics; }   // "video:..kB audio:..kB ..."
    // The most telling error line, without its "[name @ 0x..]" prefix.
    std::string reason() const;
    // The output holds no encoded frame or sample (ffmpeg still ends with success).
    bool emptyOutput() const { return m_emptyOutput; }
    // A crop filter refused a picture of no width or height.
    bool emptyCrop() const { return m_emptyCrop; }
    // The encoder that ffmpeg did not know, when that stopped it ("" otherwise).
    const std::string &unknownEncoder() const { return m_unknownEncoder; }

private:
    void takeLine(std::string line);
    std::string m_partial;
    std::string m_decodeError;
    bool m_decodeErrorSeen = false;
    bool m_diskFull = false;
    bool m_emptyOutput = false;
    bool m_emptyCrop = false;
    std::string m_unknownEncoder;
    std::string m_statistics;
    std::string m_lastError;
    std::string m_lastLine;
};

std::string progressLine(double seconds, double kbitsPerSecond);
// The final statistics line for an output the helper wrote itself.
std::string statisticsLine(long long videoBytes, long long audioBytes, long long fileBytes);
// A failure in the words the program recognises; reason must be one line.
std::string failureLine(const std::string &reason);
std::string diskFullLine(const std::string &detail);
// A complete output that could not be put under its name: a full disk (error ENOSPC or
// EDQUOT) as diskFullLine, anything else naming the output and the reason, in words the
// program takes for neither a decoding error nor a full disk.
std::string placementFailureLine(const std::string &output, const std::string &reason, int error);

} // namespace zumo
