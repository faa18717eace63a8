/*
 * Checks how a snapshot of the profile lists becomes a row's encoder argument list. codectables
 * maps a video or audio list text to encoder words, buildEncoderArguments combines the snapshot
 * with the input path, the source picture size, the output path and the row's previous arguments,
 * and storeBuiltArguments puts the result on a tree item. mp4Settings gives one loaded profile and
 * changed edits copies of it, so each row states only what differs. BuiltArguments also carries
 * each list's current index and the item lists stored with the row.
 */
#include "rows/jobrow.h"
#include "settings/codectables.h"
#include "settings/encoderarguments.h"

#include <QTreeWidgetItem>

#include <QtTest>

namespace {

// An MP4 profile as the settings lists show it after loading.
SettingsSnapshot mp4Settings()
{
    // Each ComboState is a list's current text, current index and items; the device list has no
    // items, and every other index points at its list's text.
    SettingsSnapshot s;
    s.profileDevice = {"General Video", 0, {}};
    s.profileDetails = {"MP4", 3, {"AVI", "WMV", "MPG", "MP4"}};
    s.vcodec = {"H.264/MPEG-4 AVC", 0, {"H.264/MPEG-4 AVC", "MPEG-4", "Xvid"}};
    s.vsize = {"320x240", 1, {"Auto", "320x240", "640x480"}};
    s.vbitrate = {"768K", 1, {"Auto", "768K"}};
    s.vframeRate = {"25fps", 1, {"Auto", "25fps", "29.97fps"}};
    s.vaspect = {"default", 0, {"default", "4:3", "16:9"}};
    s.acodec = {"AAC", 0, {"AAC", "mp3"}};
    s.asampleRate = {"44100", 0, {"44100", "48000"}};
    s.abitrate = {"128K", 1, {"64K", "128K"}};
    s.achannels = {"Stereo", 1, {"Mono", "Stereo", "5.1"}};
    return s;
}

// Applies "list=text" changes; "list=#none" leaves the list without a current item.
SettingsSnapshot changed(const QStringList &changes)
{
    // Keys are short names, with vframe for the frame-rate list and arate for the sample-rate
    // list; any other key trips the assertion. A text missing from a list's items, an empty one
    // included, still gets index 0, because indexOf gives -1 and qMax raises it.
    SettingsSnapshot s = mp4Settings();
    const QHash<QString, ComboState *> lists{
        {"vcodec", &s.vcodec},   {"vsize", &s.vsize},     {"vbitrate", &s.vbitrate},
        {"vframe", &s.vframeRate}, {"vaspect", &s.vaspect}, {"acodec", &s.acodec},
        {"arate", &s.asampleRate}, {"abitrate", &s.abitrate}, {"achannels", &s.achannels}};
    for (const QString &change : changes) {
        const int eq = change.indexOf('=');
        ComboState *list = lists.value(change.left(eq));
        Q_ASSERT(list);
        const QString text = change.mid(eq + 1);
        // A default ComboState has no items, and indexesAndItems shows its index coming out as -1.
        if (text == "#none") {
            *list = ComboState{};
        } else {
            list->text = text;
            list->index = qMax(0, list->items.indexOf(text));
        }
    }
    return s;
}

// The H.264 codec words with -vcodec in front, as they appear in a full argument list; videoCodecs
// compares against this list without its first item.
const QStringList h264{"-vcodec", "libx264", "-fpre", "x264/libx264-veryfast.ffpreset", "-threads", "0"};

} // namespace

class TestEncoderArguments final : public QObject
{
    Q_OBJECT

private slots:
    void videoCodecs_data();
    void videoCodecs();
    void audioCodecs_data();
    void audioCodecs();
    void arguments_data();
    void arguments();
    void indexesAndItems();
    void xvidTurnsAspect();
    void storedInRow();
};

