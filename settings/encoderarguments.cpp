/*
 * Builds a row's encoder argument list from a settings snapshot. The list starts with "-i", the
 * source and "-y", followed by the video options, the audio options and the output path. Then the
 * previous list's trim and crop are carried over. It also records each setting's current index and
 * item list, which storeBuiltArguments writes onto the row's name column under one role each. Xvid
 * forces the stored aspect index to the "4:3" item.
 */
#include "settings/encoderarguments.h"

#include "rows/jobrow.h"
#include "rows/rowtargets.h"
#include "settings/codectables.h"

#include <QTreeWidgetItem>

namespace {

const char *const cropOptions[] = {"-cropleft", "-croptop", "-cropright", "-cropbottom"};

QStringList videoOptions(const SettingsSnapshot &s, const ArgumentSources &sources)
{
    QStringList args;
    // An automatic size takes the source's own frame size, and an empty size adds no "-s".
    if (rowtargets::isAuto(s.vsize.text))
        args << QStringLiteral("-s") << sources.sourceFrameSize;
    else if (!s.vsize.text.isEmpty())
        args << QStringLiteral("-s") << s.vsize.text;

    if (!s.vbitrate.text.isEmpty())
        args << QStringLiteral("-b") << s.vbitrate.text;

    if (!s.vframeRate.text.isEmpty() && !rowtargets::isAuto(s.vframeRate.text)) {
        // "25fps" -> "25": the text without its last three characters.
        const QString &rate = s.vframeRate.text;
        // Example: "25fps" becomes "25" and "29.97fps" becomes "29.97". A text shorter than three
        // characters is passed unchanged.
        args << QStringLiteral("-r") << (rate.size() >= 3 ? rate.left(rate.size() - 3) : rate);
    }

    if (!s.vaspect.text.isEmpty() && s.vaspect.text != QLatin1String("default"))
        args << QStringLiteral("-aspect") << s.vaspect.text;

    // An empty video codec disables video with "-vn" instead of naming a codec.
    if (s.vcodec.text.isEmpty())
        args << QStringLiteral("-vn");
    else
        args << QStringLiteral("-vcodec") << codectables::videoCodecArguments(s.vcodec.text);
    return args;
}

QStringList audioOptions(const SettingsSnapshot &s)
{
    // "-acodec" is always written, even when the name lookup gives "".
    QStringList args{QStringLiteral("-acodec"), codectables::audioCodecName(s.acodec.text)};
    if (s.asampleRate.hasCurrent())
        args << QStringLiteral("-ar") << s.asampleRate.text;
    if (s.abitrate.hasCurrent())
        args << QStringLiteral("-ab") << s.abitrate.text;
    const QString channels = channelCountFor(s.achannels.text);
    // Both a current item and a known channel name are needed: "Stereo" gives "-ac 2", and an
    // unknown text adds nothing.
    if (s.achannels.hasCurrent() && !channels.isEmpty())
        args << QStringLiteral("-ac") << channels;
    return args;
}

// Puts the previous list's trim at the head and its crop pairs just before "-y".
void carryTrimAndCrop(const QStringList &previous, QStringList &args)
{
    // Each pair is inserted where "-y" currently stands, pushing "-y" right, so the crop pairs
    // appear in cropOptions order just before it. A value that is missing in the previous list is
    // carried as an empty string.
    for (const char *option : cropOptions) {
        const int at = previous.indexOf(QLatin1String(option));
        if (at < 0)
            continue;
        const int y = args.indexOf(QStringLiteral("-y"));
        args.insert(y, QLatin1String(option));
        args.insert(y + 1, previous.value(at + 1));
    }
    // The first four elements are copied whole as the trim. This holds when "-ss" and "-t" lead
    // the previous list, as withAnswerArguments places them in front of "-i".
    if (previous.contains(QStringLiteral("-ss")) && previous.size() >= 4)
        args = previous.mid(0, 4) + args;
}

QString indexText(const ComboState &c)
{
    return QString::number(c.index);
}

} // namespace

QString channelCountFor(const QString &channelsText)
{
    if (channelsText == QLatin1String("Mono"))
        return QStringLiteral("1");
    if (channelsText == QLatin1String("Stereo"))
        return QStringLiteral("2");
    if (channelsText == QLatin1String("5.1"))
        return QStringLiteral("6");
    return QString();
}

BuiltArguments buildEncoderArguments(const SettingsSnapshot &settings, const ArgumentSources &sources)
{
    BuiltArguments built;
    built.args << QStringLiteral("-i") << sources.sourcePath << QStringLiteral("-y");
    built.args << videoOptions(settings, sources) << audioOptions(settings) << sources.outputPath;
    carryTrimAndCrop(sources.previousArgs, built.args);

    // Xvid turns the aspect choice to "4:3" for this row; the list keeps the
    // aspect decided before (the conversion adds "-aspect 4:3" for Xvid runs).
    ComboState aspect = settings.vaspect;
    // The index becomes the "4:3" item when the list is long enough, and -1 otherwise.
    // aspectIndexAfter is set only for such codecs.
    if (codectables::videoCodecForcesFourThree(settings.vcodec.text)) {
        aspect.index = aspect.items.size() > codectables::fourThreeAspectIndex
                           ? codectables::fourThreeAspectIndex
                           : -1;
        built.aspectIndexAfter = aspect.index;
    }

    // There are eleven indexes, in this fixed order; the aspect index is the one Xvid may have
    // changed.
    built.comboIndexes = QStringList{
        indexText(settings.profileDevice), indexText(settings.profileDetails),
        indexText(settings.vcodec),        indexText(settings.vsize),
        indexText(settings.vbitrate),      indexText(settings.vframeRate),
        indexText(aspect),                 indexText(settings.acodec),
        indexText(settings.asampleRate),   indexText(settings.abitrate),
        indexText(settings.achannels)};

    built.vcodecItems = settings.vcodec.items;
    built.vsizeItems = settings.vsize.items;
    built.vbitrateItems = settings.vbitrate.items;
    built.vframeRateItems = settings.vframeRate.items;
    // The aspect items come from the snapshot unchanged; only the stored index reflects the Xvid
    // choice.
    built.vaspectItems = settings.vaspect.items;
    built.acodecItems = settings.acodec.items;
    built.asampleRateItems = settings.asampleRate.items;
    built.abitrateItems = settings.abitrate.items;
    built.achannelsItems = settings.achannels.items;
    built.profileDetailsItems = settings.profileDetails.items;
    return built;
}

void storeBuiltArguments(QTreeWidgetItem &row, const BuiltArguments &built)
{
    // Every value is stored on NameColumn, each under its own role, so a reader needs the same
    // role to get it back.
    row.setData(NameColumn, EncoderArgsRole, built.args);
    row.setData(NameColumn, ComboIndexesRole, built.comboIndexes);
    row.setData(NameColumn, VcodecItemsRole, built.vcodecItems);
    row.setData(NameColumn, VSizeItemsRole, built.vsizeItems);
    row.setData(NameColumn, VBitrateItemsRole, built.vbitrateItems);
    row.setData(NameColumn, VframeRateItemsRole, built.vframeRateItems);
    row.setData(NameColumn, VaspectItemsRole, built.vaspectItems);
    row.setData(NameColumn, AcodecItemsRole, built.acodecItems);
    row.setData(NameColumn, ASamplerateItemsRole, built.asampleRateItems);
    row.setData(NameColumn, ABitrateItemsRole, built.abitrateItems);
    row.setData(NameColumn, AChannelsItemsRole, built.achannelsItems);
    row.setData(NameColumn, ProfileDetailsItemsRole, built.profileDetailsItems);
}
