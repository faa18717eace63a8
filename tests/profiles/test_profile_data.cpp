/*
 * Loads every profile file the catalogue names, from the program's profile folder, and checks what
 * the loader made of it: that each default picks the item the XML names, that codec names come
 * from known sets, that items follow fixed forms, and that rules tied to the container label or
 * codec hold. Rows come straight from the catalogue's entry range, one per key, so a new entry is
 * tested without edits here. checkDefaults re-reads the file with QDomDocument, apart from the
 * loader, to find the values each list should select.
 */
#include "profiles/catalogue.h"
#include "profiles/profile_loader.h"

#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using profiles::LoadedProfile;
using profiles::SettingList;

namespace {

// The codec names the settings code can turn into encoder arguments, less the
// ones the encoder cannot write.
const QSet<QString> videoCodecs{"H.264/MPEG-4 AVC", "MPEG-4", "Microsoft MPEG-4", "Microsoft MPEG-4 v2",
                                "MPEG-1", "MPEG-2", "wmv1", "wmv2", "H.263", "H.263P", "Motion JPEG",
                                "Xvid", "FLV"};
// Names are compared case-sensitively, so spellings differing only in case, such as mp3 and MP3,
// are separate entries.
const QSet<QString> audioCodecs{"mp3", "MP3", "MPEG-4 AAC", "libfaac", "mpeg4aac", "AAC", "mp2", "ac3",
                                "pcm_s16le", "pcm_s16be", "pcm_alaw", "pcm_mulaw", "pcm_s8", "pcm_u8",
                                "adpcm_ms", "adpcm_ima_wav", "Windows Media Audio V7",
                                "Windows Media Audio V8", "flac", "AMR", "amr", "libamr_nb"};

// Every item matches `form`; `lastForm`, when given, is what the last item must be instead.
void checkForm(const char *what, const SettingList &list, const QString &form, const QString &lastForm = {})
{
    // anchoredPattern makes the form match a whole item, so an item with extra characters after
    // the number fails.
    const QRegularExpression item(QRegularExpression::anchoredPattern(form));
    for (int i = 0; i < list.items.size(); ++i) {
        const bool last = i == list.items.size() - 1;
        const QString &text = list.items.at(i);
        // With a lastForm, the last item must equal it exactly and is not tested against the
        // pattern; for bit rates 500K,800K,Auto, Auto passes as the last item but would fail
        // anywhere else.
        const bool ok = last && !lastForm.isEmpty() ? text == lastForm : item.match(text).hasMatch();
        if (!ok)
            QFAIL(qPrintable(QStringLiteral("%1 item \"%2\" in %3").arg(what, text, list.items.join(','))));
    }
}

// Each list must have items and a current index inside them; the failure message names the list
// kind.
void checkCurrent(const char *what, const SettingList &list)
{
    QVERIFY2(!list.items.isEmpty(), what);
    QVERIFY2(list.current >= 0 && list.current < list.items.size(), what);
}

// The item a default value is written to name: the loader matches it as a substring,
// so a later item containing it would be picked instead.
QString namedItem(const QString &tag, const QString &value)
{
    // A frame rate of 29.97 names the item 29.97fps, while Auto names itself.
    if (tag == "frame_rate")
        return value == "Auto" ? value : value + "fps";
    // Channel counts 1 and 2 name Mono and Stereo; other values, such as 5.1, name themselves.
    if (tag == "channels")
        return value == "1" ? "Mono" : value == "2" ? "Stereo" : value;
    return value;
}

void checkDefaults(const QString &path, const LoadedProfile &p)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    QVERIFY(document.setContent(&file));
    // Pairs the codec element with the entry index the loader chose and the lists filled from that
    // entry, each with the XML tag of its value.
    struct Side
    {
        const char *codecTag;
        int entry;
        QList<QPair<QString, const SettingList *>> lists;
    };
    const Side sides[] = {
        {"vcodec", p.videoEntryIndex, {{"size", &p.vsize}, {"bitrate", &p.vbitrate}, {"frame_rate", &p.vframeRate}}},
        {"acodec", p.audioEntryIndex, {{"sample_rate", &p.asampleRate}, {"bitrate", &p.abitrate}, {"channels", &p.achannels}}},
    };
    for (const Side &side : sides) {
        const QDomElement codec = document.documentElement().firstChildElement(side.codecTag);
        QDomElement entry = codec.firstChildElement();
        // nextSiblingElement skips comments and processing instructions, so this counts element
        // children the same way the loader's entry index does.
        for (int i = 0; i < side.entry; ++i)
            entry = entry.nextSiblingElement();
        for (const auto &list : side.lists) {
            // Lists the loader left empty, the video lists of audio-only profiles, have no default
            // to check.
            if (list.second->items.isEmpty())
                continue;
            const QString value = entry.firstChildElement(list.first).text();
            QVERIFY2(list.second->items.at(list.second->current) == namedItem(list.first, value),
                     qPrintable(QStringLiteral("%1 default %2 picks %3")
                                    .arg(list.first, value, list.second->items.at(list.second->current))));
        }
    }
}

} // namespace

