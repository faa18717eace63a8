/*
 * Interprets the program's own .avs script lines into ffmpeg filter text for one clip. Each line
 * is first normalised by splitScriptLine: white space is dropped and every string literal becomes
 * '$'. The result is matched against a fixed set of line shapes, and each match adds video ops or
 * audio filters to the clip. "Output..." assignments are evaluated as 64-bit integer arithmetic by
 * ExprParser and stored in a list of names that later sizes and rates read. The order of lines
 * matters: a source line starts a fresh clip, and filter lines that come before any source are
 * refused. The first unsupported or malformed line stops interpretation with an error naming its
 * line number.
 */
#include "helpers/zumo-08/script.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>

namespace zumo {

// Walks the line once. A quote opens a plain or triple-quoted literal, which goes to literals and
// is replaced in code by one '$'; every other non-space character is copied. Plain literals have
// no escapes, so the next quote closes them. Example: `LoadPlugin("a b")` gives code
// `LoadPlugin($)` and the literal `a b`.
bool splitScriptLine(const std::string &line, std::string &code, std::vector<std::string> &literals)
{
    code.clear();
    literals.clear();
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == '"') {
            // Three quotes open a literal that can hold single quotes; it ends at the next three
            // quotes.
            if (line.compare(i, 3, "\"\"\"") == 0) {
                size_t close = line.find("\"\"\"", i + 3);
                // On false, code and literals are left partly filled; callers must discard them.
                if (close == std::string::npos)
                    return false;
                // A run of more than three quotes closes with its last three.
                while (close + 3 < line.size() && line[close + 3] == '"')
                    ++close;
                // For `"""a""""`, close moves from 4 to 5, so the literal is `a"`.
                literals.push_back(line.substr(i + 3, close - i - 3));
                i = close + 3;
            } else {
                const size_t close = line.find('"', i + 1);
                if (close == std::string::npos)
                    return false;
                literals.push_back(line.substr(i + 1, close - i - 1));
                i = close + 1;
            }
            code += '$';
            continue;
        }
        // Spaces inside literals are kept, since literals were copied out above; here they vanish,
        // so `clip = clip.Crop(0, 0, 0, 0)` becomes `clip=clip.Crop(0,0,0,0)`.
        if (!std::isspace(static_cast<unsigned char>(c)))
            code += c;
        ++i;
    }
    return true;
}

namespace {

using Names = std::vector<std::pair<std::string, IntValue>>;

// Recursive-descent parser over a string with no white space. An expression is terms joined by +
// or -, a term is unaries joined by *, / or %, and a unary is a sign prefix before a parenthesis,
// a decimal number or a name. Each level is left-associative. Any syntax error, overflow or
// division by zero sets ok to false, and the caller then discards the value. An unknown name does
// not fail: it yields a value with known false, which spreads through combine.
struct ExprParser
{
    // A reference to the caller's string and names, which must outlive the parser.
    const std::string &s;
    const Names &names;
    size_t pos = 0;
    bool ok = true;

