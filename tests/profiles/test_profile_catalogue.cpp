/*
 * Checks the format catalogue against a table written out separately below: key lookup, the split
 * of each key into a category and a detail index, the category names and list sizes, name-to-index
 * lookup and the choice of device picture. Each slot ending in _data fills rows that QtTest then
 * feeds, one at a time, to the slot of the same name without that ending. The table is the
 * reference for every format row, so a new catalogue entry needs a row there and new counts in
 * shape().
 */
#include "profiles/catalogue.h"

#include <QSet>
#include <QtTest>

namespace {

// One catalogue entry as the program should hold it; the strings are UTF-8 and are turned into
// QString before being compared.
struct ExpectedFormat
{
    // Category times 100 plus the detail index, so 1205 is detail 5 of category 12 and 100 is
    // detail 0 of category 1; format() relies on this split.
    int key;
    // Text shown in the format list; the test expects it at the entry's detail index within its
    // category's list.
    const char *itemText;
    // Name of the XML profile read from the program's profile folder; two keys may name the same
    // file.
    const char *profileFile;
    // Upper-case container tag; lower-cased, it becomes the output suffix, and the profile data
    // test applies per-label rules to it.
    const char *label;
};

// Every format of the catalogue, written out independently of the program's table.
const ExpectedFormat expectedFormats[] = {
        {0, "AVI - Audio-Video Interleaved(*.avi)", "avi.format.xml", "AVI"},
        {1, "ASF - Advanced Streaming Format(*.asf)", "asf.format.xml", "ASF"},
        {2, "MP4 - MPEG-4 Video(*.mp4)", "mp4.format.xml", "MP4"},
        {3, "MOV - QuickTime Video(*.mov)", "mov.format.xml", "MOV"},
        {4, "DivX - Video(*.avi)", "divx.format.xml", "AVI"},
        {5, "Xvid - Video(*.avi)", "xvid.format.xml", "AVI"},
        {6, "MPEG1 - Video(*.mpg)", "mpeg1.format.xml", "MPG"},
        {7, "MPEG2 - Video(*.mpg)", "mpeg2.format.xml", "MPG"},
        {8, "FLV - Flash Video Format(*.flv)", "flv.format.xml", "FLV"},
        {9, "MKV - Matroska Video Format(*.mkv)", "mkv.format.xml", "MKV"},
        {100, "AAC - Advanced Audio Coding(*.aac)", "aac.format.xml", "AAC"},
        {101, "AC3 - Dolby Digital AC-3(*.ac3)", "ac3.format.xml", "AC3"},
        {102, "AIFF - Audio Interchange File Format(*.aiff)", "aiff.format.xml", "AIFF"},
        {103, "AMR - Adaptive Multi-Rate Format(*.amr)", "amr.format.xml", "AMR"},
        {104, "AU - Sun AU Format(*.au)", "au.format.xml", "AU"},
        {105, "FLAC - Free Lossless Audio Codec(*.flac)", "flac.format.xml", "FLAC"},
        {106, "M4A - MPEG-4 Audio(*.m4a)", "m4a.format.xml", "M4A"},
        {107, "MP2 - MPEG Layer-2 Audio(*.mp2)", "mp2.format.xml", "MP2"},
        {108, "MP3 - MPEG Layer-3 Audio(*.mp3)", "mp3.format.xml", "MP3"},
        {109, "WAV - WaveForm Audio(*.wav)", "wav.format.xml", "WAV"},
        {110, "WMA - Windows Media Audio(*.wma)", "wma.format.xml", "WMA"},
        {200, "iPad - H.264 Video(*.mp4)", "ipad_h264.format.xml", "MP4"},
        {201, "iPad - H.264 HD Video(*.mp4)", "ipad_h264_hd.format.xml", "MP4"},
        {202, "iPad - MPEG4 Video(*.mp4)", "ipad_mpeg4.format.xml", "MP4"},
        {203, "iPad2 - H.264 HD Video(*.mp4)", "iPad2_ h264_hd.format.xml", "MP4"},
        {300, "iPhone - H.264 Video(*.mp4)", "iphone_h264.format.xml", "MP4"},
        {301, "iPhone - H.264 Video for TV(*.mp4)", "iphone_h264_tv.format.xml", "MP4"},
        {302, "iPhone4 - H.264 Video(*.mp4)", "iphone4_h264.format.xml", "MP4"},
        {303, "iPhone4 - MPEG4 Video(*.mp4)", "iphone4_mpeg4.format.xml", "MP4"},
        {304, "iPhone - MPEG4 Video(*.mp4)", "iphone_mpeg4.format.xml", "MP4"},
        {305, "iPhone - MPEG4 Video for TV(*.mp4)", "iphone_mpeg4_tv.format.xml", "MP4"},
        {400, "iPod - H.264 Video(*.mp4)", "ipod_h264.format.xml", "MP4"},
        {401, "iPod - H.264 Video for TV(*.mp4)", "ipod_h264_tv.format.xml", "MP4"},
        {402, "iPod - MPEG4 Video(*.mp4)", "ipod_mpeg4.format.xml", "MP4"},
        {403, "iPod - MPEG4 Video for TV(*.mp4)", "ipod_mpeg4_tv.format.xml", "MP4"},
        {404, "iPod - Nano5 H.264 Video(*.mp4)", "ipodnano5_h264.format.xml", "MP4"},
        {405, "iPod - Nano5 MPEG4 Video(*.mp4)", "ipodnano5_mpeg4.format.xml", "MP4"},
        {406, "iPod - Nano5 MPEG4 Video(*.m4v)", "ipodnano5_m4v.format.xml", "M4V"},
        {407, "iPod - Touch H.264 Video(*.mp4)", "ipodtouch_h264.format.xml", "MP4"},
        {408, "iPod - Touch H.264 Video for TV(*.mp4)", "ipodtouch_h264_tv.format.xml", "MP4"},
        {409, "iPod - Touch MPEG4 Video(*.mp4)", "ipodtouch_mpeg4.format.xml", "MP4"},
        {410, "iPod - Touch MPEG4 Video for TV(*.mp4)", "ipodtouch_mpeg4_tv.format.xml", "MP4"},
        {411, "iPod - Touch MPEG4 Video(*.m4v)", "ipodtouch_m4v.format.xml", "M4V"},
        {500, "Apple TV - MPEG4 Video(*.mp4)", "AppleTV_mpeg4.format.xml", "MP4"},
        {501, "Apple TV - H.264 HD Video(*.mp4)", "AppleTV_h264_hd.format.xml", "MP4"},
        {502, "Apple TV - H.264 Video(*.mp4)", "AppleTV_h264_normal.format.xml", "MP4"},
        {600, "MOV - MOV HD Video(*.mov)", "mov_hd.format.xml", "MOV"},
        {601, "ASF - ASF HD Video(*.asf)", "asf_hd.format.xml", "ASF"},
        {602, "AVI - AVI HD Video(*.avi)", "avi_hd.format.xml", "AVI"},
        {603, "DivX - DivX HD Video(*.avi)", "divx_hd.format.xml", "AVI"},
        {604, "H.264 - H.264 HD Video(*.mp4)", "h264_hd_mpeg4.format.xml", "MP4"},
        {605, "MPEG2 - MPEG2 HD Video(*.mpg)", "mpeg2_hd.format.xml", "MPG"},
        {606, "MPEG2 - MPEG2-TS HD Video(*.ts)", "mpeg2_ts.format.xml", "TS"},
        {607, "MPEG4 - MPEG4 HD Video(*.mp4)", "mpeg4_hd.format.xml", "MP4"},
        {608, "WMV - WMV HD Video(*.wmv)", "wmv_hd.format.xml", "WMV"},
        {609, "Xvid - Xvid HD Video(*.avi)", "xvid_hd.format.xml", "AVI"},
        {610, "MKV - Matroska HD Video Format(*.mkv)", "mkv_hd.format.xml", "MKV"},
        {700, "Xbox - DivX Video(*.avi)", "Xbox_divx.format.xml", "AVI"},
        {701, "Xbox - DivX HD Video(*.avi)", "Xbox_divx_hd.format.xml", "AVI"},
        {702, "Xbox - H.264 Video(*.mov)", "Xbox_h264_normal.format.xml", "MOV"},
        {703, "Xbox - H.264 HD Video(*.mov)", "Xbox_h264_hd.format.xml", "MOV"},
        {704, "Xbox - MPEG2 Video(*.mpg)", "Xbox_mpeg2_normal.format.xml", "MPG"},
        {705, "Xbox - MPEG2 PS-HD Video(*.mpg)", "Xbox_mpeg2_hd.format.xml", "MPG"},
        {706, "Xbox - MPEG2 TS-HD Video(*.mpg)", "Xbox_mpeg2_ts_hd.format.xml", "TS"},
        {707, "Xbox - MPEG4 Video(*.mov)", "Xbox_mpeg4_normal.format.xml", "MOV"},
        {708, "Xbox - MPEG4 HD Video(*.mov)", "Xbox_mpeg4_hd.format.xml", "MOV"},
        {709, "Xbox - WMV Video(*.wmv)", "Xbox_wmv_normal.format.xml", "WMV"},
        {710, "Xbox - WMV HD Video(*.wmv)", "Xbox_wmv_hd.format.xml", "WMV"},
        {711, "Xbox - Xvid Video(*.avi)", "Xbox_xvid_normal.format.xml", "AVI"},
        {712, "Xbox - Xvid HD Video(*.avi)", "Xbox_xvid_hd.format.xml", "AVI"},
        {800, "PSP - H.264 Video for firmware 2.00 and above(*.mp4)", "psp_h264_mini.format.xml", "MP4"},
        {801, "PSP - H.264 Video(*.mp4)", "psp_h264_normal.format.xml", "MP4"},
        {802, "PSP - H.264 Video for TV(*.mp4)", "psp_h264_tv.format.xml", "MP4"},
        {803, "PSP - MPEG4 Video(*.mp4)", "psp_mpeg4.format.xml", "MP4"},
        {900, "PS3 - DivX HD Video(*.avi)", "ps3_divx_hd.format.xml", "AVI"},
        {901, "PS3 - Divx Video(*.avi)", "ps3_divx_normal.format.xml", "AVI"},
        {902, "PS3 - H.264 HD Video(*.mp4)", "ps3_h264_hd.format.xml", "MP4"},
        {903, "PS3 - H.264 Video(*.mp4)", "ps3_h264_normal.format.xml", "MP4"},
        {904, "PS3 - MPEG2 PS-HD Video(*.mpg)", "ps3_mpeg2_hd.format.xml", "MPG"},
        {905, "PS3 - MPEG2 Video(*.mpg)", "ps3_mpeg2_normal.format.xml", "MPG"},
        {906, "PS3 - MPEG2 TS-HD Video(*.mpg)", "ps3_mpeg2_ts_hd.format.xml", "TS"},
        {907, "PS3 - WMV HD Video(*.wmv)", "ps3_wmv_hd.format.xml", "WMV"},
        {908, "PS3 - WMV Video(*.wmv)", "ps3_wmv_normal.format.xml", "WMV"},
        {909, "PS3 - Xvid HD Video(*.avi)", "ps3_xvid_hd.format.xml", "AVI"},
        {910, "PS3 - Xvid Video(*.avi)", "ps3_xvid_normal.format.xml", "AVI"},
        {1000, "Wii - Wii AVI Video(*.avi)", "wii_avi.format.xml", "AVI"},
        {1001, "Wii - Wii MOV Video(*.mov)", "wii_mov.format.xml", "MOV"},
        {1100, "BlackBerry 3GP Stereo Video(*.3gp)", "BlackBerry 3GP Video - Stereo 3gp.xml", "3GP"},
        {1101, "BlackBerry 3GP Mono Video(*.3gp)", "BlackBerry 3GP Video - Mono 3gp.xml", "3GP"},
        {1102, "BlackBerry  AVI Video(*.avi)", "BlackBerry AVI Video avi.xml", "AVI"},
        {1103, "BlackBerry Bold 9000 mp4(*.mp4)", "BlackBerry Bold 9000 mp4.xml", "MP4"},
        {1104, "BlackBerry Bold 9000 wmv(*.wmv)", "BlackBerry Bold 9000 wmv.xml", "WMV"},
        {1105, "BlackBerry Storm 9500 mp4(*.mp4)", "BlackBerry Storm 9500 mp4.xml", "MP4"},
        {1106, "BlackBerry Storm 9500 wmv(*.wmv)", "BlackBerry Storm 9500 wmv.xml", "WMV"},
        {1107, "BlackBerry Storm 9530 mp4(*.mp4)", "BlackBerry Storm 9530 mp4.xml", "MP4"},
        {1108, "BlackBerry Storm 9530 wmv(*.wmv)", "BlackBerry Storm 9530 wmv.xml", "WMV"},
        {1109, "BlackBerry Storm series mp4(*.mp4)", "BlackBerry Storm series mp4.xml", "MP4"},
        {1110, "BlackBerry Storm series wmv(*.wmv)", "BlackBerry Storm series wmv.xml", "WMV"},
        {1111, "Gphone Windows Media Video(*.wmv)", "Gphone WMV - Windows Media Video.xml", "WMV"},
        {1112, "Gphone H.263 3GP Mono Video(*.3gp)", "Gphone H.263 3GP Video - Mono.xml", "3GP"},
        {1113, "Gphone H.263 3GP Stereo Video(*.3gp)", "Gphone H.263 3GP Video - Stereo.xml", "3GP"},
        {1114, "Gphone H.264-MPEG4 AVC Video(*.mp4)", "Gphone H.264-MPEG4 AVC Video.xml", "MP4"},
        {1115, "Gphone MPEG4 Video(*.mp4)", "Gphone MPEG4 Video.xml", "MP4"},
        {1116, "LG MPEG4 Video(*.mp4)", "LG MPEG-4 Video mp4.xml", "MP4"},
        {1117, "LG 3GP Mono Video(*.3gp)", "LG 3GP Video - Mono 3gp.xml", "3GP"},
        {1118, "LG 3GP Stereo Video(*.3gp)", "LG 3GP Video - Stereo 3gp.xml", "3GP"},
        {1119, "Mobile Phone 3GPP Stereo Video(*.3g2)", "Mobile Phone 3GPP Video - Stereo 3g2.xml", "3G2"},
        {1120, "Mobile Phone 3GPP Mono Video(*.3g2)", "Mobile Phone 3GPP Video - Mono 3g2.xml", "3G2"},
        {1121, "Mobile Phone 3GP Stereo Video(*.3gp)", "Mobile Phone 3GP Video - Stereo 3gp.xml", "3GP"},
        {1122, "Mobile Phone 3GP Mono Video(*.3gp)", "Mobile Phone 3GP Video - Mono 3gp.xml", "3GP"},
        {1123, "Motorola MPEG-4 Video(*.mp4)", "Motorola MPEG-4 Video mp4.xml", "MP4"},
        {1124, "Motorola 3GP Mono Video(*.3gp)", "Motorola 3GP Video - Mono 3gp.xml", "3GP"},
        {1125, "Motorola 3GP Stereo Video(*.3gp)", "Motorola 3GP Video - Stereo 3gp.xml", "3GP"},
        {1126, "Palm Pre Video WMV(*.wmv)", "Palm Pre Video WMV.xml", "WMV"},
        {1127, "Palm Pre 3GP Mono Video(*.3gp)", "Palm Pre 3GP Video - Mono 3gp.xml", "3GP"},
        {1128, "Palm Pre 3GP Stereo Video(*.3gp)", "Palm Pre 3GP Video - Stereo 3gp.xml", "3GP"},
        {1129, "Palm Pre Video MPEG-4(*.mp4)", "Palm Pre Video MPEG-4.xml", "MP4"},
        {1130, "Samsung MPEG-4 Video(*.mp4)", "Samsung MPEG-4 Video mp4.xml", "MP4"},
        {1131, "Samsung 3GP Mono Video(*.3gp)", "Samsung 3GP Video - Mono 3gp.xml", "3GP"},
        {1132, "Samsung 3GP Stereo Video(*.mp4)", "Samsung 3GP Video - Stereo 3gp.xml", "3GP"},
        {1133, "Sony XPERIA X1i-X1c MPEG-4 Video(*.mp4)", "Sony XPERIA X1a MPEG-4 Video.xml", "MP4"},
        {1134, "Sony Ericsson 3GP Mono Video(*.3gp)", "Sony Ericsson 3GP Video - Mono 3gp.xml", "3GP"},
        {1135, "Sony Ericsson 3GP Stereo Video(*.3gp)", "Sony Ericsson 3GP Video - Stereo 3gp.xml", "3GP"},
        {1136, "Sony Ericsson MPEG-4 Video(*.mp4)", "Sony Ericsson MPEG-4 Video mp4.xml", "MP4"},
        {1137, "Sony XPERIA X1a MPEG-4 Video(*.mp4)", "Sony XPERIA X1a MPEG-4 Video.xml", "MP4"},
        {1200, "Android - MPEG Video(*.mp4)", "Android - MPEG Video.xml", "MP4"},
        {1201, "Android(320x240) - H.264 Video(*.mp4)", "Android(320x240) - H.264 Video.xml", "MP4"},
        {1202, "Android(480x320) - H.264 Video(*.mp4)", "Android(480x320) - H.264 Video.xml", "MP4"},
        {1203, "Android(800x480) - H.264 Video(*.mp4)", "Android(800x480) - H.264 Video.xml", "MP4"},
        {1204, "Android(854x480) - H.264 Video(*.mp4)", "Android(854x480) - H.264 Video.xml", "MP4"},
        {1205, "HTC G2 Magic - MPEG Video(*.mp4)", "HTC G2 Magic - MPEG Video.xml", "MP4"},
        {1206, "HTC Hero - MPEG Video(*.mp4)", "HTC Hero - MPEG Video.xml", "MP4"},
        {1207, "HTC Tattoo - MPEG Video(*.mp4)", "HTC Tattoo - MPEG Video.xml", "MP4"},
        {1208, "Motorola CLIQ - MPEG Video(*.mp4)", "Motorola CLIQ - MPEG Video.xml", "MP4"},
        {1209, "Motorola Droid - MPEG Video(*.mp4)", "Motorola Droid - MPEG Video.xml", "MP4"},
        {1210, "Nexus One - MPEG Video(*.mp4)", "Nexus One - MPEG Video.xml", "MP4"},
        {1211, "SamSung i7500 - MPEG Video(*.mp4)", "SamSung i7500 - MPEG Video.xml", "MP4"},
        {1300, "Motorola Xoom - H.264 Video(*.mp4)", "Motorola Xoom - H.264 Video.xml", "MP4"},
        {1301, "Motorola Xoom - MPEG Video(*.mp4)", "Motorola Xoom - MPEG Video.xml", "MP4"},
        {1302, "Samsung P1000 - H.264 Video(*.mp4)", "Samsung P1000 - H.264 Video.xml", "MP4"},
        {1303, "Samsung P1000 - MPEG Video(*.mp4)", "Samsung P1000 - MPEG Video.xml", "MP4"},
        {1400, "Windows Phone 7 - H.264 Video(*.mp4)", "Windows Phone 7 - H.264 Video.xml", "MP4"},
        {1401, "Windows Phone 7 - MPEG Video(*.mp4)", "Windows Phone 7 - MPEG Video.xml", "MP4"},
        {1402, "Windows Phone 7 - WMV Video(*.mp4)", "Windows Phone 7 - WMV Video.xml", "MP4"},
};

} // namespace

