#pragma once

#include <QString>
#include <QStringList>

// What the edit helper is asked and what it answers: the command line given by
// the program, the answer line written on standard error, and the watermark
// text stored by the program between two edits.
namespace tiromsg {

enum class Tab { Crop = 0, Trim = 1, Effects = 2 };

// Percents of the three picture effects, -100 .. 100, 0 = unchanged.
struct Effects
{
    int saturation = 0;
    int brightness = 0;
    int contrast = 0;
};

struct Crop
{
    int left = 0, top = 0, right = 0, bottom = 0;
};

enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight, Centre };

// A watermark: its text and how it is drawn on the frame.
struct Watermark
{
    QString text;                 // empty: no watermark
    Corner corner = Corner::BottomRight;
    int sizePercent = 8;          // text height, percent of the frame height (2 .. 50)
    QString colour = QStringLiteral("ffffff"); // rrggbb
    int opacityPercent = 80;      // 10 .. 100
};

struct Request
{
    QString sourcePath;
    Crop crop;
    Effects effects;
    int trimStart = 0;            // seconds
    int trimEnd = -1;             // seconds; -1: to the end of the file
    Tab tab = Tab::Crop;
    QString watermarkImagePath;
    Watermark watermark;
};

// Reads the 15 or 16 arguments (program name excluded): "-fileNa", source, the four
// crop values, the three effect percents, trim start, trim end, a fixed value, the
// mode ("0" crop, "1" trim, "2" effects), the watermark picture path, a fixed value
// and optionally the stored watermark text beginning with "-watermark". Numbers
// that cannot be read count as 0 (a trim end as -1); effects are held to -100..100.
// Returns false with `error` set when the command line has another shape.
bool parseArguments(const QStringList &args, Request &request, QString &error);

// The program keeps the last watermark text even after an edit without one; the
// watermark picture is the truth: without it (missing or empty) the text is
// dropped, so a removed watermark does not come back.
void dropStaleWatermark(Request &request);

// The longest watermark text the helper takes: its encoded form is given back on
// the next command line, which must stay short enough to start.
constexpr int longestWatermarkText = 200;

// What OK answers.
struct Answer
{
    int trimStart = 0;   // seconds
    int trimLength = 1;  // seconds, at least 1
    bool wholeFile = false; // the trim was left as it was: nothing is cut
    Crop crop;
    Effects effects;
    Watermark watermark;
};

// The answer body: "-ss S -t L -cropleft l -croptop t -cropright r -cropbottom b
// -saturation s -brightness br -contrast c -drop 0", then ` -watermark "TEXT"`
// when there is a watermark. A trim that cuts nothing says "-drop whole" instead.
// A watermark text is cut to longestWatermarkText characters.
QString formatAnswer(const Answer &answer);

// The fixed text written before the answer on standard error.
QString answerPrefix();

// The watermark as one word: position, size, colour, opacity and the text itself
// (percent-encoded), so that it comes back unchanged after the program has
// collapsed its white space and dropped its double quotes.
QString encodeWatermark(const Watermark &watermark);
// The reverse; a text not made by encodeWatermark is taken as the plain watermark
// text with the default look.
Watermark decodeWatermark(const QString &encoded);

// The watermark of an answer body: the text after "-watermark", quotes dropped;
// an empty watermark when the body has none.
Watermark watermarkOfAnswer(const QString &body);

// Whole seconds of a duration, rounded to the nearest (at least 1).
int wholeSeconds(double seconds);

} // namespace tiromsg