    IntValue parseExpr()
    {
        IntValue v = parseTerm();
        // The loop stops once ok is false. For "640/4*4", parseTerm computes 640/4 = 160 and then
        // 160*4 = 640.
        while (ok && pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
            const char op = s[pos++];
            const IntValue r = parseTerm();
            v = combine(v, r, op);
        }
        return v;
    }
    IntValue parseTerm()
    {
        IntValue v = parseUnary();
        while (ok && pos < s.size() && (s[pos] == '*' || s[pos] == '/' || s[pos] == '%')) {
            const char op = s[pos++];
            const IntValue r = parseUnary();
            v = combine(v, r, op);
        }
        return v;
    }
    IntValue parseUnary()
    {
        if (pos < s.size() && (s[pos] == '-' || s[pos] == '+')) {
            const char op = s[pos++];
            IntValue v = parseUnary();
            // Numbers have at most 15 digits, so LLONG_MIN can only come from arithmetic; negating
            // it would overflow, so the parse fails instead.
            if (op == '-' && v.value == LLONG_MIN)
                ok = false;
            else if (op == '-')
                v.value = -v.value;
            return v;
        }
        return parsePrimary();
    }
    IntValue parsePrimary()
    {
        IntValue v;
        if (pos >= s.size()) {
            ok = false;
            return v;
        }
        if (s[pos] == '(') {
            ++pos;
            v = parseExpr();
            // A missing ')' fails the parse. pos still advances, and the caller's check that pos
            // equals the length then fails too.
            if (pos >= s.size() || s[pos] != ')')
                ok = false;
            ++pos;
            return v;
        }
        if (std::isdigit(static_cast<unsigned char>(s[pos]))) {
            size_t start = pos;
            while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos])))
                ++pos;
            // At most 15 digits always fit in long long, so atoll cannot overflow.
            if (pos - start > 15) {
                ok = false;
                return v;
            }
            v.known = true;
            v.value = std::atoll(s.substr(start, pos - start).c_str());
            return v;
        }
        if (std::isalpha(static_cast<unsigned char>(s[pos])) || s[pos] == '_') {
            size_t start = pos;
            while (pos < s.size() && (std::isalnum(static_cast<unsigned char>(s[pos])) || s[pos] == '_'))
                ++pos;
            const std::string name = s.substr(start, pos - start);
            // Searched newest first, so a name assigned twice takes its latest value. Example: if
            // "OutputWidth" is undefined, "OutputWidth*2" is an unknown value, not an error.
            for (auto it = names.rbegin(); it != names.rend(); ++it)
                if (it->first == name)
                    return it->second;
            return v;   // a name without a value
        }
        ok = false;
        return v;
    }
    // An unknown operand makes the result unknown before any check, so unknown/0 does not fail.
    // The builtins report overflow, and a result beyond 64 bits fails the parse. Division
    // truncates toward zero: -7/2 is -3 and -7%2 is -1.
    IntValue combine(IntValue a, IntValue b, char op)
    {
        IntValue r;
        if (!a.known || !b.known)
            return r;
        r.known = true;
        // A result beyond 64 bits is no value: the line cannot be evaluated.
        bool overflow = false;
        switch (op) {
        case '+': overflow = __builtin_add_overflow(a.value, b.value, &r.value); break;
        case '-': overflow = __builtin_sub_overflow(a.value, b.value, &r.value); break;
        case '*': overflow = __builtin_mul_overflow(a.value, b.value, &r.value); break;
        default:
            // Both a zero divisor and LLONG_MIN/-1 are undefined for long long, so both fail the
            // parse.
            if (b.value == 0 || (b.value == -1 && a.value == LLONG_MIN)) {
                ok = false;
                return r;
            }
            r.value = op == '/' ? a.value / b.value : a.value % b.value;
        }
        if (overflow)
            ok = false;
        return r;
    }
};

// strtod must consume the whole text, so "1.5x" fails while "1e3", "nan" and "inf" succeed.
bool parseNumber(const std::string &text, double &v)
{
    if (text.empty())
        return false;
    char *end = nullptr;
    v = std::strtod(text.c_str(), &end);
    return end && *end == '\0';
}

// Allows an optional sign and 1 to 12 digits, so atoll cannot overflow. "+5" is accepted; "5.0"
// and "" are refused.
bool parseInt(const std::string &text, long long &v)
{
    static const std::regex intPattern("^[+-]?[0-9]{1,12}$");
    if (!std::regex_match(text, intPattern))
        return false;
    v = std::atoll(text.c_str());
    return true;
}