// Lookups match the exact text: lowercase xvid and the empty text give no arguments, and wmv3 maps
// to the wmv2 encoder. H.264 and Xvid bring thread options with them.
void TestEncoderArguments::videoCodecs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("args");
    QTest::newRow("h264") << "H.264/MPEG-4 AVC" << QStringList(h264.mid(1));
    QTest::newRow("mpeg4") << "MPEG-4" << QStringList{"mpeg4"};
    QTest::newRow("ms v2") << "Microsoft MPEG-4 v2" << QStringList{"msmpeg4v2"};
    QTest::newRow("mpeg2") << "MPEG-2" << QStringList{"mpeg2video"};
    QTest::newRow("wmv3 is wmv2") << "wmv3" << QStringList{"wmv2"};
    QTest::newRow("h263p") << "H.263P" << QStringList{"h263p"};
    QTest::newRow("mjpeg") << "Motion JPEG" << QStringList{"mjpeg"};
    QTest::newRow("xvid") << "Xvid" << QStringList{"libxvid", "-threads", "8"};
    QTest::newRow("flv") << "FLV" << QStringList{"flv"};
    QTest::newRow("case differs") << "xvid" << QStringList{};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestEncoderArguments::videoCodecs()
{
    QFETCH(QString, text);
    QFETCH(QStringList, args);
    QCOMPARE(codectables::videoCodecArguments(text), args);
    // Among these rows, only the text Xvid forces 4:3.
    QCOMPARE(codectables::videoCodecForcesFourThree(text), text == "Xvid");
}

// Several display texts share one encoder name, an encoder name itself is not accepted as a text,
// and an unknown text gives an empty name.
void TestEncoderArguments::audioCodecs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    for (const char *aac : {"AAC", "MPEG-4 AAC", "mpeg4aac", "libfaac"})
        QTest::newRow(aac) << aac << "libfaac";
    for (const char *mp3 : {"mp3", "MP3"})
        QTest::newRow(mp3) << mp3 << "libmp3lame";
    for (const char *amr : {"AMR", "amr", "libamr_nb"})
        QTest::newRow(amr) << amr << "libopencore_amrnb";
    QTest::newRow("wma v7") << "Windows Media Audio V7" << "wmav1";
    QTest::newRow("wma v8") << "Windows Media Audio V8" << "wmav2";
    QTest::newRow("pcm") << "pcm_s16le" << "pcm_s16le";
    QTest::newRow("flac") << "flac" << "flac";
    QTest::newRow("encoder name is no entry") << "libmp3lame" << "";
    QTest::newRow("empty") << "" << "";
}

void TestEncoderArguments::audioCodecs()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    const QString got = codectables::audioCodecName(text);
    QCOMPARE(got, name);
    // An unknown text must give an empty QString, not a null one.
    QVERIFY(!got.isNull());
}

