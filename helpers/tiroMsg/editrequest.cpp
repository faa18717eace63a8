/*
 * Converts between the helper's command line and its data. parseArguments fills a Request from
 * fixed argument positions, and formatAnswer turns an Answer into the body that follows
 * answerPrefix. Watermarks travel as "key=value" fields joined by ";" with percent-encoded text.
 * encodeWatermark and decodeWatermark are inverses for their own format, and watermarkOfAnswer
 * reads the encoded form back out of an answer body. Numbers go through wholeNumber, and each
 * field is clamped to its own range.
 */
#include "helpers/tiroMsg/editrequest.h"

#include <QByteArray>
#include <QColor>
#include <QFileInfo>

#include <cmath>

namespace tiromsg {

namespace {

const QString watermarkKeyword = QStringLiteral("-watermark");

// A whole number from a text that may hold a decimal number; 0 when it is none.
int wholeNumber(const QString &text)
{
    // Decimals round half away from zero, so "2.5" gives 3. Text that is not a number gives 0. The
    // ±1e9 caps keep the int conversion in range.
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return 0;
    if (v > 1e9)
        return 1000000000;
    if (v < -1e9)
        return -1000000000;
    return int(std::lround(v));
}

int percent(const QString &text)
{
    return qBound(-100, wholeNumber(text), 100);
}

const struct
{
    Corner corner;
    const char *name;
} cornerNames[] = {{Corner::TopLeft, "tl"},
                   {Corner::TopRight, "tr"},
                   {Corner::BottomLeft, "bl"},
                   {Corner::BottomRight, "br"},
                   {Corner::Centre, "c"}};

} // namespace

bool parseArguments(const QStringList &args, Request &request, QString &error)
{
    // The request is built in a local and copied to the caller's only after every check passes. On
    // failure, the caller's request is untouched.
    if (args.size() != 15 && args.size() != 16) {
        error = QStringLiteral("expected 15 or 16 arguments, got %1").arg(args.size());
        return false;
    }
    if (args.at(0) != QLatin1String("-fileNa")) {
        error = QStringLiteral("the first argument must be -fileNa");
        return false;
    }
    Request r;
    r.sourcePath = args.at(1);
    // The order is left, top, right, bottom, and negative margins become 0.
    r.crop = {qMax(0, wholeNumber(args.at(2))), qMax(0, wholeNumber(args.at(3))),
              qMax(0, wholeNumber(args.at(4))), qMax(0, wholeNumber(args.at(5)))};
    r.effects = {percent(args.at(6)), percent(args.at(7)), percent(args.at(8))};
    r.trimStart = qMax(0, wholeNumber(args.at(9)));
    bool endOk = false;
    const double end = args.at(10).trimmed().toDouble(&endOk);
    // A missing, non-numeric or non-positive end becomes -1, which the trim tab reads as the
    // file's end.
    r.trimEnd = endOk && end > 0 ? wholeNumber(args.at(10)) : -1;
    const QString mode = args.at(12).trimmed();
    // "1" opens the Trim tab, "2" the Effects tab, and any other value opens the Crop tab.
    r.tab = mode == QLatin1String("1")   ? Tab::Trim
            : mode == QLatin1String("2") ? Tab::Effects
                                         : Tab::Crop;
    r.watermarkImagePath = args.at(13);
    if (args.size() == 16) {
        QString text = args.at(15).trimmed();
        // The 16th argument may repeat the "-watermark" keyword, which is stripped before
        // decoding.
        if (text.startsWith(watermarkKeyword))
            text = text.mid(watermarkKeyword.size()).trimmed();
        if (!text.isEmpty())
            r.watermark = decodeWatermark(text);
        r.watermark.text.truncate(longestWatermarkText);
    }
    if (r.sourcePath.isEmpty()) {
        error = QStringLiteral("no source file given");
        return false;
    }
    request = r;
    return true;
}

void dropStaleWatermark(Request &request)
{
    // QFileInfo reports size 0 for a missing file. A watermark whose picture is missing or empty
    // is therefore dropped.
    if (!request.watermark.text.isEmpty() && QFileInfo(request.watermarkImagePath).size() <= 0)
        request.watermark = Watermark();
}

QString formatAnswer(const Answer &a)
{
    // Each value is clamped again, so an Answer built anywhere produces a valid line. "-t" is at
    // least 1, and "-drop" is "whole" or "0".
    QString body = QStringLiteral("-ss %1 -t %2 -cropleft %3 -croptop %4 -cropright %5 -cropbottom %6 "
                                  "-saturation %7 -brightness %8 -contrast %9 -drop %10")
                       .arg(qMax(0, a.trimStart))
                       .arg(qMax(1, a.trimLength))
                       .arg(qMax(0, a.crop.left))
                       .arg(qMax(0, a.crop.top))
                       .arg(qMax(0, a.crop.right))
                       .arg(qMax(0, a.crop.bottom))
                       .arg(qBound(-100, a.effects.saturation, 100))
                       .arg(qBound(-100, a.effects.brightness, 100))
                       .arg(qBound(-100, a.effects.contrast, 100))
                       .arg(a.wholeFile ? QStringLiteral("whole") : QStringLiteral("0"));
    if (!a.watermark.text.isEmpty()) {
        Watermark w = a.watermark;
        w.text.truncate(longestWatermarkText);
        body += QStringLiteral(" -watermark \"%1\"").arg(encodeWatermark(w));
    }
    return body;
}

QString answerPrefix()
{
    return QStringLiteral("tiroMsg answer: ");
}

QString encodeWatermark(const Watermark &w)
{
    // A corner found in no table entry is written as "br". An invalid colour is written as
    // "ffffff".
    QString corner = QStringLiteral("br");
    for (const auto &c : cornerNames)
        if (c.corner == w.corner)
            corner = QLatin1String(c.name);
    // Percent encoding escapes ";", "=", spaces and quotes in the text, so the fields split
    // cleanly. For example, "Hi there;" becomes "Hi%20there%3B".
    const QByteArray text = w.text.toUtf8().toPercentEncoding();
    return QStringLiteral("at=%1;size=%2;colour=%3;opacity=%4;text=%5")
        .arg(corner)
        .arg(qBound(2, w.sizePercent, 50))
        .arg(QColor(QLatin1Char('#') + w.colour).isValid() ? w.colour.toLower() : QStringLiteral("ffffff"))
        .arg(qBound(10, w.opacityPercent, 100))
        .arg(QString::fromLatin1(text));
}

Watermark decodeWatermark(const QString &encoded)
{
    Watermark w;
    const QStringList fields = encoded.split(QLatin1Char(';'));
    bool hasText = false;
    for (const QString &field : fields)
        if (field.startsWith(QLatin1String("text=")))
            hasText = true;
    // Only a string with a "text=" field and no space is read as the encoded form. Anything else
    // becomes the watermark text as it is, with the other settings at their defaults.
    if (!hasText || encoded.contains(QLatin1Char(' '))) {
        w.text = encoded;   // a plain text, not one of ours
        return w;
    }
    // Unknown keys are ignored, and a repeated key overrides the earlier one. Sizes, opacities and
    // six-digit colours are checked just as encodeWatermark clamps them.
    for (const QString &field : fields) {
        const int eq = field.indexOf(QLatin1Char('='));
        const QString key = field.left(eq);
        const QString value = field.mid(eq + 1);
        if (key == QLatin1String("text")) {
            w.text = QString::fromUtf8(QByteArray::fromPercentEncoding(value.toLatin1()));
        } else if (key == QLatin1String("at")) {
            for (const auto &c : cornerNames)
                if (value == QLatin1String(c.name))
                    w.corner = c.corner;
        } else if (key == QLatin1String("size")) {
            w.sizePercent = qBound(2, wholeNumber(value), 50);
        } else if (key == QLatin1String("colour")) {
            if (value.size() == 6 && QColor(QLatin1Char('#') + value).isValid())
                w.colour = value.toLower();
        } else if (key == QLatin1String("opacity")) {
            w.opacityPercent = qBound(10, wholeNumber(value), 100);
        }
    }
    return w;
}

Watermark watermarkOfAnswer(const QString &body)
{
    // The first "-watermark" in the body is used, and every double quote after it is removed. For
    // example, -watermark "at=br;text=Hi" becomes at=br;text=Hi.
    const int at = body.indexOf(watermarkKeyword);
    if (at < 0)
        return Watermark();
    QString text = body.mid(at + watermarkKeyword.size());
    text.remove(QLatin1Char('"'));
    text = text.trimmed();
    return text.isEmpty() ? Watermark() : decodeWatermark(text);
}

int wholeSeconds(double seconds)
{
    // Lengths that are not finite or are 1 s or less give 1. Others round to the nearest second,
    // so 12.5 s gives 13, and the cap is 1e9.
    if (!std::isfinite(seconds) || seconds <= 1)
        return 1;
    // The trim counts whole seconds; the file's own length is the nearest one.
    return int(std::lround(qMin(seconds, 1e9)));
}

} // namespace tiromsg