class ProfileDataTest final : public QObject
{
    Q_OBJECT

private slots:
    void everyProfile_data();
    void everyProfile();
};

void ProfileDataTest::everyProfile_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("label");
    for (const catalogue::Format *f = catalogue::formatsBegin(); f != catalogue::formatsEnd(); ++f)
        QTest::addRow("%d %s", f->key, f->profileFile)
            << f->key << QString::fromUtf8(f->profileFile) << QString::fromUtf8(f->label);
}

void ProfileDataTest::everyProfile()
{
    QFETCH(int, key);
    QFETCH(QString, file);
    QFETCH(QString, label);

    // ZV_PROGRAM_DIR is a string literal macro joined to the folder name at compile time.
    const QString path = QStringLiteral(ZV_PROGRAM_DIR "/profile/") + file;
    const LoadedProfile p = profiles::readProfileFile(path);
    QVERIFY2(p.loaded, qPrintable(p.error));
    checkDefaults(path, p);

    // Audio: every format has it.
    for (const SettingList *list : {&p.acodec, &p.asampleRate, &p.abitrate, &p.achannels})
        checkCurrent("audio list", *list);
    for (const QString &name : p.acodec.items)
        QVERIFY2(audioCodecs.contains(name), qPrintable(name));
    checkForm("sample rate", p.asampleRate, QStringLiteral("\\d+"));
    checkForm("audio bit rate", p.abitrate, QStringLiteral("\\d+(\\.\\d+)?K"));
    const QStringList channelOrder{"Mono", "Stereo", "5.1"};
    // Channel items must be an unbroken run of Mono, Stereo, 5.1 starting at the first item, so
    // Stereo,5.1 passes but Stereo,Mono fails.
    QVERIFY(channelOrder.mid(channelOrder.indexOf(p.achannels.items.first())).mid(0, p.achannels.items.size())
            == p.achannels.items);

    // Video: none for the audio-only category, complete lists for every other.
    if (key / 100 == catalogue::audioOnlyCategory) {
        // Audio-only profiles leave one empty codec item and no video values.
        QCOMPARE(p.vcodec.items, QStringList{QString()});
        for (const SettingList *list : {&p.vsize, &p.vbitrate, &p.vframeRate})
            QVERIFY(list->items.isEmpty());
    } else {
        for (const SettingList *list : {&p.vcodec, &p.vsize, &p.vbitrate, &p.vframeRate})
            checkCurrent("video list", *list);
        for (const QString &name : p.vcodec.items)
            QVERIFY2(videoCodecs.contains(name), qPrintable(name));
        checkForm("frame size", p.vsize, QStringLiteral("\\d+x\\d+|Auto"));
        checkForm("video bit rate", p.vbitrate, QStringLiteral("\\d+K"), QStringLiteral("Auto"));
        // Auto is required last only when it appears; a list without it must be all numeric fps
        // items.
        checkForm("frame rate", p.vframeRate, QStringLiteral("\\d+(\\.\\d+)?fps"),
                  p.vframeRate.items.contains("Auto") ? QStringLiteral("Auto") : QString());
        // The video bit rate default never falls on the last item.
        QVERIFY(p.vbitrate.current < p.vbitrate.items.size() - 1);
    }

    // What the encoder and the containers take.
    if (p.vcodec.items.contains("H.263"))
        checkForm("H.263 frame size", p.vsize, QStringLiteral("128x96|176x144|352x288|704x576|1408x1152"));
    if (p.vcodec.items.contains("MPEG-1"))
        QVERIFY(!p.vframeRate.items.contains("Auto"));
    if (label == "MPG")
        QVERIFY(!p.acodec.items.contains("AAC") && !p.acodec.items.contains("MPEG-4 AAC"));
    if (label == "3GP" || label == "3G2")
        QCOMPARE(p.acodec.items.at(p.acodec.current), QStringLiteral("AAC"));
    // Key 103 allows exactly one codec, one sample rate and one channel setting.
    if (key == 103) {
        QCOMPARE(p.acodec.items, QStringList{"AMR"});
        QCOMPARE(p.asampleRate.items, QStringList{"8000"});
        QCOMPARE(p.achannels.items, QStringList{"Mono"});
    }
}

QTEST_MAIN(ProfileDataTest)
#include "test_profile_data.moc"
