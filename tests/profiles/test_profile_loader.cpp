/*
 * Tests reading profile XML into setting lists and putting them on combo boxes: parseProfile turns
 * bytes into a LoadedProfile, readProfileFile adds file access and a warning on failure,
 * applyProfile fills eight combo boxes and the two entry indices, and loadProfileInto finds a
 * profile by name under the relative profile folder. Every test runs inside a temporary folder
 * made current in initTestCase, so the relative paths written and read here land there, and
 * several tests check that loading leaves the current folder unchanged.
 */
#include "profiles/profile_combos.h"
#include "profiles/profile_loader.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using profiles::LoadedProfile;
using profiles::SettingList;

namespace {

// An empty argument leaves that codec element out entirely, which the loader treats like an
// element with no entries.
QByteArray profileWith(const QString &vcodec, const QString &acodec)
{
    return QStringLiteral("<?xml version=\"1.0\"?><profile>%1%2</profile>").arg(vcodec, acodec).toUtf8();
}

// A whole profile: two video and two audio entries, the second of each the default.
const char *const completeProfile = R"(<?xml version="1.0" encoding="UTF-8"?>
<profile>
  <vcodec default="H.264/MPEG-4 AVC">
    <preset name="MPEG-4">
      <size items="320x240,Auto">320x240</size>
    </preset>
    <codec name="H.264/MPEG-4 AVC">
      <size items="480x320,640x480,Auto">640x480</size>
      <bitrate items="768K,1200K,Auto">1200K</bitrate>
      <frame_rate items="25fps,29.97fps,Auto">29.97</frame_rate>
    </codec>
  </vcodec>
  <acodec default="AAC">
    <preset name="mp3"><sample_rate items="44100">44100</sample_rate></preset>
    <codec name="AAC">
      <sample_rate items="22050,44100,48000">44100</sample_rate>
      <bitrate items="96K,128K,160K">128K</bitrate>
      <channels items="Mono,Stereo">2</channels>
    </codec>
  </acodec>
</profile>
)";

// A failed open records a test failure and returns before writing.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The order matches the fields of ProfileCombos and the lists compared in appliesToComboBoxes, so
// index i pairs a combo box with its list.
QList<QComboBox *> comboList(const profiles::ProfileCombos &c)
{
    return {c.vcodec, c.vsize, c.vbitrate, c.vframeRate, c.acodec, c.asampleRate, c.abitrate, c.achannels};
}

} // namespace

class ProfileLoaderTest final : public QObject
{
    Q_OBJECT

    QTemporaryDir work; // the working folder, where profiles are written and read

private slots:
    // Every later relative path depends on this change of folder succeeding.
    void initTestCase() { QVERIFY(work.isValid() && QDir::setCurrent(work.path())); }
    void codecList_data();
    void codecList();
    void valueList_data();
    void valueList();
    void completeProfile();
    void unreadableProfile_data();
    void unreadableProfile();
    void appliesToComboBoxes();
    void loadsByRelativePath();
};

