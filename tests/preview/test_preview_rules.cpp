// The preview area's pure rules: paint rectangle, position poll, seek target and
// snapshot names.
#include "player/previewrules.h"

#include <QtTest>

#include <cstdint>
#include <limits>
#include <set>

namespace {
// INT64_MIN stands for an unknown start or duration. The rows expect it to act as no start offset
// and as no duration, never as a number in the arithmetic.
constexpr int64_t unset = std::numeric_limits<int64_t>::min(); // an unknown time
}

class PreviewRulesTest final : public QObject
{
    Q_OBJECT

private slots:
    void paintTarget_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QRectF>("target");
        // The box is 297x237 at (542, 139). A wider image fills the width: 640x480 gives a height
        // of 297×480/640 = 222.75. The rows show the top offset taken from the height cut to whole
        // pixels, (237 − 222)/2 = 7.5, so the top is 146.5. For 1280x720 the offset is (237 −
        // 167)/2 = 35, giving a top of 174.
        QTest::newRow("640x480 fits the width, bars above and below")
            << QSize(640, 480) << QRectF(542, 146.5, 297, 222.75);
        QTest::newRow("1280x720 fits the width") << QSize(1280, 720) << QRectF(542, 174, 297, 167.0625);
        // 720/576 = 1.25 is below the box's 297/237 ≈ 1.253, so the image is not wider than the
        // box and fills all of it.
        QTest::newRow("720x576 is just not wider: stretched") << QSize(720, 576) << QRectF(542, 139, 297, 237);
        QTest::newRow("square is stretched") << QSize(300, 300) << QRectF(542, 139, 297, 237);
        QTest::newRow("portrait is stretched") << QSize(480, 640) << QRectF(542, 139, 297, 237);
    }
    void paintTarget()
    {
        QFETCH(QSize, image);
        QFETCH(QRectF, target);
        QCOMPARE(previewrules::paintTarget(image), target);
    }

    void positionPoll_data()
    {
        QTest::addColumn<double>("playback");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<int>("slider");
        QTest::addColumn<QString>("label");
        QTest::newRow("half way") << 5.0 << qint64(0) << qint64(10000000) << 50 << "00:00:05 / 00:00:10";
        // The start is in microseconds, so 1400000 is 1.4 s. Only its whole second is taken off:
        // 6.2 − 1 = 5.2 s, shown as 00:00:05 with slider 52 of 100.
        QTest::newRow("start 1.4 s takes one whole second")
            << 6.2 << qint64(1400000) << qint64(10000000) << 52 << "00:00:05 / 00:00:10";
        QTest::newRow("start 0.9 s takes nothing") << 6.2 << qint64(900000) << qint64(10000000) << 62
                                                   << "00:00:06 / 00:00:10";
        QTest::newRow("unset start takes nothing") << 6.2 << qint64(unset) << qint64(10000000) << 62
                                                   << "00:00:06 / 00:00:10";
        // The duration is cut to whole seconds, 10.5 s to 10, so 10.0 s already reaches the
        // slider's top value of 100.
        QTest::newRow("10.5 s file reaches 100 at 10 s") << 10.0 << qint64(0) << qint64(10500000) << 100
                                                         << "00:00:10 / 00:00:10";
        // A position past the end is held at the duration for both the slider and the label.
        QTest::newRow("past the end is capped") << 14.0 << qint64(0) << qint64(10000000) << 100
                                                << "00:00:10 / 00:00:10";
        // 0.8 s cuts to 0 whole seconds. With nothing to divide by, the slider, the position and
        // the duration all show zero.
        QTest::newRow("shorter than a second: slider stays at 0")
            << 0.6 << qint64(0) << qint64(800000) << 0 << "00:00:00 / 00:00:00";
        QTest::newRow("unknown duration: slider stays at 0")
            << 3.0 << qint64(0) << qint64(unset) << 0 << "00:00:00 / 00:00:00";
        // 3725.9 s of 7200 s is 51.7 percent, shown as 51, so the slider value truncates. The
        // label also truncates, to 01:02:05.
        QTest::newRow("hours") << 3725.9 << qint64(0) << qint64(7200000000) << 51 << "01:02:05 / 02:00:00";
    }
    void positionPoll()
    {
        QFETCH(double, playback);
        QFETCH(qint64, start);
        QFETCH(qint64, duration);
        QFETCH(int, slider);
        QFETCH(QString, label);
        // The same chain the poll uses: the start offset first, then whole seconds of duration,
        // then slider value and label from those two.
        const double shown = previewrules::shownPosition(playback, start);
        const int seconds = previewrules::wholeSeconds(duration);
        QCOMPARE(previewrules::sliderValue(shown, seconds), slider);
        QCOMPARE(previewrules::timeLabel(shown, seconds), label);
    }

    void seekTarget_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<qint64>("target");
        QTest::newRow("50 of 120 s") << 50 << qint64(120000000) << qint64(60000000);
        // 33 percent of 1000001 µs is 330000.33, kept as 330000: the fraction is dropped, not
        // rounded.
        QTest::newRow("truncated to whole microseconds") << 33 << qint64(1000001) << qint64(330000);
        QTest::newRow("100 is the end") << 100 << qint64(4000000) << qint64(4000000);
        QTest::newRow("0 is the start") << 0 << qint64(4000000) << qint64(0);
        // -1 is the answer that posts no seek, for a zero or an unknown duration alike.
        QTest::newRow("zero duration posts nothing") << 50 << qint64(0) << qint64(-1);
        QTest::newRow("unknown duration posts nothing") << 50 << qint64(unset) << qint64(-1);
    }
    void seekTarget()
    {
        QFETCH(int, value);
        QFETCH(qint64, duration);
        QFETCH(qint64, target);
        QCOMPARE(previewrules::seekTarget(value, duration), target);
    }

    void snapshotFolderPrefix_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("prefix");
        // A "\" is part of a folder's name: the pictures go inside that folder.
        QTest::newRow("backslash inside a name") << "/home/me/a\\b" << "/home/me/a\\b/";
        // Only '/' counts as a separator, so a trailing backslash stays part of the name and a
        // slash is still added after it.
        QTest::newRow("name ending in a backslash") << "/home/me/snap\\" << "/home/me/snap\\/";
        QTest::newRow("slash folder") << "/home/me/snap" << "/home/me/snap/";
        QTest::newRow("trailing slash unchanged") << "/home/me/snap/" << "/home/me/snap/";
        QTest::newRow("folder at the root") << "/snap" << "/snap/";
        QTest::newRow("relative folder") << "snap" << "snap/";
        QTest::newRow("empty: the working folder") << "" << "";
    }
    void snapshotFolderPrefix()
    {
        QFETCH(QString, folder);
        QFETCH(QString, prefix);
        QCOMPARE(previewrules::snapshotFolderPrefix(folder), prefix);
    }

    void nextSnapshotPath_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("path");
        QTest::newRow("empty folder") << QStringList() << ".bmp" << "/s/pic0.bmp";
        QTest::newRow("next number") << QStringList{"/s/pic0.bmp", "/s/pic1.bmp"} << ".bmp" << "/s/pic2.bmp";
        // The lowest number not taken is chosen, not one past the highest: with only pic1 present
        // the answer is pic0.
        QTest::newRow("gap is filled") << QStringList{"/s/pic1.bmp"} << ".bmp" << "/s/pic0.bmp";
        QTest::newRow("counted per extension") << QStringList{"/s/pic0.bmp"} << ".png" << "/s/pic0.png";
        // Numbers are not padded, so pic9 is followed by pic10.
        QTest::newRow("ten and up") << QStringList{"/s/pic0.jpg", "/s/pic1.jpg", "/s/pic2.jpg", "/s/pic3.jpg",
                                                   "/s/pic4.jpg", "/s/pic5.jpg", "/s/pic6.jpg", "/s/pic7.jpg",
                                                   "/s/pic8.jpg", "/s/pic9.jpg"}
                                    << ".jpg" << "/s/pic10.jpg";
    }
    void nextSnapshotPath()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, ext);
        QFETCH(QString, path);
        // The existence check is passed in, so the rule runs against this set instead of a real
        // folder. "/s/" already ends in a slash, as a prefix from snapshotFolderPrefix does.
        const std::set<QString> files(existing.begin(), existing.end());
        QCOMPARE(previewrules::nextSnapshotPath("/s/", ext, [&](const QString &name) { return files.count(name) > 0; }),
                 path);
    }
};

QTEST_GUILESS_MAIN(PreviewRulesTest)
#include "test_preview_rules.moc"
