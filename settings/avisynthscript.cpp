/*
 * Builds the text of AviSynth scripts for a row, writes them to disk and hands out numbered script
 * names. defaultScript and editScript share writeHead and writeAudioAndLength, so both forms have
 * the same line layout. rewriteUserParameters relies on that layout and finds the output values at
 * fixed offsets after "#User parameters". ScriptNumbers keeps a running number and claims each
 * name by creating its file, so names already on disk are skipped.
 */
#include "settings/avisynthscript.h"

#include "settings/argumentedits.h"
#include "settings/watermarkpicture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

namespace avisynthscript {

namespace {

// Must equal the OutputFrameRate of 21 that writeHead writes, because trim frame numbers are
// seconds times this.
constexpr int framesPerSecond = 21;

const QString tripleQuote = QStringLiteral("\"\"\"");

QString literal(const QString &path)
{
    // The path goes in verbatim between triple quotes, with nothing escaped.
    return tripleQuote + path + tripleQuote;
}

QString widthOf(const QString &frameSize)
{
    const int x = frameSize.indexOf(QLatin1Char('x'));
    // A text without 'x' is taken whole by widthOf and heightOf alike; "640x480" gives "640" and
    // "480".
    return x < 0 ? frameSize : frameSize.left(x);
}

QString heightOf(const QString &frameSize)
{
    const int x = frameSize.indexOf(QLatin1Char('x'));
    return x < 0 ? frameSize : frameSize.mid(x + 1);
}

struct Lines
{
    QString text;
    Lines &operator<<(const QString &line)
    {
        text += line + QLatin1Char('\n');
        return *this;
    }
};

// Lines 1 to 17 of both forms; width and height as the form writes them.
void writeHead(Lines &out, const PluginPaths &plugins, const ScriptInputs &in,
               const QString &width, const QString &height)
{
    // The five lines after "#User parameters" are width, height, frame rate, channels and sample
    // rate, in that order. rewriteUserParameters overwrites them by offset, so inserting a line
    // here shifts what it edits.
    out << QStringLiteral("LoadPlugin(%1)").arg(literal(plugins.loadPlugin))
        << QStringLiteral("Import(%1)").arg(literal(plugins.importScript))
        << QStringLiteral("Import(%1)").arg(literal(plugins.headerScript))
        << QString()
        << QStringLiteral("#User parameters")
        << QStringLiteral("OutputWidth = %1/4*4").arg(width)
        << QStringLiteral("OutputHeight = %1/2*2").arg(height)
        << QStringLiteral("OutputFrameRate = 21")
        << QStringLiteral("OutputChannels = %1").arg(in.channelsIndex + 1)
        << QStringLiteral("OutputSamplesPerSec = %1").arg(in.sampleRate)
        << QStringLiteral("OutputBitsPerSample = 16")
        << QString()
        << QStringLiteral("# Parse the media source");
    // Sources whose path holds ".dat" (video CD files) are read through DirectShow.
    if (in.sourcePath.contains(QLatin1String(".dat")))
        out << QStringLiteral("clip = DirectShowSource(%1)").arg(literal(in.sourcePath));
    else
        out << QStringLiteral("clip = FFmpegSource2(%1,atrack = -1, seekmode = 1,colorspace = \"yv12\")")
                   .arg(literal(in.sourcePath));
    // When the source frame rate is at least 1.5 times the output's, the conversion goes through
    // YUY2 with zone=80 and back to YV12; otherwise it is a plain ConvertFPS.
    out << QStringLiteral("clip = (clip.frameRate/OutputFrameRate >= 1.5) ? "
                          "clip.SWScale(colorspace=\"YUY2\").ConvertFPS(OutputFrameRate, zone=80)"
                          ".SWScale(colorspace=\"YV12\") : clip.ConvertFPS(OutputFrameRate)")
        << QStringLiteral("clip = clip.DelayAudio(0)")
        << QStringLiteral("clip = clip.DisplayRatio(%1)").arg(in.displayRatio);
}

// Lines 20 to 24 of both forms.
void writeAudioAndLength(Lines &out, const ScriptInputs &in)
{
    if (in.sourcePath.contains(QLatin1String(".dat")))
        out << QStringLiteral("audio = DirectShowSource(%1).KillVideo()").arg(literal(in.sourcePath));
    else
        out << QStringLiteral("audio = FFmpegSource2(%1, atrack = -1).KillVideo()").arg(literal(in.sourcePath));
    // A length beyond any file's (or none: "N/A") gives 0, the whole clip.
    const double seconds = in.durationExact.toDouble();
    // The bound keeps the product within 64 bits; example: "12.5" seconds gives 262.5 frames,
    // truncated to Trim(0, 262).
    const qint64 lastFrame =
        seconds > 0 && seconds < double(argumentedits::largestOptionNumber) ? qint64(seconds * framesPerSecond) : 0;
    out << QStringLiteral("audio = audio.DelayAudio(0)")
        << QStringLiteral("clip = AudioDubEx(clip, audio).Trim(0, clip.FrameCount)")
        << QStringLiteral("clip = clip.ResizeLetterBox(OutputWidth, OutputHeight)")
        << QStringLiteral("clip = clip.Trim(0, %1)").arg(lastFrame);
}

} // namespace

PluginPaths locatePlugins(const QString &programDir)
{
    PluginPaths paths;
    const QDir folder(programDir + QStringLiteral("/plugins"));
    const QFileInfoList files =
        folder.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &file : files)
        paths.files << file.filePath();
    // Files are sorted by name without regard to case, so the first becomes the import script and
    // the second the plugin to load; with fewer files these paths are empty.
    paths.importScript = paths.files.value(0);
    paths.loadPlugin = paths.files.value(1);
    paths.headerScript = programDir + QStringLiteral("/HEADER.avs");
    return paths;
}