// Codec entries: the preset's item first, later entries by name, the last entry
// named like the default current; the current entry fills the value lists.
void ProfileLoaderTest::codecList_data()
{
    QTest::addColumn<QString>("vcodec");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("current");
    QTest::addColumn<QStringList>("sizes"); // from the entry that fills the value lists

    // Each entry's size list holds a distinct item, so the sizes column shows which entry filled
    // the value lists.
    const QString entries = QStringLiteral(
        "<preset name=\"P\"><size items=\"p\"/></preset>"
        "<codec name=\"A\"><size items=\"a\"/></codec>"
        "<codec name=\"X\"><size items=\"x1\"/></codec>"
        "<codec name=\"X\"><size items=\"x2\"/></codec>");
    auto vcodec = [](const QString &attributes, const QString &children) {
        return QStringLiteral("<vcodec%1>%2</vcodec>").arg(attributes, children);
    };

    QTest::newRow("default names an entry")
        << vcodec(" default=\"A\"", entries) << QStringList{"P", "A", "X", "X"} << 1 << QStringList{"a"};
    // Both X entries match, at positions 2 and 3, and the later one is chosen, giving size x2.
    QTest::newRow("later of two matches wins")
        << vcodec(" default=\"X\"", entries) << QStringList{"P", "A", "X", "X"} << 3 << QStringList{"x2"};
    // Naming the preset finds no match, and the fallback to position 0 happens to land on it.
    QTest::newRow("preset is never compared")
        << vcodec(" default=\"P\"", entries) << QStringList{"P", "A", "X", "X"} << 0 << QStringList{"p"};
    QTest::newRow("default names no entry")
        << vcodec(" default=\"Q\"", entries) << QStringList{"P", "A", "X", "X"} << 0 << QStringList{"p"};
    QTest::newRow("names compare case-sensitively")
        << vcodec(" default=\"a\"", entries) << QStringList{"P", "A", "X", "X"} << 0 << QStringList{"p"};
    // The comment and the processing instruction are skipped, so X is at position 2, not 4.
    QTest::newRow("comment between entries takes no position")
        << vcodec(" default=\"X\"", "<preset name=\"P\"/><!-- old codec --><codec name=\"A\"/>"
                                    "<?skip this?><codec name=\"X\"><size items=\"x\"/></codec>")
        << QStringList{"P", "A", "X"} << 2 << QStringList{"x"};
    QTest::newRow("single preset child")
        << vcodec(" default=\"Z\"", "<preset name=\"P\"><size items=\"p\"/></preset>")
        << QStringList{"P"} << 0 << QStringList{"p"};
    // A first child not named preset still takes position 0, shown as an empty item, and gives no
    // values; since only later positions are matched, default A finds nothing.
    QTest::newRow("single child not named preset")
        << vcodec(" default=\"A\"", "<codec name=\"A\"><size items=\"a\"/></codec>")
        << QStringList{""} << 0 << QStringList{};
    // Here codec A at position 0 shows as empty, and B at position 1 is matched and fills the
    // sizes.
    QTest::newRow("no preset child")
        << vcodec(" default=\"B\"", "<codec name=\"A\"/><codec name=\"B\"><size items=\"b\"/></codec>")
        << QStringList{"", "B"} << 1 << QStringList{"b"};
    // With no entries at all, the codec list still holds one empty item with current 0, and no
    // value list is filled.
    QTest::newRow("empty codec element") << vcodec("", "") << QStringList{""} << 0 << QStringList{};
    QTest::newRow("no vcodec element") << QString() << QStringList{""} << 0 << QStringList{};
}

void ProfileLoaderTest::codecList()
{
    QFETCH(QString, vcodec);
    QFETCH(QStringList, items);
    QFETCH(int, current);
    QFETCH(QStringList, sizes);

    const LoadedProfile profile = profiles::parseProfile(profileWith(vcodec, QString()));
    QVERIFY(profile.loaded);
    QCOMPARE(profile.vcodec.items, items);
    QCOMPARE(profile.vcodec.current, current);
    QCOMPARE(profile.videoEntryIndex, current);
    QCOMPARE(profile.vsize.items, sizes);
    // Each size list here has at most one item, so current is 0, or -1 when there are none.
    QCOMPARE(profile.vsize.current, sizes.isEmpty() ? -1 : 0);
}