// Expected lists run -i, the input and -y, then the -s, -b, -r and -aspect pairs, the video codec
// words, the audio pairs and the output path last. An Auto size takes the source size, and an
// empty source gives an empty -s value; an Auto frame rate drops -r; an Auto bit rate stays as the
// text.
void TestEncoderArguments::arguments_data()
{
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QString>("sourceSize");
    QTest::addColumn<QStringList>("previous");
    QTest::addColumn<QStringList>("args");

    const QStringList head{"-i", "/m/a.avi", "-y"};
    const QStringList audio{"-acodec", "libfaac", "-ar", "44100", "-ab", "128K", "-ac", "2"};
    const QString out = "/out/a.mp4";

    QTest::newRow("profile as loaded")
        << QStringList{} << "640x480" << QStringList{}
        << head + QStringList{"-s", "320x240", "-b", "768K", "-r", "25"} + h264 + audio + QStringList{out};
    QTest::newRow("auto size and rate")
        << QStringList{"vsize=Auto", "vframe=Auto"} << "640x480" << QStringList{}
        << head + QStringList{"-s", "640x480", "-b", "768K"} + h264 + audio + QStringList{out};
    QTest::newRow("auto size without video")
        << QStringList{"vsize=Auto"} << "" << QStringList{}
        << head + QStringList{"-s", "", "-b", "768K", "-r", "25"} + h264 + audio + QStringList{out};
    // -r drops the last three characters, so 29.97fps gives 29.97; -aspect appears only when the
    // aspect is not default.
    QTest::newRow("auto bit rate kept as text, 29.97fps, 16:9")
        << QStringList{"vbitrate=Auto", "vframe=29.97fps", "vaspect=16:9"} << "640x480" << QStringList{}
        << head + QStringList{"-s", "320x240", "-b", "Auto", "-r", "29.97", "-aspect", "16:9"} + h264 + audio
               + QStringList{out};
    // When every video list text is empty, -vn is all that is left of the video part.
    QTest::newRow("audio format: empty video lists")
        << QStringList{"vcodec=", "vsize=", "vbitrate=", "vframe=", "vaspect="} << "640x480" << QStringList{}
        << head + QStringList{"-vn"} + audio + QStringList{out};
    // Removing three characters from fps leaves an empty -r value.
    QTest::newRow("three-character rate gives empty value")
        << QStringList{"vframe=fps", "vcodec=MPEG-4"} << "" << QStringList{}
        << head + QStringList{"-s", "320x240", "-b", "768K", "-r", "", "-vcodec", "mpeg4"} + audio + QStringList{out};
    // An unknown video codec leaves -vcodec with no value after it, while an unknown audio codec
    // gives -acodec followed by an empty value.
    QTest::newRow("unknown codecs")
        << QStringList{"vcodec=x265", "acodec=opus"} << "" << QStringList{}
        << head + QStringList{"-s", "320x240", "-b", "768K", "-r", "25", "-vcodec", "-acodec", "", "-ar", "44100",
                              "-ab", "128K", "-ac", "2", out};
    // A list with no current item drops its pair entirely, and Mono gives -ac 1.
    QTest::newRow("mono, no sample rate item")
        << QStringList{"achannels=Mono", "arate=#none"} << "" << QStringList{}
        << head + QStringList{"-s", "320x240", "-b", "768K", "-r", "25"} + h264
               + QStringList{"-acodec", "libfaac", "-ab", "128K", "-ac", "1", out};
    // An empty sample-rate text that still has index 0 keeps -ar with an empty value; 5.1 gives
    // -ac 6.
    QTest::newRow("5.1, empty sample rate text")
        << QStringList{"achannels=5.1", "arate="} << "" << QStringList{}
        << head + QStringList{"-s", "320x240", "-b", "768K", "-r", "25"} + h264
               + QStringList{"-acodec", "libfaac", "-ar", "", "-ab", "128K", "-ac", "6", out};
    // A bare 2 is not one of the channel texts and adds no -ac pair; with no bit-rate item, -ab is
    // gone too.
    QTest::newRow("bare channel count, no bit rate item")
        << QStringList{"achannels=2", "abitrate=#none"} << "" << QStringList{}
        << head + QStringList{"-s", "320x240", "-b", "768K", "-r", "25"} + h264
               + QStringList{"-acodec", "libfaac", "-ar", "44100", out};

    const QStringList edited{"-ss", "12", "-t", "30", "-i", "/m/a.avi", "-cropleft", "8", "-croptop", "2",
                             "-cropright", "6", "-cropbottom", "4", "-y", "-aspect", "4:3", "-b", "9K",
                             "-vcodec", "mpeg4", "-acodec", "libmp3lame", "/elsewhere/a.avi"};
    // Of the previous arguments, only -ss and -t before -i and the four crop pairs after the input
    // path survive; the old -aspect, -b, codec words and output are rebuilt from the lists.
    QTest::newRow("rebuild keeps trim and crop only")
        << QStringList{"vcodec=MPEG-4", "vframe=Auto"} << "640x480" << edited
        << QStringList{"-ss", "12", "-t", "30", "-i", "/m/a.avi", "-cropleft", "8", "-croptop", "2",
                       "-cropright", "6", "-cropbottom", "4", "-y", "-s", "320x240", "-b", "768K",
                       "-vcodec", "mpeg4"} + audio + QStringList{out};
    // Crop pairs are written in a fixed order, so bottom-before-left becomes left-before-bottom;
    // an empty video codec text gives -vn while the size, bit-rate and rate pairs stay.
    QTest::newRow("crop pairs in fixed order")
        << QStringList{"vcodec="} << "" << QStringList{"-i", "/m/a.avi", "-cropbottom", "1", "-cropleft", "3", "-y", "x"}
        << QStringList{"-i", "/m/a.avi", "-cropleft", "3", "-cropbottom", "1", "-y", "-s", "320x240", "-b",
                       "768K", "-r", "25", "-vn"} + audio + QStringList{out};
}