// Private slots are the test functions; QtTest runs them in the order declared here.
class CatalogueTest final : public QObject
{
    Q_OBJECT

private slots:
    void format_data();
    void format();
    void unknownKey_data();
    void unknownKey();
    void shape();
    void categoryIndex_data();
    void categoryIndex();
    void devicePicture_data();
    void devicePicture();
};

// One row per table entry, 144 in all.
void CatalogueTest::format_data()
{
    // The columns here must be fetched in format() with the same names and types, or QFETCH fails
    // at run time.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("itemText");
    QTest::addColumn<QString>("profileFile");
    QTest::addColumn<QString>("label");
    // Rows are named after the key, so a failing row reports which catalogue entry broke.
    for (const ExpectedFormat &f : expectedFormats)
        QTest::addRow("key %d", f.key) << f.key << QString::fromUtf8(f.itemText)
                                       << QString::fromUtf8(f.profileFile) << QString::fromUtf8(f.label);
}

// Each key resolves to its file and label, and its item text stands at the
// detail index of its category's format list.
void CatalogueTest::format()
{
    QFETCH(int, key);
    QFETCH(QString, itemText);
    QFETCH(QString, profileFile);
    QFETCH(QString, label);

    const catalogue::Format *format = catalogue::findFormat(key);
    // Stopping here on a null result keeps the comparisons below from dereferencing a missing
    // entry.
    QVERIFY(format);
    // Every character, blanks and letter case included, must match the table.
    QCOMPARE(QString::fromUtf8(format->itemText), itemText);
    QCOMPARE(QString::fromUtf8(format->profileFile), profileFile);
    QCOMPARE(QString::fromUtf8(format->label), label);
    // Worked through for key 1133: category 11, detail 33; formatKey must give 1133 back, and the
    // 34th text of category 11's list must be this entry's text.
    const int category = key / 100;
    const int detail = key % 100;
    QCOMPARE(catalogue::formatKey(category, detail), key);
    // value() returns an empty string for a detail past the list's end, so a short list fails the
    // comparison instead of crashing.
    QCOMPARE(catalogue::formatItemTexts(category).value(detail), itemText);
}