// The item lists and the default item of each value list.
void ProfileLoaderTest::valueList_data()
{
    QTest::addColumn<QString>("list"); // which of the six lists
    QTest::addColumn<QString>("items");
    QTest::addColumn<QString>("value"); // the default value
    QTest::addColumn<QStringList>("expectedItems");
    QTest::addColumn<int>("current");

    // 1320x240 contains 320x240, so the value 320x240 picks the later item at 2.
    const QStringList three{"320x240", "640x480", "1320x240"};
    QTest::newRow("size: last item containing the value")
        << "size" << "320x240,640x480,1320x240" << "320x240" << three << 2;
    QTest::newRow("size: no match keeps the first") << "size" << "320x240,640x480,1320x240" << "800x600" << three << 0;
    // An empty value is contained in every item, so the last item wins.
    QTest::newRow("size: empty value picks the last") << "size" << "320x240,640x480,1320x240" << "" << three << 2;
    QTest::newRow("size: one item") << "size" << "Auto" << "640x480" << QStringList{"Auto"} << 0;
    // Items are split on commas with empty parts kept and blanks not trimmed, so b is found in the
    // item with a leading blank, at 2.
    QTest::newRow("size: empty and blank parts kept")
        << "size" << "a,, b," << "b" << QStringList{"a", "", " b", ""} << 2;
    QTest::newRow("size: no items") << "size" << "" << "a" << QStringList{} << -1;

    const QStringList rates{"500K", "800K", "1500K", "Auto"};
    // 1500K contains 500K, so the value 500K picks 2; the last item is left out, so Auto falls
    // back to 0 and an empty value stops at 2.
    QTest::newRow("video bit rate: substring match") << "bitrate" << "500K,800K,1500K,Auto" << "500K" << rates << 2;
    QTest::newRow("video bit rate: last never default") << "bitrate" << "500K,800K,1500K,Auto" << "Auto" << rates << 0;
    QTest::newRow("video bit rate: empty value, next-to-last")
        << "bitrate" << "500K,800K,1500K,Auto" << "" << rates << 2;
    QTest::newRow("video bit rate: one item") << "bitrate" << "800K" << "" << QStringList{"800K"} << 0;

    const QStringList fps{"15fps", "25fps", "29.97fps", "Auto"};
    // Value 25 selects 25fps at 1, and 29.97 selects 29.97fps at 2.
    QTest::newRow("frame rate: number matches its fps item") << "frame_rate" << "15fps,25fps,29.97fps,Auto" << "25" << fps << 1;
    QTest::newRow("frame rate: decimal rate") << "frame_rate" << "15fps,25fps,29.97fps,Auto" << "29.97" << fps << 2;
    QTest::newRow("frame rate: Auto last") << "frame_rate" << "15fps,25fps,29.97fps,Auto" << "Auto" << fps << 3;
    // The value fps picks only a last item that contains it: 30fps at 2 here, nothing when Auto is
    // last.
    QTest::newRow("frame rate: fps matches only a last item")
        << "frame_rate" << "15fps,25fps,30fps" << "fps" << QStringList{"15fps", "25fps", "30fps"} << 2;
    QTest::newRow("frame rate: fps before Auto matches none") << "frame_rate" << "15fps,25fps,29.97fps,Auto" << "fps" << fps << 0;
    // With value a, abcd at 1 is the chosen item; Auto is not, having no lower-case a.
    QTest::newRow("frame rate: short items")
        << "frame_rate" << "ab,abcd,xyz,Auto" << "a" << QStringList{"ab", "abcd", "xyz", "Auto"} << 1;

    // 48000 contains 8000, so the value 8000 picks the later item at 1.
    QTest::newRow("sample rate: 8000 inside 48000")
        << "sample_rate" << "8000,48000" << "8000" << QStringList{"8000", "48000"} << 1;
    QTest::newRow("sample rate: 44100") << "sample_rate" << "22050,44100,48000" << "44100"
                                        << QStringList{"22050", "44100", "48000"} << 1;
    // Unlike the video bit rate, the audio bit rate list includes its last item in the match, so
    // 128K gives 1.
    QTest::newRow("audio bit rate: last item tested")
        << "abitrate" << "64K,128K" << "128K" << QStringList{"64K", "128K"} << 1;

    const QStringList two{"Mono", "Stereo"};
    const QStringList all{"Mono", "Stereo", "5.1"};
    // Channel values are read as counts: 1 is Mono, 2 is Stereo and 5.1 is 5.1; a count with no
    // item, a blank before the number, an unknown count or item text itself all fall back to 0.
    QTest::newRow("channels: 1") << "channels" << "Mono,Stereo,5.1" << "1" << all << 0;
    QTest::newRow("channels: 2") << "channels" << "Mono,Stereo" << "2" << two << 1;
    QTest::newRow("channels: 5.1") << "channels" << "Mono,Stereo,5.1" << "5.1" << all << 2;
    QTest::newRow("channels: 5.1 of two keeps the first") << "channels" << "Mono,Stereo" << "5.1" << two << 0;
    QTest::newRow("channels: blank before 2") << "channels" << "Mono,Stereo" << " 2" << two << 0;
    QTest::newRow("channels: 6") << "channels" << "Mono,Stereo,5.1" << "6" << all << 0;
    QTest::newRow("channels: text is not tested") << "channels" << "Mono,Stereo" << "Stereo" << two << 0;
    QTest::newRow("channels: one item") << "channels" << "Stereo" << "2" << QStringList{"Stereo"} << 0;
}

