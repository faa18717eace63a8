/*
 * Checks ProbeSetParser, which reads one run's output: a header line with a token and a file
 * count, then begin and end lines with the same token and a file number, and the text between them
 * as that file's description. The helpers below build those lines and the expected events. Each
 * data row is fed to fresh parsers in pieces of several sizes, and every size must give the same
 * Begin and End events and the same open and ended file numbers. A further test checks that a
 * header split over two feeds counts only once its line is complete.
 */
#include "queue/probeset.h"

#include <QtTest>

Q_DECLARE_METATYPE(ProbeSetParser::Event)

namespace {

const QByteArray token = "0123456789abcdef0123456789abcdef";
// A second 32-character token unlike token; markers built with it belong to no run and must come
// out as plain text.
const QByteArray other = "fedcba9876543210fedcba9876543210";

QByteArray header(int n) { return "[zumo-08 probe-set " + token + " " + QByteArray::number(n) + "]\n"; }
QByteArray begin(int k, const QByteArray &t = token)
{
    return "[zumo-08 probe " + t + " begin " + QByteArray::number(k) + "]\n";
}
QByteArray end(int k, int status, const QByteArray &t = token)
{
    return "[zumo-08 probe " + t + " end " + QByteArray::number(k) + " "
           + QByteArray::number(status) + "]\n";
}

using Event = ProbeSetParser::Event;
// A Begin carries only the file number; an End carries the status and the bytes between the two
// marker lines, without the markers themselves.
Event began(int k) { return Event{Event::Begin, k, 0, {}}; }
Event ended(int k, int status, const QByteArray &text) { return Event{Event::End, k, status, text}; }

// Each way of cutting the stream into pieces gives the same events.
QVector<Event> parseInPieces(const QByteArray &stream, int pieceSize, ProbeSetParser &parser)
{
    QVector<Event> events;
    // The last slice may be short: a 100-byte stream at size 64 is fed as 64 and then 36 bytes.
    // The events from finish() are appended after the last feed.
    for (int at = 0; at < stream.size(); at += pieceSize)
        events += parser.feed(stream.mid(at, pieceSize));
    events += parser.finish();
    return events;
}

} // namespace

// The framing of several files described in one run of the encoder helper.
class TestProbeSet final : public QObject
{
    Q_OBJECT
private slots:
    void framing_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QVector<Event>>("events");
        // openFile is the file whose begin came without its end, 0 if none; endedFile is the last
        // file that ended, 0 if none.
        QTest::addColumn<int>("openFile"); // after the stream
        QTest::addColumn<int>("endedFile");

        const QByteArray one = "Input #0, avi, from 'a.avi':\n  Duration: 00:00:02.00, start: 0\n";
        const QByteArray two = "b.mp4: Invalid data found when processing input\n";
        QTest::newRow("two files")
            << header(2) + begin(1) + one + end(1, 0) + begin(2) + two + end(2, 1)
            << QVector<Event>{began(1), ended(1, 0, one), began(2), ended(2, 1, two)} << 0 << 2;
        QTest::newRow("empty block")
            << header(1) + begin(1) + end(1, 1) << QVector<Event>{began(1), ended(1, 1, {})} << 0
            << 1;
        // Markers carrying the other token, even a begin for file 2, stay inside file 1's text;
        // only the end with the run's token closes the block.
        QTest::newRow("a forged marker with another token is text")
            << header(1) + begin(1) + end(1, 0, other) + begin(2, other) + one + end(1, 0)
            << QVector<Event>{began(1), ended(1, 0, end(1, 0, other) + begin(2, other) + one)}
            << 0 << 1;
        // A marker counts only at the start of a line, so the one after "name " is text, and the
        // next whole line closes file 1.
        QTest::newRow("a marker inside a line is text")
            << header(1) + begin(1) + "name " + end(1, 0) + end(1, 0)
            << QVector<Event>{began(1), ended(1, 0, "name " + end(1, 0))} << 0 << 1;
        // The begin before the header yields nothing; blocks count only once the header is read.
        QTest::newRow("lines before the header are ignored")
            << "noise\n" + begin(1) + header(1) + begin(1) + one + end(1, 0)
            << QVector<Event>{began(1), ended(1, 0, one)} << 0 << 1;
        QTest::newRow("no header: no blocks") << begin(1) + one + end(1, 0) << QVector<Event>{}
                                              << 0 << 0;
        // A four-character token does not make a header, so the markers after it give no events.
        QTest::newRow("header with a short token")
            << QByteArray("[zumo-08 probe-set 0123 1]\n") + begin(1) + end(1, 0)
            << QVector<Event>{} << 0 << 0;
        // begin(2) before any block is open yields no event and no text, and end(2) inside block 1
        // becomes part of its text.
        QTest::newRow("blocks out of order are text")
            << header(3) + begin(2) + begin(1) + one + end(2, 0) + end(1, 0)
            << QVector<Event>{began(1), ended(1, 0, one + end(2, 0))} << 0 << 1;
        // The header allows one file, so file 2's begin and end give no events.
        QTest::newRow("no more blocks than announced")
            << header(1) + begin(1) + end(1, 0) + begin(2) + end(2, 0)
            << QVector<Event>{began(1), ended(1, 0, {})} << 0 << 1;
        // The stream stops inside block 2: it began but never ended, so openFile is 2, endedFile
        // is 1 and no End is made for it.
        QTest::newRow("run cut off inside a block")
            << header(2) + begin(1) + one + end(1, 0) + begin(2) + "  Duration: 00:0"
            << QVector<Event>{began(1), ended(1, 0, one), began(2)} << 2 << 1;
        // A lone \r does not end a line; the bytes, \r\n included, are kept as written.
        QTest::newRow("carriage returns stay in the text")
            << header(1) + begin(1) + "frame=1\rframe=2\r\n" + end(1, 0)
            << QVector<Event>{began(1), ended(1, 0, "frame=1\rframe=2\r\n")} << 0 << 1;
    }
    void framing()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QVector<Event>, events);
        QFETCH(int, openFile);
        QFETCH(int, endedFile);
        // Each size cuts markers and text at other places; a new parser for each size keeps the
        // runs apart.
        for (int pieceSize : {1, 7, 64, int(stream.size())}) {
            ProbeSetParser parser;
            QCOMPARE(parseInPieces(stream, pieceSize, parser), events);
            QCOMPARE(parser.openFile(), openFile);
            QCOMPARE(parser.endedFile(), endedFile);
        }
    }

    void headerGivesTheCount()
    {
        ProbeSetParser parser;
        QVERIFY(!parser.hasHeader());
        // The first 20 bytes end inside the header line, so no header is known until the rest
        // completes it and the count 32 is read.
        parser.feed(header(32).left(20));
        QVERIFY(!parser.hasHeader());
        parser.feed(header(32).mid(20));
        QVERIFY(parser.hasHeader());
        QCOMPARE(parser.fileCount(), 32);
    }
};

QTEST_GUILESS_MAIN(TestProbeSet)
#include "test_probeset.moc"