// Only the key column; the expected result is always a null pointer.
void CatalogueTest::unknownKey_data()
{
    QTest::addColumn<int>("key");
    // Details past each category's end (10, 99, 111, 204, 210, 412, 1002, 1138, 1403), a category
    // past the last (1500), a negative key and a very large one; none may resolve.
    for (int key : {-1, 10, 99, 111, 204, 210, 412, 1002, 1138, 1403, 1500, 100000})
        QTest::addRow("key %d", key) << key;
}

void CatalogueTest::unknownKey()
{
    QFETCH(int, key);
    QCOMPARE(catalogue::findFormat(key), nullptr);
}

// Checks the catalogue's overall shape rather than single entries.
void CatalogueTest::shape()
{
    // The order of this list fixes the category numbers: the first name is category 0 and the last
    // is 14, and key / 100 must agree with it.
    const QStringList names{"General Video", "General Audio", "iPad",   "iPhone", "iPod",
                            "Apple TV",      "HD-Video",      "XBox360", "PSP",   "PS3",
                            "Wii",           "Mobile Phone",  "Android", "Android Pad", "Windows Phone"};
    // QStringList comparison checks order as well as content.
    QCOMPARE(catalogue::categoryNames(), names);

    // Format counts per category in the same order; they add up to 144, the number of rows in
    // expectedFormats, which the range check further down also demands.
    const QList<int> counts{10, 11, 4, 6, 12, 3, 11, 13, 4, 11, 2, 38, 12, 4, 3};
    QList<int> listed;
    // Comparing against 15 counts also holds categoryCount at 15, the length of the name list.
    for (int category = 0; category < catalogue::categoryCount; ++category)
        listed << catalogue::formatItemTexts(category).size();
    QCOMPARE(listed, counts);
    // Categories outside 0..14, on either side, give an empty list rather than an error.
    QVERIFY(catalogue::formatItemTexts(-1).isEmpty());
    QVERIFY(catalogue::formatItemTexts(15).isEmpty());

    // formatsBegin and formatsEnd bound one contiguous array, so their difference is the entry
    // count; it must equal the table's 144 rows, so no entry is missing or extra.
    QCOMPARE(int(catalogue::formatsEnd() - catalogue::formatsBegin()), int(std::size(expectedFormats)));
    // The set drops repeated names, so it counts distinct profile files rather than entries.
    QSet<QString> files;
    // Walks the same pointer range that the profile data test uses to pick its rows.
    for (const catalogue::Format *f = catalogue::formatsBegin(); f != catalogue::formatsEnd(); ++f)
        files.insert(QString::fromUtf8(f->profileFile));
    QCOMPARE(files.size(), 143); // keys 1133 and 1137 share a profile
}

