#pragma once
// The program's own .avs scripts: the line shapes it writes, interpreted into
// ffmpeg filter chains (there is no script engine on this platform). Pure functions.
#include <string>
#include <vector>

namespace zumo {

struct VideoOp
{
    std::string filter;           // ffmpeg filter chain text; empty for an overlay
    std::string picture;          // overlay: the picture laid over the whole frame
};

struct ScriptPlan
{
    std::string videoSource;      // the file the clip's pictures come from
    std::string audioSource;      // the file the clip's sound comes from
    std::vector<VideoOp> video;   // in script order
    std::vector<std::string> audio;   // audio filters, in script order
};

struct ScriptResult
{
    bool ok = false;
    std::string error;            // names the refused line
    ScriptPlan plan;
};

// sourceFrameRate: frames per second of the source before any ConvertFPS (0 if unknown).
ScriptResult interpretScript(const std::string &text, double sourceFrameRate);

// One literal-free view of a line: white space outside string literals removed and
// each literal replaced by '$'; the literals' contents in order. False when a
// literal is not closed.
bool splitScriptLine(const std::string &line, std::string &code, std::vector<std::string> &literals);

// Integer arithmetic of "Name = expr" lines ("640/4*4"): false when it cannot be
// evaluated; empty when the expression is empty or lacks its first operand.
struct IntValue
{
    bool known = false;
    long long value = 0;
};
bool evaluateIntExpression(const std::string &expr, const std::vector<std::pair<std::string, IntValue>> &names,
                           IntValue &result);

} // namespace zumo