bool isSafePath(const QString &path)
{
    // Rejects what would break a script line or end a literal() early; any other character passes.
    return !path.contains(QLatin1Char('\n')) && !path.contains(QLatin1Char('\r'))
           && !path.contains(tripleQuote) && !path.endsWith(QLatin1Char('"'));
}

QString defaultScript(const PluginPaths &plugins, const ScriptInputs &in)
{
    Lines out;
    // Width and height go in as the source texts stand; only the crop below reads them as numbers,
    // where a non-number gives 0.
    writeHead(out, plugins, in, widthOf(in.sourceFrameSize), heightOf(in.sourceFrameSize));
    // The default crops nothing: a crop of the source's own size.
    out << QStringLiteral("clip = clip.Crop(0, 0, %1, %2)")
               .arg(widthOf(in.sourceFrameSize).toInt())
               .arg(heightOf(in.sourceFrameSize).toInt())
        << QStringLiteral("clip = clip.Tweak(0,1,0,1)");
    writeAudioAndLength(out, in);
    out << QStringLiteral("return clip");
    return out.text;
}

QString editScript(const PluginPaths &plugins, const ScriptInputs &in, const EditInputs &edit)
{
    const int width = widthOf(in.sourceFrameSize).toInt();
    const int height = heightOf(in.sourceFrameSize).toInt();
    Lines out;
    writeHead(out, plugins, in, QString::number(width), QString::number(height));

    const qint64 left = argumentedits::optionNumber(edit.args, QStringLiteral("-cropleft"));
    const qint64 top = argumentedits::optionNumber(edit.args, QStringLiteral("-croptop"));
    const qint64 right = argumentedits::optionNumber(edit.args, QStringLiteral("-cropright"));
    const qint64 bottom = argumentedits::optionNumber(edit.args, QStringLiteral("-cropbottom"));
    // Absent crop options and crops of 0 both keep the whole frame, as in the default form.
    if (left == 0 && top == 0 && right == 0 && bottom == 0)
        out << QStringLiteral("clip = clip.Crop(0, 0, %1, %2)").arg(width).arg(height);
    else
        out << QStringLiteral("clip = clip.Crop(%1, %2, %3, %4)")
                   .arg(left / 2 * 2)
                   .arg(top / 2 * 2)
                   .arg((width - left - right) / 4 * 4)
                   .arg((height - top - bottom) / 2 * 2);
    // Hue stays 0.0; the three edit values are substituted in one call, so a '%' inside a value is
    // not read as a placeholder; a short list gives empty values.
    out << QStringLiteral("clip = clip.Tweak(0.0,%1,%2,%3)")
               .arg(edit.editList.value(0), edit.editList.value(1), edit.editList.value(2));
    writeAudioAndLength(out, in);

    if (edit.withWatermark)
        out << QStringLiteral("clip = clip.Logo2(%1)").arg(literal(edit.editList.value(5)));
    // A row without a trim keeps the whole clip.
    if (edit.args.contains(QStringLiteral("-ss"))) {
        // Without "-t" the length is 0 and the trim ends at its start frame; example: -ss 10 -t 30
        // gives Trim(210, 840).
        const qint64 start = argumentedits::optionNumber(edit.args, QStringLiteral("-ss"));
        const qint64 length = argumentedits::optionNumber(edit.args, QStringLiteral("-t"));
        out << QStringLiteral("clip = clip.Trim(%1, %2)")
                   .arg(start * framesPerSecond)
                   .arg((start + length) * framesPerSecond);
    }
    out << QStringLiteral("return clip");
    return out.text;
}