// The braced argument is the input path, source size, output path and previous arguments, in that
// order.
void TestEncoderArguments::arguments()
{
    QFETCH(QStringList, changes);
    QFETCH(QString, sourceSize);
    QFETCH(QStringList, previous);
    QFETCH(QStringList, args);
    const BuiltArguments built =
        buildEncoderArguments(changed(changes), {"/m/a.avi", sourceSize, "/out/a.mp4", previous});
    QCOMPARE(built.args, args);
}

// comboIndexes holds one index per list in snapshot order, device first and channels last:
// 29.97fps is index 2 of the frame rates, and the sample-rate list with no current item gives -1.
// aspectIndexAfter is -1 when the codec does not force 4:3, and the sample-rate items come back
// empty.
void TestEncoderArguments::indexesAndItems()
{
    const BuiltArguments built =
        buildEncoderArguments(changed({"arate=#none", "vframe=29.97fps"}), {"/m/a.avi", "", "/o/a.mp4", {}});
    QCOMPARE(built.comboIndexes,
             (QStringList{"0", "3", "0", "1", "1", "2", "0", "0", "-1", "1", "1"}));
    QCOMPARE(built.aspectIndexAfter, -1);
    QCOMPARE(built.profileDetailsItems, (QStringList{"AVI", "WMV", "MPG", "MP4"}));
    QCOMPARE(built.vframeRateItems, (QStringList{"Auto", "25fps", "29.97fps"}));
    QCOMPARE(built.achannelsItems, (QStringList{"Mono", "Stereo", "5.1"}));
    QCOMPARE(built.asampleRateItems, QStringList{});
}

void TestEncoderArguments::xvidTurnsAspect()
{
    // The row being built records "4:3"; its list keeps the aspect decided before.
    BuiltArguments built = buildEncoderArguments(changed({"vcodec=Xvid"}), {"/m/a.avi", "", "/o/a.avi", {}});
    // Index 6 is the aspect list; with Xvid it holds 1, the place of 4:3 in that list, yet no
    // -aspect pair is added, and the codec words are libxvid -threads 8.
    QCOMPARE(built.comboIndexes.at(6), QStringLiteral("1"));
    QCOMPARE(built.aspectIndexAfter, 1);
    QVERIFY(!built.args.contains("-aspect"));
    const int at = built.args.indexOf("-vcodec");
    QCOMPARE(built.args.mid(at, 4), (QStringList{"-vcodec", "libxvid", "-threads", "8"}));

    SettingsSnapshot noAspect = changed({"vcodec=Xvid"});
    noAspect.vaspect = ComboState{};
    built = buildEncoderArguments(noAspect, {"/m/a.avi", "", "/o/a.avi", {}});
    // With an aspect list that has no items, the recorded index falls to -1.
    QCOMPARE(built.comboIndexes.at(6), QStringLiteral("-1"));
}

// The built lists go to data roles on the name column: arguments at 32, indexes at 33, video codec
// items at 34, channel items at 42 and profile detail items at 43; no edit list is stored.
void TestEncoderArguments::storedInRow()
{
    const BuiltArguments built = buildEncoderArguments(mp4Settings(), {"/m/a.avi", "", "/o/a.mp4", {}});
    QTreeWidgetItem row;
    storeBuiltArguments(row, built);
    QCOMPARE(row.data(NameColumn, 32).toStringList(), built.args);
    QCOMPARE(row.data(NameColumn, 33).toStringList(), built.comboIndexes);
    QCOMPARE(row.data(NameColumn, 34).toStringList(), mp4Settings().vcodec.items);
    QCOMPARE(row.data(NameColumn, 42).toStringList(), mp4Settings().achannels.items);
    QCOMPARE(row.data(NameColumn, 43).toStringList(), mp4Settings().profileDetails.items);
    QVERIFY(!row.data(NameColumn, EditListRole).isValid());
}

QTEST_MAIN(TestEncoderArguments)
#include "test_encoder_arguments.moc"