void ProfileLoaderTest::valueList()
{
    QFETCH(QString, list);
    QFETCH(QString, items);
    QFETCH(QString, value);
    QFETCH(QStringList, expectedItems);
    QFETCH(int, current);

    // abitrate is a name used only by this test to tell the audio bit rate from the video one;
    // both are written as a bitrate element.
    const bool audio = list == "sample_rate" || list == "abitrate" || list == "channels";
    const QString tag = list == "abitrate" ? QStringLiteral("bitrate") : list;
    const QString valueElement = QStringLiteral("<%1 items=\"%2\">%3</%1>").arg(tag, items, value);
    // The value element sits in a preset, the first entry, which is current when no default
    // attribute names another.
    const QString entry = QStringLiteral("<preset name=\"P\">%1</preset>").arg(valueElement);
    const LoadedProfile profile = audio ? profiles::parseProfile(profileWith(QString(), "<acodec>" + entry + "</acodec>"))
                                        : profiles::parseProfile(profileWith("<vcodec>" + entry + "</vcodec>", QString()));
    QVERIFY(profile.loaded);

    const SettingList &result = list == "size"        ? profile.vsize
                              : list == "bitrate"     ? profile.vbitrate
                              : list == "frame_rate"  ? profile.vframeRate
                              : list == "sample_rate" ? profile.asampleRate
                              : list == "abitrate"    ? profile.abitrate
                                                      : profile.achannels;
    QCOMPARE(result.items, expectedItems);
    QCOMPARE(result.current, current);
}

void ProfileLoaderTest::completeProfile()
{
    // The default attributes pick the second entry on each side, 29.97 selects 29.97fps and
    // channel value 2 selects Stereo, all at index 1.
    const LoadedProfile p = profiles::parseProfile(::completeProfile);
    QVERIFY(p.loaded);
    QCOMPARE(p.vcodec.items, (QStringList{"MPEG-4", "H.264/MPEG-4 AVC"}));
    QCOMPARE(p.videoEntryIndex, 1);
    QCOMPARE(p.vsize.items, (QStringList{"480x320", "640x480", "Auto"}));
    QCOMPARE(p.vsize.current, 1);
    QCOMPARE(p.vbitrate.current, 1);
    QCOMPARE(p.vframeRate.current, 1);
    QCOMPARE(p.acodec.items, (QStringList{"mp3", "AAC"}));
    QCOMPARE(p.audioEntryIndex, 1);
    QCOMPARE(p.asampleRate.items, (QStringList{"22050", "44100", "48000"}));
    QCOMPARE(p.asampleRate.current, 1);
    QCOMPARE(p.abitrate.current, 1);
    QCOMPARE(p.achannels.current, 1);
}

// A file that cannot be read or parsed: nothing loaded, a warning naming it.
void ProfileLoaderTest::unreadableProfile_data()
{
    QTest::addColumn<QByteArray>("content"); // null: the file does not exist
    QTest::addColumn<QString>("reason");

    // Each reason must appear after the file name in the warning; a missing file reports the open
    // error text, and the others report the line of the parse failure.
    QTest::newRow("missing") << QByteArray() << "No such file";
    QTest::newRow("empty") << QByteArray("") << "line";
    QTest::newRow("not well-formed") << QByteArray("<profile><vcodec></profile>") << "line 1";
    QTest::newRow("not XML") << QByteArray("AVI,MP4") << "line 1";
}

void ProfileLoaderTest::unreadableProfile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);

    const QString path = QDir::current().filePath(QStringLiteral("broken profile.xml"));
    // Rows share one file name, so any file left by an earlier row is removed first; the blank in
    // the name is part of what the warning must show.
    QFile::remove(path);
    if (!content.isNull())
        writeFile(path, content);
    const QString before = QDir::currentPath();

    // ignoreMessage swallows the expected warning and fails the test if no matching warning is
    // printed.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("broken profile\\.xml.*%1").arg(reason)));
    const LoadedProfile profile = profiles::readProfileFile(path);
    QVERIFY(!profile.loaded);
    QVERIFY(profile.vcodec.items.isEmpty() && profile.acodec.items.isEmpty());
    QCOMPARE(QDir::currentPath(), before);

    // Rewriting the same path with a whole profile must load, so a failed read leaves nothing
    // behind that blocks a later one.
    writeFile(path, ::completeProfile);
    QVERIFY(profiles::readProfileFile(path).loaded);
}