QStringList defaultEditList(const QString &sourcePath, const QString &scriptPath,
                            const QString &watermarkPath)
{
    return {QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"), sourcePath, scriptPath,
            watermarkPath};
}

QStringList rewriteUserParameters(QStringList lines, const QString &targetSize,
                                  const QString &channelsText, const QString &sampleRateText)
{
    const int marker = lines.indexOf(QStringLiteral("#User parameters"));
    // Lines marker + 1 to marker + 5 must exist; a script without the marker, or with fewer lines
    // after it, comes back unchanged.
    if (marker < 0 || lines.size() - marker - 1 < 5)
        return lines;
    // A target without a frame size (an audio row) keeps the script's own size.
    if (targetSize.contains(QLatin1Char('x'))) {
        const QStringList size = targetSize.split(QLatin1Char('x'));
        lines[marker + 1] = QStringLiteral("OutputWidth = %1/4*4").arg(size.value(0));
        lines[marker + 2] = QStringLiteral("OutputHeight = %1/2*2").arg(size.value(1));
    }
    const QString channels = channelsText == QLatin1String("Mono")     ? QStringLiteral("1")
                             : channelsText == QLatin1String("Stereo") ? QStringLiteral("2")
                             : channelsText == QLatin1String("5.1")    ? QStringLiteral("6")
                                                                        : QString();
    if (!channels.isEmpty())
        lines[marker + 4] = QStringLiteral("OutputChannels = %1").arg(channels);
    // Always rewritten, and a text that is no whole number writes 0; the frame rate line at marker
    // + 3 is never touched.
    lines[marker + 5] = QStringLiteral("OutputSamplesPerSec = %1").arg(sampleRateText.toInt());
    return lines;
}

bool rewriteUserParametersFile(const QString &path, const QString &targetSize,
                               const QString &channelsText, const QString &sampleRateText)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QString text = QTextStream(&file).readAll();
    file.close();
    // One trailing newline is dropped so the split yields no empty last line; the join below puts
    // it back.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    const QStringList lines = text.split(QLatin1Char('\n'));
    const QStringList rewritten = rewriteUserParameters(lines, targetSize, channelsText, sampleRateText);
    if (rewritten == lines)
        return true;
    return writeScript(path, rewritten.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

bool writeScript(const QString &path, const QString &text)
{
    // Written beside the script and renamed over it: a reader never sees half a script.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream stream(&file);
    stream << text;
    stream.flush();
    // commit() is skipped when the stream failed, so the old script stays in place.
    return stream.status() == QTextStream::Ok && file.commit();
}

ScriptNumbers::ScriptNumbers(const QString &folder)
    : folder(folder)
{
}

ScriptNumbers::Reservation ScriptNumbers::reserve()
{
    QDir().mkpath(folder);
    Reservation r;
    for (;; ++next) {
        const QString base = folder + QStringLiteral("/avsifile") + QString::number(next);
        QFile script(base + QStringLiteral(".avs"));
        r.number = next;
        r.scriptPath = script.fileName();
        r.watermarkPath = base + QStringLiteral(".png");
        // NewOnly fails on an existing file, so a number already used on disk is skipped; on
        // success an empty script file claims the number.
        if (script.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // A picture left under a free number (by a run that did not end normally,
            // or by hand) is no edit of this run: the new row would convert with it.
            if (watermarkpicture::remove(r.watermarkPath)) {
                r.created = true;
                break;
            }
            script.remove(); // a picture that cannot be removed: the number stays unused
            continue;
        }
        if (!script.exists())
            break; // the folder cannot be written: hand out the name all the same
    }
    // Also runs after a break, so the next call starts past the number handed out; example: with
    // avsifile0.avs and avsifile1.avs on disk and next at 0, this call creates avsifile2.avs and
    // leaves next at 3.
    ++next;
    return r;
}

} // namespace avisynthscript
