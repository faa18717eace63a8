#pragma once

#include <QString>
#include <QStringList>

// The edit helper's side of a row: the command line that hands it the row's edit
// state, the answer it writes back, and what that answer changes in the row's
// argument and edit lists.
namespace edits {

// Between the row's stored effect values and the helper's percents (-100 .. 100,
// 0 = unchanged). Brightness is an offset of -255 .. 255; saturation and contrast
// are factors where 0 .. 1 maps onto -100 .. 0 and 1 .. 10 onto 0 .. 100. A text
// that is not a number reads as 0; results have at most six significant digits.
QString byteToPercent(const QString &value);
QString factorToPercent(const QString &value);
QString percentToByte(const QString &value);
QString percentToFactor(const QString &value);

// The mode each edit button opens the helper on.
enum class Mode { Crop, Trim, Effects };
QString modeArgument(Mode mode);

// The helper's 15 arguments, or 16 with a watermark text: "-fileNa", the source
// (edit list element 3), the four crop values (0 when absent), the three effect
// percents, the trim start ("-ss", 0 when absent) and end ("-ss" + "-t" as whole
// numbers, -1 when there is no trim), "20", the mode, the watermark picture (edit
// list element 5), "-1" and the stored watermark text when it is not empty and no
// longer than longestWatermarkText (a longer one would keep the helper from starting).
QStringList helperArguments(const QStringList &args, const QStringList &editList,
                            const QString &watermarkText, Mode mode);

// One answer of the helper, its values as the helper wrote them.
struct Answer
{
    QString start, length;                          // whole seconds
    QString cropLeft, cropTop, cropRight, cropBottom; // pixels
    QString saturation, brightness, contrast;       // percents
    bool withWatermark = false;
    QString watermarkText;                          // "-watermark ...", quotes dropped
    bool wholeFile = false; // no trim: "-drop whole", or a trim over the whole known length
};

// What an answer is checked against: the source picture's size and length (0 when
// unknown), read from the row's "WxH" and seconds-with-tenths texts.
struct FileLimits
{
    qint64 width = 0, height = 0;
    double seconds = 0;
};
FileLimits fileLimits(const QString &frameSize, const QString &durationExact);

// The least picture a crop may leave, in pixels each way.
constexpr int smallestCroppedSide = 16;
// The longest trim accepted for a file of unknown length, in seconds: frame numbers
// at 21 frames per second stay within 32 bits.
constexpr qint64 longestUnknownTrim = 100000000;
// The longest watermark text kept: longer ones would make the helper's command line
// too long to start.
constexpr int longestWatermarkText = 4096;

// Checks a parsed answer against the file: a crop must leave at least
// smallestCroppedSide pixels each way of a known picture size (a file of unknown
// size takes no crop), a trim lasts at least a second and ends within the file's
// length rounded up (or longestUnknownTrim), the watermark text is at most
// longestWatermarkText characters. False with `error` set when a value does not
// fit; then nothing of the answer may be used. A trim from 0 over the whole known
// length is marked as `wholeFile`.
bool fitAnswer(Answer &answer, const FileLimits &file, QString &error);

// Reads the answer out of the helper's standard error: the text from the first
// "-ss" (which must not stand at its very start), white space simplified, with the
// keywords "-ss" "-t" "-cropleft" "-croptop" "-cropright" "-cropbottom"
// "-saturation" "-brightness" "-contrast" "-drop" in this order, optionally
// "-watermark" last. A "-drop" value of "whole" says that the trim was left
// untouched: the answer keeps the whole file, whatever its "-ss" and "-t" values. Returns false with `error` set when there is no answer, a
// keyword is missing or out of order, or a value is not a number of its kind.
bool parseAnswer(const QString &text, Answer &answer, QString &error);

// The argument list with the answer's crop and trim: crop pairs replaced in place
// or inserted before "-y", "-ss" replaced or inserted before "-i", "-t" replaced or
// inserted right after the "-ss" pair. Applying an answer again keeps the length.
// An answer that keeps the whole file removes the "-ss" and "-t" pairs instead.
QStringList withAnswerArguments(QStringList args, const Answer &answer);

// The edit list with the answer's effects (elements 0, 1 and 2) in the stored scale.
QStringList withAnswerEditList(QStringList editList, const Answer &answer);

// A path that cannot be written into a script literal, among the edit list's
// source, script and watermark paths; empty when every one can.
QString unsafeEditPath(const QStringList &editList);

} // namespace edits
