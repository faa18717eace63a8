// The media reader's records: what it read comes back to the helper unchanged, and
// an answer that is no record is recognised as such.
#include "helpers/zumo-08/media_wire.h"

#include <QtTest>

using namespace zumo;

namespace {

// Builds a 1280x720 h264 video stream at index 0 with sample aspect 4/3; only the frame rate
// varies between rows.
StreamFacts video(double rate)
{
    StreamFacts s;
    s.kind = StreamFacts::Kind::Video;
    s.index = 0;
    s.codec = "h264";
    s.pixelFormat = "yuv420p";
    s.width = 1280;
    s.height = 720;
    s.sarNum = 4;
    s.sarDen = 3;
    s.frameRate = rate;
    s.bitRate = 6525500;
    return s;
}

// Builds an aac audio stream at index 2; the layout is passed in so that rows can try a layout
// with a space and an empty one.
StreamFacts audio(const std::string &layout)
{
    StreamFacts s;
    s.kind = StreamFacts::Kind::Audio;
    s.index = 2;
    s.codec = "aac";
    s.sampleRate = 44100;
    s.channelLayout = layout;
    s.sampleFormat = "fltp";
    s.bitRate = 128000;
    return s;
}

} // namespace

// QTest data columns hold values as QVariant, so MediaReading must be a declared metatype before
// roundTrip_data can add a column of it.
Q_DECLARE_METATYPE(zumo::MediaReading)

class TestZumo08MediaWire final : public QObject
{
    Q_OBJECT
private slots:
    // Each row stores a copy of r as it is when the row is added, so changing r afterwards for the
    // next row leaves the earlier rows as they were.
    void roundTrip_data()
    {
        QTest::addColumn<MediaReading>("reading");
        MediaReading r;
        r.ok = true;
        r.facts.durationUs = 20000000;
        // A negative start checks that signed values come back with their sign.
        r.facts.startUs = -23220;
        r.facts.bitRate = 6600462;
        // 30000/1001 has no short decimal form, so the exact comparison in roundTrip shows that
        // the record carries the rate itself and not a rounded text.
        r.facts.streams = {video(30000.0 / 1001), audio("stereo")};
        QTest::newRow("video and sound") << r;
        r.facts.streams = {audio("2 channels"), audio("")};
        QTest::newRow("layouts with spaces and none") << r;
        // Only the facts are reset: ok stays true, giving a successful reading with no streams and
        // zero duration.
        r.facts = MediaFacts();
        QTest::newRow("no streams, no duration") << r;
        // A fresh reading that carries only a reason; no ok flag is set.
        MediaReading failed;
        failed.reason = "Invalid data found when processing input";
        QTest::newRow("failed") << failed;
    }
    void roundTrip()
    {
        QFETCH(MediaReading, reading);
        const std::string record = encodeMediaRecord(reading);
        // Every record must end with the line "end"; the decoder is then given the record without
        // it, so decoding works on the body lines alone.
        QVERIFY(record.size() >= 4 && record.compare(record.size() - 4, 4, "end\n") == 0);
        MediaReading back;
        QVERIFY(decodeMediaRecord(record.substr(0, record.size() - 4), back));
        QCOMPARE(back.ok, reading.ok);
        QCOMPARE(back.reason, reading.reason);
        QCOMPARE(back.facts.durationUs, reading.facts.durationUs);
        QCOMPARE(back.facts.startUs, reading.facts.startUs);
        QCOMPARE(back.facts.bitRate, reading.facts.bitRate);
        QCOMPARE(back.facts.streams.size(), reading.facts.streams.size());
        for (size_t i = 0; i < back.facts.streams.size(); ++i) {
            const StreamFacts &a = back.facts.streams[i], &b = reading.facts.streams[i];
            QVERIFY(a.kind == b.kind);
            QCOMPARE(a.index, b.index);
            QCOMPARE(a.codec, b.codec);
            QCOMPARE(a.frameRate, b.frameRate);   // exactly: the description rounds it
            QCOMPARE(a.channelLayout, b.channelLayout);
            // Packs numerator and denominator into one number so that a single comparison covers
            // both, for example 4/3 gives 4003.
            QCOMPARE(a.sarNum * 1000 + a.sarDen, b.sarNum * 1000 + b.sarDen);
            // Same packing for the frame size: 1280x720 gives 12800720.
            QCOMPARE(a.width * 10000 + a.height, b.width * 10000 + b.height);
            QCOMPARE(a.pixelFormat, b.pixelFormat);
            QCOMPARE(a.sampleFormat, b.sampleFormat);
            QCOMPARE(a.bitRate, b.bitRate);
        }
    }

    // A reason never breaks the record's lines.
    void reasonOnOneLine()
    {
        MediaReading r;
        r.reason = "first\nsecond";
        const std::string record = encodeMediaRecord(r);
        // The newline in the reason becomes a space, so the record is exactly the failure line and
        // the end line.
        QCOMPARE(QString::fromStdString(record), QString("failed first second\nend\n"));
    }

    void notARecord_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::newRow("empty") << "";
        // Has a stream line but no format line after "ok".
        QTest::newRow("no format line") << "ok\nvideo 0 h264 yuv420p 2 2 0 0 25 0\n";
        QTest::newRow("short stream line") << "ok\nformat 1 0 0\nvideo 0 h264\n";
        QTest::newRow("unknown line") << "ok\nformat 1 0 0\nsubtitle 2 srt\n";
        // A failure record may hold nothing after its first line.
        QTest::newRow("text after a failure") << "failed x\nformat 1 0 0\n";
        QTest::newRow("other first line") << "Invalid data found\n";
    }
    void notARecord()
    {
        QFETCH(QString, lines);
        MediaReading r;
        // Every row must be rejected by the decoder.
        QVERIFY(!decodeMediaRecord(lines.toStdString(), r));
    }
};

// No display is needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestZumo08MediaWire)
#include "test_media_wire.moc"
