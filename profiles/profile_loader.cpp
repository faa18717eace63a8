#include "profiles/profile_loader.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QVector>
#include <QtGlobal>

namespace profiles {
namespace {

// How a value list picks its default item from the default value.
enum class DefaultRule {
    EveryItem,       // sizes, sample rates, audio bit rates
    AllButLast,      // video bit rates: the last item ("Auto") is never the default
    FrameRate,       // items but the last are tested without their "fps" suffix
    ChannelCount,    // "1", "2", "5.1" name the first, second, third item
};

bool containsValue(const QString &item, const QString &value)
{
    return value.isEmpty() || item.contains(value);
}

// An item of the frame-rate list, as it is tested against the default value.
QString frameRateTested(const QString &item, bool isLast)
{
    if (isLast || item.size() < 3)
        return item;
    return item.left(item.size() - 3);
}

int channelDefault(const QString &value, int count)
{
    if (count < 2)
        return 0;
    if (value == QLatin1String("2"))
        return 1;
    // A list without a third item keeps its first one rather than none.
    if (value == QLatin1String("5.1") && count >= 3)
        return 2;
    return 0;
}

SettingList valueList(const QDomElement &element, DefaultRule rule)
{
    SettingList list;
    const QString itemsText = element.attribute(QStringLiteral("items"));
    if (itemsText.isEmpty())
        return list;
    list.items = itemsText.split(QLatin1Char(','));
    list.current = 0;

    const QString value = element.firstChild().nodeValue();
    const int count = list.items.size();
    if (rule == DefaultRule::ChannelCount) {
        list.current = channelDefault(value, count);
        return list;
    }
    for (int i = 0; i < count; ++i) {
        const bool isLast = i == count - 1;
        if (rule == DefaultRule::AllButLast && isLast)
            break;
        const QString tested = rule == DefaultRule::FrameRate
                                   ? frameRateTested(list.items.at(i), isLast)
                                   : list.items.at(i);
        if (containsValue(tested, value))
            list.current = i; // the last match wins
    }
    return list;
}

// Fills a codec list from `vcodec` or `acodec` and returns the entry whose value
// elements fill the value lists (null when there is none). Only element children
// count as entries: a comment inside the codec element takes no position.
QDomElement codecList(const QDomElement &codecElement, SettingList &list, int &entryIndex)
{
    QVector<QDomElement> entries;
    for (QDomElement e = codecElement.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        entries << e;

    const QString presetTag = QStringLiteral("preset");
    const QString nameAttribute = QStringLiteral("name");
    const QString defaultName = codecElement.attribute(QStringLiteral("default"));

    list.items = QStringList{codecElement.firstChildElement(presetTag).attribute(nameAttribute)};
    list.current = 0; // the preset's item, never compared with the default name
    for (int k = 1; k < entries.size(); ++k) {
        const QString name = entries.at(k).attribute(nameAttribute);
        list.items << name;
        if (name == defaultName)
            list.current = k;
    }
    entryIndex = list.current;

    if (entries.size() >= 2)
        return entries.at(list.current);
    if (entries.size() == 1)
        return codecElement.firstChildElement(presetTag);
    return QDomElement();
}

} // namespace

QString profilePath(const QString &fileName)
{
    return QStringLiteral("profile/") + fileName;
}

LoadedProfile parseProfile(const QByteArray &xml)
{
    LoadedProfile profile;
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(xml, false, &message, &line, &column)) {
        profile.error = QStringLiteral("%1 at line %2, column %3").arg(message).arg(line).arg(column);
        return profile;
    }
    profile.loaded = true;
    const QDomElement root = document.documentElement();

    const QDomElement video = codecList(root.firstChildElement(QStringLiteral("vcodec")),
                                        profile.vcodec, profile.videoEntryIndex);
    profile.vsize = valueList(video.firstChildElement(QStringLiteral("size")), DefaultRule::EveryItem);
    profile.vbitrate = valueList(video.firstChildElement(QStringLiteral("bitrate")), DefaultRule::AllButLast);
    profile.vframeRate = valueList(video.firstChildElement(QStringLiteral("frame_rate")), DefaultRule::FrameRate);

    const QDomElement audio = codecList(root.firstChildElement(QStringLiteral("acodec")),
                                        profile.acodec, profile.audioEntryIndex);
    profile.asampleRate = valueList(audio.firstChildElement(QStringLiteral("sample_rate")), DefaultRule::EveryItem);
    profile.abitrate = valueList(audio.firstChildElement(QStringLiteral("bitrate")), DefaultRule::EveryItem);
    profile.achannels = valueList(audio.firstChildElement(QStringLiteral("channels")), DefaultRule::ChannelCount);
    return profile;
}

LoadedProfile readProfileFile(const QString &path)
{
    LoadedProfile profile;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        profile.error = file.errorString();
    } else {
        profile = parseProfile(file.readAll());
    }
    if (!profile.loaded)
        qWarning("Cannot load the profile \"%s\": %s", qUtf8Printable(path), qUtf8Printable(profile.error));
    return profile;
}

} // namespace profiles