void CatalogueTest::categoryIndex_data()
{
    // categoryIndex matches the whole name exactly: case and trailing blanks count, and anything
    // unmatched, the empty name included, gives -1.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::newRow("first") << "General Video" << 0;
    QTest::newRow("audio") << "General Audio" << 1;
    QTest::newRow("last") << "Windows Phone" << 14;
    QTest::newRow("lower case") << "general video" << -1;
    QTest::newRow("trailing blank") << "General Video " << -1;
    QTest::newRow("empty") << "" << -1;
}

void CatalogueTest::categoryIndex()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    QCOMPARE(catalogue::categoryIndex(name), index);
}

void CatalogueTest::devicePicture_data()
{
    // Categories without a picture of their own, such as 0 and 6, and numbers outside 0..14 fall
    // back to the default picture; paths are compared as exact strings, letter case included.
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("detail");
    QTest::addColumn<QString>("picture");
    // Detail 0 in categories 0 and 1 shows that the first two categories each have a fixed picture
    // of their own.
    QTest::newRow("general video") << 0 << 0 << "images/default.png";
    QTest::newRow("general audio") << 1 << 0 << "images/audio.png";
    QTest::newRow("iPad") << 2 << 3 << "images/Apple_Ipad.PNG";
    QTest::newRow("HD-Video") << 6 << 0 << "images/default.png";
    // Categories 11 and 14 show that a picture path may contain blanks.
    QTest::newRow("mobile phone") << 11 << 0 << "images/Mobile Phone.png";
    QTest::newRow("windows phone") << 14 << 2 << "images/windows phone.png";
    QTest::newRow("negative") << -1 << 0 << "images/default.png";
    QTest::newRow("past the end") << 15 << 0 << "images/default.png";
    // Category 4 picks by detail: up to 3, and -1 when no format is chosen, give one picture, 4 to
    // 6 a second and 7 to 11 a third; the rows sit on each boundary.
    QTest::newRow("iPod, no format") << 4 << -1 << "images/Apple_IPod_classic.png";
    QTest::newRow("iPod 3") << 4 << 3 << "images/Apple_IPod_classic.png";
    QTest::newRow("iPod 4") << 4 << 4 << "images/Apple_IPod_Nano.png";
    QTest::newRow("iPod 6") << 4 << 6 << "images/Apple_IPod_Nano.png";
    QTest::newRow("iPod 7") << 4 << 7 << "images/Apple_IPod_touch.png";
    QTest::newRow("iPod 11") << 4 << 11 << "images/Apple_IPod_touch.png";
}

// Detail -1 is passed as is, so devicePicture must accept a negative detail.
void CatalogueTest::devicePicture()
{
    QFETCH(int, category);
    QFETCH(int, detail);
    QFETCH(QString, picture);
    QCOMPARE(catalogue::devicePicture(category, detail), picture);
}

// QTEST_MAIN provides main() and runs every private slot; the moc include after it is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(CatalogueTest)
#include "test_profile_catalogue.moc"
