/*
 * Unit tests for argumentedits, which edit encoder argument lists in place. Each data row gives
 * the list before and after as space-separated words, split into a QStringList whose last word is
 * the output path. insertOption adds an option pair at an index, setOption replaces or inserts one
 * option's value, replaceVideoCodec swaps the codec after -vcodec and reports whether it found
 * one, and setAudioBitrate places -ab next to -acodec. The expected lists show that no edit puts
 * words after the output path.
 */
#include "settings/argumentedits.h"

#include <QtTest>

namespace {

QStringList split(const QString &words)
{
    // Empty parts are skipped, so an empty string gives an empty list.
    return words.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

// Argument lists are written as space-separated words; the last word is the output path.
class TestArgumentEdits final : public QObject
{
    Q_OBJECT

private slots:
    void insertOption_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("at");
        QTest::addColumn<QString>("after");
        QTest::newRow("inside") << "-y -i a out" << 1 << "-y -ab 128 -i a out";
        // Index 3 is the output path, and the pair goes in before it.
        QTest::newRow("before the output") << "-y -i a out" << 3 << "-y -i a -ab 128 out";
        QTest::newRow("missing anchor") << "-y -i a out" << -1 << "-y -i a out";
        // An index past the output path, or a negative one, leaves the list unchanged.
        QTest::newRow("past the output") << "-y -i a out" << 4 << "-y -i a out";
    }
    void insertOption()
    {
        QFETCH(QString, before);
        QFETCH(int, at);
        QFETCH(QString, after);
        QStringList args = split(before);
        argumentedits::insertOption(args, at, "-ab", "128");
        QCOMPARE(args, split(after));
    }

    void setOption_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("insertWhenAbsent");
        QTest::addColumn<QString>("after");
        QTest::newRow("replaces the value") << "-y -i a -s 320x240 -r 25 out" << "-s" << true
                                            << "-y -i a -s 640x480 -r 25 out";
        // With insertWhenAbsent false, an option that is present still has its value replaced.
        QTest::newRow("replaces without inserting") << "-y -i a -s 320x240 out" << "-s" << false
                                                    << "-y -i a -s 640x480 out";
        // With no -s present, the pair goes after the first -y, not after the later one.
        QTest::newRow("absent: after the first -y") << "-y -i a -y out" << "-s" << true
                                                    << "-y -s 640x480 -i a -y out";
        QTest::newRow("absent, not inserted") << "-y -i a out" << "-s" << false << "-y -i a out";
        // Without any -y there is no place to insert, so nothing changes.
        QTest::newRow("absent without -y") << "-i a out" << "-s" << true << "-i a out";
        // An option that is the last word has no value to replace, since the last word is the
        // output path.
        QTest::newRow("option without a value") << "-y -i a -s" << "-s" << true << "-y -i a -s";
        QTest::newRow("-y as the output path") << "-i a -y" << "-s" << true << "-i a -y";
    }
    void setOption()
    {
        QFETCH(QString, before);
        QFETCH(QString, option);
        QFETCH(bool, insertWhenAbsent);
        QFETCH(QString, after);
        QStringList args = split(before);
        argumentedits::setOption(args, option, "640x480", insertWhenAbsent);
        QCOMPARE(args, split(after));
    }

    void replaceVideoCodec_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("codec");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<QString>("after");
        const char *h264 = "libx264 -fpre p.ffpreset -threads 0";
        // Replacing libx264 also drops the words after it up to -acodec; of the given words only
        // "mpeg4" appears in the expected list.
        QTest::newRow("H.264 block to MPEG-4")
            << "-y -i a -vcodec libx264 -fpre p.ffpreset -threads 0 -acodec aac out" << "mpeg4 -x"
            << true << "-y -i a -vcodec mpeg4 -acodec aac out";
        QTest::newRow("MPEG-4 to the H.264 block")
            << "-y -i a -vcodec mpeg4 -acodec aac out" << h264 << true
            << "-y -i a -vcodec libx264 -fpre p.ffpreset -threads 0 -acodec aac out";
        QTest::newRow("H.264 to H.264") << "-vcodec libx264 -fpre p.ffpreset -threads 0 -acodec aac out"
                                        << h264 << true
                                        << "-vcodec libx264 -fpre p.ffpreset -threads 0 -acodec aac out";
        // Without -acodec the words after libx264 are kept, and only the codec name changes.
        QTest::newRow("H.264 without -acodec: only the name")
            << "-vcodec libx264 -threads 0 out" << "mpeg4" << true << "-vcodec mpeg4 -threads 0 out";
        // When -vcodec is followed directly by -acodec or the output, the codec is inserted rather
        // than overwriting that word.
        QTest::newRow("-vcodec right before -acodec") << "-vcodec -acodec aac out" << "mpeg4" << true
                                                      << "-vcodec mpeg4 -acodec aac out";
        QTest::newRow("-vcodec right before the output") << "-vcodec out" << "mpeg4" << true
                                                         << "-vcodec mpeg4 out";
        // The return value is false when no -vcodec exists, and the list is left as it was.
        QTest::newRow("no -vcodec") << "-y -i a -acodec aac out" << "mpeg4" << false
                                    << "-y -i a -acodec aac out";
    }
    void replaceVideoCodec()
    {
        QFETCH(QString, before);
        QFETCH(QString, codec);
        QFETCH(bool, replaced);
        QFETCH(QString, after);
        QStringList args = split(before);
        QCOMPARE(argumentedits::replaceVideoCodec(args, split(codec)), replaced);
        QCOMPARE(args, split(after));
    }

    void setAudioBitrate_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("replaces -ab") << "-y -acodec aac -ab 64 -ar 44100 out"
                                      << "-y -acodec aac -ab 128 -ar 44100 out";
        // Without -ab, the pair goes right after -acodec and its value.
        QTest::newRow("after the -acodec pair") << "-y -acodec aac -ar 44100 out"
                                                << "-y -acodec aac -ab 128 -ar 44100 out";
        QTest::newRow("-acodec pair before the output") << "-y -acodec aac out"
                                                        << "-y -acodec aac -ab 128 out";
        // Without -acodec there is no anchor, so no bitrate is added.
        QTest::newRow("no -acodec") << "-y -i a out" << "-y -i a out";
    }
    void setAudioBitrate()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QStringList args = split(before);
        argumentedits::setAudioBitrate(args, "128");
        QCOMPARE(args, split(after));
    }
};

QTEST_GUILESS_MAIN(TestArgumentEdits)
#include "test_argument_edits.moc"