// Six significant digits: 1.3333333 gives "1.33333" and 1e7 gives "1e+07".
std::string num(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// Splits on commas outside parentheses: "a,(b,c)" gives "a" and "(b,c)". An empty input still
// gives one empty argument, so "Trim()" has one argument and matches no arity.
std::vector<std::string> splitArgs(const std::string &inner)
{
    std::vector<std::string> out;
    std::string cur;
    int depth = 0;
    for (char c : inner) {
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        if (c == ',' && depth == 0) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

// The clip being built. A source line sets both source files to the same file, and AudioDubEx can
// later replace the audio source and its filters.
struct ClipState
{
    std::string videoSource, audioSource;
    std::vector<VideoOp> video;
    std::vector<std::string> audio;
    bool defined = false;
};

// The separate audio= source. It takes effect only when an AudioDubEx line joins it to the clip.
struct AudioState
{
    std::string source;
    std::vector<std::string> ops;
    bool defined = false;
};

// Neutral values (hue 0, saturation 1, brightness 0, contrast 1) return an empty string, so no
// filter is added. Example: tweakFilter(10, 1.2, 5, 1.1) gives
// "format=yuv420p,hue=h=10,lutyuv=y='(val-16)*1.1+(5)+16.5':u='(val-128)*1.2+128.5':v='(val-128)*1.2+128.5'".
std::string tweakFilter(double hue, double sat, double bright, double cont)
{
    if (hue == 0 && sat == 1 && bright == 0 && cont == 1)
        return std::string();
    std::string f = "format=yuv420p,";
    if (hue != 0)
        f += "hue=h=" + num(hue) + ",";
    // Luma: (Y - 16) * cont + bright + 16, chroma: (C - 128) * sat + 128, held to
    // the video range as the filter's lookup does for YUV.
    f += "lutyuv=y='(val-16)*" + num(cont) + "+(" + num(bright) + ")+16.5':u='(val-128)*" + num(sat)
        + "+128.5':v='(val-128)*" + num(sat) + "+128.5'";
    return f;
}

} // namespace

// Removes white space first. An empty text, or one that starts with a binary-only operator,
// returns true with an unknown value. Otherwise any parse error or leftover text returns false and
// leaves result empty. "640/4*4" gives 640, "*3" gives an empty value, and "(1" and "640)" both
// fail.
bool evaluateIntExpression(const std::string &expr, const Names &names, IntValue &result)
{
    result = IntValue();
    std::string s;
    for (char c : expr)
        if (!std::isspace(static_cast<unsigned char>(c)))
            s += c;
    // + and - are absent from this list because the parser reads them as signs.
    if (s.empty() || s[0] == '*' || s[0] == '/' || s[0] == '%')
        return true;    // no first operand: an empty value
    ExprParser p{s, names};
    const IntValue v = p.parseExpr();
    if (!p.ok || p.pos != s.size())
        return false;
    result = v;
    return true;
}

ScriptResult interpretScript(const std::string &text, double sourceFrameRate)
{
    ScriptResult result;
    Names names;
    ClipState clip;
    AudioState audio;
    // The frame rate that Trim uses to turn frames into seconds. ConvertFPS changes it, and each
    // new source line resets it to the source's rate.
    double fps = sourceFrameRate;

    // The patterns match normalised code, with no spaces and '$' for each literal. icase lets
    // keywords be written in any case, and static means each pattern is compiled only once.
    auto icase = std::regex::ECMAScript | std::regex::icase;
    static const std::regex assignRe("^(Output[A-Za-z0-9_]*)=(.*)$", icase);
    static const std::regex sourceRe("^clip=FFmpegSource2\\(\\$,atrack=-1,seekmode=1,colorspace=\\$\\)$", icase);
    static const std::regex dsSourceRe("^clip=DirectShowSource\\(\\$\\)$", icase);
    static const std::regex audioSourceRe("^audio=FFmpegSource2\\(\\$,atrack=-1\\)\\.KillVideo\\(\\)$", icase);
    static const std::regex dsAudioRe("^audio=DirectShowSource\\(\\$\\)\\.KillVideo\\(\\)$", icase);
    static const std::regex convertLongRe(
        "^clip=\\(clip\\.frameRate/OutputFrameRate>=1\\.5\\)\\?clip\\.SWScale\\(colorspace=\\$\\)"
        "\\.ConvertFPS\\(OutputFrameRate,zone=80\\)\\.SWScale\\(colorspace=\\$\\):clip\\.ConvertFPS\\(OutputFrameRate\\)$",
        icase);
    static const std::regex convertRe("^clip=clip\\.ConvertFPS\\(([^,()]*)\\)$", icase);
    static const std::regex delayRe("^(clip|audio)=(clip|audio)\\.DelayAudio\\(([^()]*)\\)$", icase);
    static const std::regex ratioRe("^clip=clip\\.DisplayRatio\\(([^()]*)\\)$", icase);
    static const std::regex callRe("^clip=clip\\.(Crop|Tweak|Trim|ResizeLetterBox)\\((.*)\\)$", icase);
    static const std::regex dubRe("^clip=AudioDubEx\\(clip,audio\\)\\.Trim\\(0,clip\\.FrameCount\\)$", icase);
    static const std::regex logoRe("^clip=clip\\.Logo2\\(\\$\\)$", icase);
    static const std::regex pluginRe("^(LoadPlugin|Import)\\(\\$\\)$", icase);
    static const std::regex returnRe("^returnclip$", icase);

    size_t lineNo = 0, pos = 0;
    auto fail = [&](const std::string &line, const std::string &why) {
        result.ok = false;
        result.error = "script line " + std::to_string(lineNo) + " " + why + ": " + line;
        return result;
    };
    // The <= also visits text after the last newline; after the final line pos is size+1 and the
    // loop ends.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // Strips trailing carriage returns and spaces, then leading spaces and tabs. Blank lines
        // are skipped, and so are lines whose first character is '#'.
        while (!line.empty() && (line.back() == '\r' || std::isspace(static_cast<unsigned char>(line.back()))))
            line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        line = line.substr(first);

        std::string code;
        std::vector<std::string> lit;
        if (!splitScriptLine(line, code, lit))
            return fail(line, "has an unclosed string");
        std::smatch m;
        // LoadPlugin and Import lines are accepted and have no effect.
        if (std::regex_match(code, pluginRe)) {
            continue;
        } else if (std::regex_match(code, m, assignRe)) {
            IntValue v;
            // Any literal makes the value unknown; an expression that fails to evaluate does too.
            // Neither is an error.
            if (!lit.empty() || !evaluateIntExpression(m[2].str(), names, v)) {
                // Values that are no integer arithmetic (a sample rate "Auto") carry no value.
                v = IntValue();
            }
            // Appended rather than replaced; lookups read from the end, so the newest assignment
            // wins.
            names.emplace_back(m[1].str(), v);
        } else if ((std::regex_match(code, sourceRe) && lit.size() == 2 && (lit[1] == "yv12" || lit[1] == "YV12"))
                   || (std::regex_match(code, dsSourceRe) && lit.size() == 1)) {
            // FFmpegSource2 with colorspace "yv12" or "YV12", or DirectShowSource, starts a fresh
            // clip. Earlier ops are discarded and fps returns to the source rate.
            clip = ClipState();
            clip.defined = true;
            clip.videoSource = clip.audioSource = lit[0];
            fps = sourceFrameRate;
        } else if ((std::regex_match(code, audioSourceRe) || std::regex_match(code, dsAudioRe)) && lit.size() == 1) {
            // A later audio source line replaces any earlier one.
            audio = AudioState();
            audio.defined = true;
            audio.source = lit[0];
        } else if (std::regex_match(code, convertLongRe) || std::regex_match(code, m, convertRe)) {
            if (!clip.defined)
                return fail(line, "comes before the source");
            IntValue rate;
            // The conditional long form captures nothing, so m is empty after the failed matches
            // before it and the rate is read from OutputFrameRate. The short form uses its own
            // argument.
            const std::string expr = m.size() > 1 ? m[1].str() : std::string("OutputFrameRate");
            // The rate must be a known integer from 1 to 1000. With OutputFrameRate=30 the op is
            // "fps=30,format=yuv420p"; both branches of the long form become that same filter.
            if (!evaluateIntExpression(expr, names, rate) || !rate.known || rate.value <= 0 || rate.value > 1000)
                return fail(line, "has no frame rate");
            clip.video.push_back({"fps=" + std::to_string(rate.value) + ",format=yuv420p", ""});
            fps = double(rate.value);
        } else if (std::regex_match(code, m, delayRe)) {
            double d = 0;
            // DelayAudio is accepted only as a no-op: the same name on both sides and a delay that
            // parses to exactly 0.
            if (m[1].str() != m[2].str() || !parseNumber(m[3].str(), d) || d != 0)
                return fail(line, "is not supported");
        } else if (std::regex_match(code, m, ratioRe)) {
            if (!clip.defined)
                return fail(line, "comes before the source");
            double r = 0;
            const std::string arg = m[1].str();
            // An empty argument, "nan" or "inf" is accepted and adds no filter, because r then is
            // not a positive finite number. "1.7777777" gives "setdar=1.77778".
            if (!arg.empty() && !parseNumber(arg, r) && arg != "nan" && arg != "inf")
                return fail(line, "has no ratio");
            if (std::isfinite(r) && r > 0)
                clip.video.push_back({"setdar=" + num(r), ""});
        } else if (std::regex_match(code, m, callRe)) {
            if (!clip.defined)
                return fail(line, "comes before the source");
            // The regex matched any case, so the name is lowercased before it is compared.
            std::string fn = m[1].str();
            for (char &c : fn)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            const std::vector<std::string> args = splitArgs(m[2].str());
            // Sizes may be expressions that use names. A size that is unknown or outside 1..16384
            // adds nothing, while a malformed one fails. Example: for 640,480 and a display ratio
            // of 16/9, the scale is min(640, 853) = 640 by min(480, 360) = 360, and padding
            // centres it at y = 60.
            if (fn == "resizeletterbox" && args.size() == 2) {
                IntValue w, h;
                if (!evaluateIntExpression(args[0], names, w) || !evaluateIntExpression(args[1], names, h))
                    return fail(line, "has a bad size");
                if (w.known && h.known && w.value > 0 && h.value > 0 && w.value <= 16384 && h.value <= 16384) {
                    const std::string W = std::to_string(w.value), H = std::to_string(h.value);
                    clip.video.push_back({"scale=w='trunc(min(" + W + "," + H + "*dar)/2)*2':h='trunc(min(" + H + ","
                                              + W + "/dar)/2)*2',setsar=1,pad=" + W + ":" + H
                                              + ":(ow-iw)/2:(oh-ih)/2",
                                          ""});
                }
            } else if (fn == "crop" && args.size() == 4) {
                // Crop takes integer literals only, with no names. Left and top must not be
                // negative.
                long long l, t, w, h;
                if (!parseInt(args[0], l) || !parseInt(args[1], t) || !parseInt(args[2], w) || !parseInt(args[3], h)
                    || l < 0 || t < 0)
                    return fail(line, "has a bad rectangle");
                // Width and height of 0 or less count from the right and bottom edges.
                const std::string W = w > 0 ? std::to_string(w) : "iw-" + std::to_string(l) + "-" + std::to_string(-w);
                // Example: Crop(8,0,-8,0) gives "crop=w=iw-8-8:h=ih-0-0:x=8:y=0". A rectangle of
                // all zeros adds no filter.
                const std::string H = h > 0 ? std::to_string(h) : "ih-" + std::to_string(t) + "-" + std::to_string(-h);
                if (!(l == 0 && t == 0 && w == 0 && h == 0))
                    clip.video.push_back({"crop=w=" + W + ":h=" + H + ":x=" + std::to_string(l) + ":y="
                                              + std::to_string(t),
                                          ""});
            } else if (fn == "tweak" && args.size() == 4) {
                // The four arguments are hue, saturation, brightness and contrast. Each must be
                // finite, and saturation and contrast must not be negative.
                double v[4];
                for (int i = 0; i < 4; ++i)
                    if (!parseNumber(args[i], v[i]) || !std::isfinite(v[i]))
                        return fail(line, "has a bad value");
                if (v[1] < 0 || v[3] < 0)
                    return fail(line, "has a bad value");
                const std::string f = tweakFilter(v[0], v[1], v[2], v[3]);
                if (!f.empty())
                    clip.video.push_back({f, ""});
            } else if (fn == "trim" && args.size() == 2) {
                long long a, b;
                // The start must be 0 or more. A positive end must not be below the start; an end
                // equal to the start keeps one frame.
                if (!parseInt(args[0], a) || !parseInt(args[1], b) || a < 0 || (b > 0 && b < a))
                    return fail(line, "has a bad frame range");
                // Written as !(fps > 0) so that NaN fails too, as does an unknown source rate with
                // no ConvertFPS.
                if (!(fps > 0))
                    return fail(line, "needs a frame rate");
                // The last frame is included; 0 runs to the end, a negative value is a length.
                long long endFrame = b > 0 ? b + 1 : (b < 0 ? a - b : -1);
                // At 25 fps, Trim(100,199) gives end_frame 200 and "atrim=start=4:end=8".
                // Trim(100,-50) ends at frame 150, and Trim(100,0) has no end.
                std::string vf = "trim=start_frame=" + std::to_string(a);
                std::string af = "atrim=start=" + num(a / fps);
                if (endFrame >= 0) {
                    vf += ":end_frame=" + std::to_string(endFrame);
                    af += ":end=" + num(endFrame / fps);
                }
                clip.video.push_back({vf + ",setpts=PTS-STARTPTS", ""});
                clip.audio.push_back(af + ",asetpts=PTS-STARTPTS");
            } else {
                return fail(line, "is not supported");
            }
        } else if (std::regex_match(code, dubRe)) {
            // Needs both sources. It then replaces the clip's audio source and its audio filter
            // list with the audio's own list, so trims added to the clip's audio before this line
            // are dropped.
            if (!clip.defined || !audio.defined)
                return fail(line, "comes before its sources");
            clip.audioSource = audio.source;
            clip.audio = audio.ops;
        } else if (std::regex_match(code, logoRe) && lit.size() == 1) {
            if (!clip.defined)
                return fail(line, "comes before the source");
            if (lit[0].empty())
                return fail(line, "names no picture");
            // An overlay op has an empty filter and carries the picture's path.
            clip.video.push_back({"", lit[0]});
        } else if (std::regex_match(code, returnRe)) {
            // The lines after "return clip" are not read.
            break;
        } else {
            return fail(line, "is not supported");
        }
    }
    // This error names no line, and ok stays false.
    if (!clip.defined || clip.videoSource.empty()) {
        result.error = "the script names no source";
        return result;
    }
    result.ok = true;
    result.plan.videoSource = clip.videoSource;
    result.plan.audioSource = clip.audioSource;
    result.plan.video = clip.video;
    result.plan.audio = clip.audio;
    return result;
}

} // namespace zumo