void ProfileLoaderTest::appliesToComboBoxes()
{
    QComboBox vcodec, vsize, vbitrate, vframeRate, acodec, asampleRate, abitrate, achannels;
    // Two boxes are editable, so their current text comes from the edit line; the check on vsize
    // below shows it follows the selected item.
    vsize.setEditable(true);
    vbitrate.setEditable(true);
    const profiles::ProfileCombos combos{&vcodec, &vsize, &vbitrate, &vframeRate,
                                         &acodec, &asampleRate, &abitrate, &achannels};
    QList<QSignalSpy *> spies;
    for (QComboBox *combo : comboList(combos)) {
        // Old items show that applying replaces the contents instead of adding to them.
        combo->addItems({"old", "older"});
        // activated is emitted only for user choices, so filling the boxes from code must leave
        // every spy at zero.
        spies << new QSignalSpy(combo, QOverload<int>::of(&QComboBox::activated));
    }

    // Start values other than 1 prove the loaded entry indices are written back.
    int videoEntry = 7;
    int audioEntry = 7;
    const LoadedProfile loaded = profiles::parseProfile(::completeProfile);
    profiles::applyProfile(loaded, combos, videoEntry, audioEntry);
    QCOMPARE(videoEntry, 1);
    QCOMPARE(audioEntry, 1);
    const QList<SettingList> lists{loaded.vcodec, loaded.vsize, loaded.vbitrate, loaded.vframeRate,
                                   loaded.acodec, loaded.asampleRate, loaded.abitrate, loaded.achannels};
    for (int i = 0; i < lists.size(); ++i) {
        QComboBox *combo = comboList(combos).at(i);
        QStringList shown;
        for (int k = 0; k < combo->count(); ++k)
            shown << combo->itemText(k);
        QCOMPARE(shown, lists.at(i).items);
        QCOMPARE(combo->currentIndex(), lists.at(i).current);
    }
    QCOMPARE(vsize.currentText(), QStringLiteral("640x480"));

    // A failed load empties every list and keeps the entry indices.
    videoEntry = audioEntry = 5;
    // A default LoadedProfile is not loaded, so this applies a failed load.
    profiles::applyProfile(LoadedProfile(), combos, videoEntry, audioEntry);
    for (QComboBox *combo : comboList(combos)) {
        QCOMPARE(combo->count(), 0);
        QCOMPARE(combo->currentText(), QString());
    }
    QCOMPARE(videoEntry, 5);
    QCOMPARE(audioEntry, 5);

    for (QSignalSpy *spy : spies)
        QCOMPARE(spy->count(), 0);
    // The spies were made with new and are deleted here.
    qDeleteAll(spies);
}

void ProfileLoaderTest::loadsByRelativePath()
{
    QVERIFY(QDir::current().mkpath(QStringLiteral("profile")));
    writeFile(QStringLiteral("profile/Some Phone - H.264 Video.xml"), ::completeProfile);
    // profilePath returns the name under the relative profile folder, not an absolute path.
    QCOMPARE(profiles::profilePath("Some Phone - H.264 Video.xml"), QStringLiteral("profile/Some Phone - H.264 Video.xml"));

    // The eight boxes go into ProfileCombos in field order, so lists[0] is the video codec and
    // lists[7] the channels.
    QComboBox lists[8];
    const profiles::ProfileCombos combos{&lists[0], &lists[1], &lists[2], &lists[3],
                                         &lists[4], &lists[5], &lists[6], &lists[7]};
    const QString before = QDir::currentPath();
    int videoEntry = -1;
    int audioEntry = -1;
    profiles::loadProfileInto(QStringLiteral("Some Phone - H.264 Video.xml"), combos, videoEntry, audioEntry);
    QCOMPARE(QDir::currentPath(), before);
    QCOMPARE(lists[0].currentText(), QStringLiteral("H.264/MPEG-4 AVC"));
    QCOMPARE(lists[7].currentText(), QStringLiteral("Stereo"));
    QCOMPARE(videoEntry, 1);
}

QTEST_MAIN(ProfileLoaderTest)
#include "test_profile_loader.moc"
