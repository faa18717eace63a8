/*
 * Pure helpers for taking source files into the list and describing them. The open dialog's filter
 * text comes from a fixed table, and refused extensions are checked against a second table. Source
 * paths are split into name, lower-case extension and folder, and the output box text becomes an
 * absolute folder. fillNewRow copies the probe record's source facts onto the job, then derives
 * the target values from the settings snapshot through rowtargets and sizeestimate, storing them
 * in the probe record first and on the job after.
 */
#include "queue/addingfiles.h"

#include "rows/rowtargets.h"

#include "rows/conversionjob.h"
#include "rows/proberecord.h"
#include "rows/sizeestimate.h"

#include <QDir>

namespace addingfiles {

namespace {


// The entries keep this order in the filter, All Files first; each is a label followed by its
// patterns in parentheses.
const char *const filterEntries[] = {
    "All Files (*.*)",
    "Videos (*.asf *.avi *.mov *.mp4 *.wmv *.flv *.mpg *.ts *.rmvb *.rm *.dat *.vob *.3gp)",
    "Audios (*.mp3 *.mp2 *.ac3 *.wma *.wav *.m4a *.flac)",
    "High Definition Video Files (*.ts *.mts *.m2ts)",
    "MPEG2 Video Files (*.mpg *.mpeg)",
    "MPEG4 Video Files (*.mp4 *.m4v)",
    "AVI Files (*.avi)",
    "Advanced Systems Format Files (*.asf)",
    "Advance Media Video (*.amv)",
    "Flash Video Format Files (*.flv)",
    "Quick Time Files (*.mov)",
    "Real Media Files (*.rm *.rmvb)",
    "VCD Video Files (*.dat)",
    "DVD Video Files (*.vob)",
    "3GP Video Files (*.3gp *.3gp2)",
    "Windows Media Video Files (*.wmv *.asf)",
    "Matroska Video Files (*.mkv)",
    "JVC Recorded MOD Video Files (*.mod)",
    "TOD Video Files (*.tod)",
};

// Matched exactly against an extension that is already lower case, so callers must lower-case it
// first, as splitSourcePath does.
const char *const refusedExtensions[] = {"avs", "ifo", "ppm", "gif", "docx", "txt", "dll", "exe",
                                         "",    "rar", "lib", "css", "qss", "jpg", "bmp", "png"};

} // namespace

QString openFilesFilter()
{
    QStringList entries;
    for (const char *entry : filterEntries)
        entries << QLatin1String(entry);
    // Joined with newlines, so the result holds one filter entry per line.
    return entries.join(QLatin1Char('\n'));
}

QString preselectedFilter()
{
    // Only the label of the Matroska entry, without its pattern list.
    return QStringLiteral("Matroska Video Files");
}

bool isRefusedExtension(const QString &lowerExt)
{
    for (const char *ext : refusedExtensions) {
        if (lowerExt == QLatin1String(ext))
            return true;
    }
    return false;
}

SourceParts splitSourcePath(const QString &path, const QString &previousFolder)
{
    SourceParts parts;
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    // With no slash, slash is -1 and mid(0) keeps the whole path as the name.
    parts.fileName = path.mid(slash + 1);
    const int dot = parts.fileName.lastIndexOf(QLatin1Char('.'));
    // Example: "/home/u/Clip.Tar.MP4" gives the name "Clip.Tar.MP4", the extension "mp4" and the
    // folder "/home/u/"; a name ending in "." gives an empty extension.
    parts.fileExt = dot < 0 ? QString() : parts.fileName.mid(dot + 1).toLower();
    parts.sourceFolder = slash < 0 ? previousFolder : path.left(slash + 1);
    return parts;
}

QString outputFolderFromBox(const QString &boxText)
{
    // A relative or empty box is read against the home folder, never the working
    // directory: that is the program folder, whose "tmp" loses the program's own
    // scripts and watermark pictures at close.
    const QString folder =
        QDir::isRelativePath(boxText) ? QDir::cleanPath(QDir::home().absoluteFilePath(boxText))
                                      : boxText;
    // cleanPath drops any trailing slash, so a relative box always gets one added here; an
    // absolute box keeps its own text, and "/media/out/" stays as it is.
    if (folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

QString megabytesOfBytes(qint64 bytes)
{
    // Example: 1572864 bytes / 1048576 = 1.5, written as "1.500".
    return QString::number(double(bytes) / 1048576.0, 'f', 3);
}

void fillNewRow(ConversionJob &job, ProbeRecord &probe, const SettingsSnapshot &settings)
{
    // The source facts go first and are stored as probed, with nothing derived from them.
    job.setOriginal(SourceFormatRole, probe.fileExt);
    job.setOriginal(SourceFrameSizeRole, probe.frameSize);
    job.setOriginal(SourceVideoCodecRole, probe.videoCodec);
    job.setOriginal(SourceAudioCodecRole, probe.audioCodec);
    job.setOriginal(SourceFrameRateRole, probe.frameRate);
    job.setOriginal(SourceBitrateRole, probe.totalBitrate);
    job.setOriginal(SourceFileSizeRole, probe.fileSizeMB);
    job.setOriginal(FormatLabelRole, probe.formatLabel);

    // Each target takes the setting's text together with the matching source value, so that "Auto"
    // can fall back to the source.
    probe.targetSize = rowtargets::frameSize(settings.vsize.text, probe.frameSize);
    probe.targetVideoCodec = settings.vcodec.text;
    probe.targetAudioCodec = settings.acodec.text;
    probe.targetFrameRate = rowtargets::frameRate(settings.vframeRate.text, probe.frameRate);
    probe.targetVideoBitrate = rowtargets::videoBitrate(settings.vbitrate.text, probe.totalBitrate);
    // The audio target depends only on the setting, not on anything probed.
    probe.targetAudioBitrate = rowtargets::audioBitrate(settings.abitrate.text);
    // The estimate needs the duration and both target bit rates, so it must come after them.
    probe.estimatedSizeMB = sizeestimate::megabytesText(probe.durationSeconds, probe.targetVideoBitrate,
                                                        probe.targetAudioBitrate);

    // The targets reach the job only after the probe record holds them, so the row and the record
    // carry the same texts.
    job.setOriginal(TargetSizeRole, probe.targetSize);
    job.setOriginal(TargetVideoCodecRole, probe.targetVideoCodec);
    job.setOriginal(TargetAudioCodecRole, probe.targetAudioCodec);
    job.setOriginal(TargetFrameRateRole, probe.targetFrameRate);
    job.setOriginal(TargetVideoBitrateRole, probe.targetVideoBitrate);
    job.setOriginal(EstimatedSizeRole, probe.estimatedSizeMB);
    job.setText(SizeColumn, sizeestimate::columnText(probe.estimatedSizeMB));
    job.setOriginal(DurationSecondsRole, probe.durationSeconds);
    job.setOriginal(SourceAudioBitrateRole, probe.audioBitrate);
    job.setOriginal(TargetAudioBitrateRole, probe.targetAudioBitrate);
    job.setOriginal(DisplayRatioRole, probe.displayRatio);
    job.setOriginal(DurationExactRole, probe.durationExact);
}

} // namespace addingfiles
