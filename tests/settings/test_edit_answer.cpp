// The edit helper's command line, its answer and what the answer changes in a
// row's argument and edit lists.
#include "settings/editanswer.h"

#include <QtTest>

using edits::Answer;
using edits::Mode;

namespace {

// Checks the edit helper from end to end: conversions between stored effect values and percents,
// the argument list that starts the helper for one row, parsing of the helper's one-line answer,
// checks of that answer against the file's picture size and length, and rewriting of a row's
// encoder arguments and edit list from an answer. An answer goes through parseAnswer, then
// fitAnswer with fileLimits, then withAnswerArguments and withAnswerEditList, which is the order
// fitsTheFile and answerUpdatesTheLists call them in. The neutral edit list holds stored
// saturation, brightness and contrast values at indexes 0 to 2 and three paths at 3 to 5.
const QStringList neutral{"1", "0", "1", "/clips/a.avi", "/tmp/avsifile0.avs", "/tmp/avsifile0.png"};
// A row's encoder arguments with no trim or crop; answerUpdatesTheLists shows the trim pair going
// in front of -i and the crop pairs right after the input path.
const QStringList plainArgs{"-i", "/clips/a.avi", "-y", "-vcodec", "mpeg4", "/out/a.avi"};
// A well-formed answer body with every keyword in the order parseAnswer requires. Its crop takes 8
// pixels from both the left and the right, leaving 304 of a 320-pixel width.
const QString canonical = "-ss 5 -t 20 -cropleft 8 -croptop 0 -cropright 8 -cropbottom 0 "
                          "-saturation 0 -brightness 0 -contrast 0 -drop 0";

} // namespace

class EditAnswerTest final : public QObject
{
    Q_OBJECT

private slots:
    // The rows imply two factor scales: below 1 the percent is (factor - 1) × 100, so 0.5 gives
    // -50; above 1 it is (factor - 1) / 9 × 100, so 5.5 gives 50 and 2.8 gives 20. Text that is
    // not a number comes out as -100, as a 0 would. Byte values map as byte / 255 × 100, so 51
    // gives 20 and 10 gives 3.92157, printed to six significant digits.
    void scales_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("factor 1") << "factorToPercent" << "1" << "0";
        QTest::newRow("factor 0.5") << "factorToPercent" << "0.5" << "-50";
        QTest::newRow("factor 5.5") << "factorToPercent" << "5.5" << "50";
        QTest::newRow("factor 2.8") << "factorToPercent" << "2.8" << "20";
        QTest::newRow("factor not a number") << "factorToPercent" << "x" << "-100";
        QTest::newRow("percent -50") << "percentToFactor" << "-50" << "0.5";
        QTest::newRow("percent 50") << "percentToFactor" << "50" << "5.5";
        QTest::newRow("percent 100") << "percentToFactor" << "100" << "10";
        QTest::newRow("byte 51") << "byteToPercent" << "51" << "20";
        QTest::newRow("byte 10") << "byteToPercent" << "10" << "3.92157";
        QTest::newRow("byte -25.5") << "byteToPercent" << "-25.5" << "-10";
        // percentToByte inverts byteToPercent: 20 percent of 255 is 51.
        QTest::newRow("percent 20 to byte") << "percentToByte" << "20" << "51";
    }

    void scales()
    {
        QFETCH(QString, function);
        QFETCH(QString, in);
        QFETCH(QString, out);
        // Any name other than the first three falls through to percentToByte, so a misspelt
        // function column tests that one instead.
        const QString got = function == "factorToPercent"   ? edits::factorToPercent(in)
                            : function == "percentToFactor" ? edits::percentToFactor(in)
                            : function == "byteToPercent"   ? edits::byteToPercent(in)
                                                            : edits::percentToByte(in);
        QCOMPARE(got, out);
    }

    // Expected helper arguments are -fileNa and the clip path, then crop left, top, right and
    // bottom, then the saturation, brightness and contrast percents, the trim start and end, a
    // fixed 20, the mode as 0, 1 or 2 for crop, trim and effects, then the edit list's last path
    // and -1, with the watermark last when one is handed on.
    void helperArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("editList");
        QTest::addColumn<QString>("watermark");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("expected");

        const QStringList head{"-fileNa", "/clips/a.avi"};
        const QStringList tail{"/tmp/avsifile0.png", "-1"};
        // An untrimmed row gives start 0 and end -1.
        QTest::newRow("never edited, crop")
            << plainArgs << neutral << QString() << int(Mode::Crop)
            << head + QStringList{"0", "0", "0", "0", "0", "0", "0", "0", "-1", "20", "0"} + tail;
        // Trim and crop are read from the row's arguments, not from the edit list: -ss 12 and -t
        // 30 give start 12 and end 12 + 30 = 42, and the four crop values keep their left, top,
        // right, bottom order.
        QTest::newRow("trimmed and cropped, trim button")
            << QStringList{"-ss", "12", "-t", "30", "-i", "/clips/a.avi", "-cropleft", "8", "-croptop", "2",
                           "-cropright", "6", "-cropbottom", "4", "-y", "/out/a.avi"}
            << neutral << QString() << int(Mode::Trim)
            << head + QStringList{"8", "2", "6", "4", "0", "0", "0", "12", "42", "20", "1"} + tail;
        // Effects come from the edit list and are shown as percents: factor 2.8 becomes 20, byte
        // -25.5 becomes -10 and factor 1 becomes 0.
        QStringList effects = neutral;
        effects[0] = "2.8";
        effects[1] = "-25.5";
        effects[2] = "1";
        QTest::newRow("effects and watermark, effects button")
            << plainArgs << effects << "-watermark Hello" << int(Mode::Effects)
            << head + QStringList{"0", "0", "0", "0", "20", "-10", "0", "0", "-1", "20", "2"} + tail
                   + QStringList{"-watermark Hello"};
        // A text too long for a command line is not handed on: the row stays editable.
        QTest::newRow("watermark too long to hand on")
            << plainArgs << neutral << "-watermark text=" + QString("%E4%B8%AD").repeated(15000) << int(Mode::Crop)
            << head + QStringList{"0", "0", "0", "0", "0", "0", "0", "0", "-1", "20", "0"} + tail;
    }

    void helperArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, editList);
        QFETCH(QString, watermark);
        QFETCH(int, mode);
        QFETCH(QStringList, expected);
        // In the too-long row the watermark is 16 + 9 × 15000 = 135016 characters, and the
        // expected list simply leaves it out.
        QCOMPARE(edits::helperArguments(args, editList, watermark, Mode(mode)), expected);
    }

    // parseAnswer needs every keyword from -ss to -drop in this fixed order, each followed by one
    // value, separated by any run of spaces, tabs or line breaks, and found after at least one
    // leading character; text before the answer is skipped.
    void parsesAnswers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("watermark");

        // The nine values in Answer's order; -drop is not among them.
        const QStringList canonicalValues{"5", "20", "8", "0", "8", "0", "0", "0", "0"};
        QTest::newRow("canonical") << "x" + canonical + "\n" << true << canonicalValues << QString();
        QTest::newRow("blanks and line breaks")
            << "prefix: -ss  5\n-t 20 -cropleft 8\t-croptop 0 -cropright 8 -cropbottom 0\r\n"
               "-saturation 0 -brightness 0 -contrast   0 -drop 0\n"
            << true << canonicalValues << QString();
        // A quoted watermark value loses its quotes and is kept with the -watermark keyword in
        // front; percents of -50 and 100 are accepted here.
        QTest::newRow("quoted watermark")
            << "> -ss 0 -t 4 -cropleft 0 -croptop 0 -cropright 0 -cropbottom 0 -saturation -50 "
               "-brightness 20 -contrast 100 -drop 0 -watermark \"text=Hi;at=br\"\n"
            << true << QStringList{"0", "4", "0", "0", "0", "0", "-50", "20", "100"}
            << "-watermark text=Hi;at=br";
        // The canonical text found at position 0 is refused, which is why the other rows put a
        // character before it.
        QTest::newRow("at position 0") << canonical << false << QStringList() << QString();
        QTest::newRow("no answer") << "the helper says hello\n" << false << QStringList() << QString();
        QTest::newRow("missing keyword") << "x" + QString(canonical).remove("-croptop 0 ") << false
                                         << QStringList() << QString();
        QTest::newRow("out of order")
            << "x-ss 5 -cropleft 8 -t 20 -croptop 0 -cropright 8 -cropbottom 0 -saturation 0 "
               "-brightness 0 -contrast 0 -drop 0"
            << false << QStringList() << QString();
        QTest::newRow("not a number") << "x" + QString(canonical).replace("-t 20", "-t 2x") << false
                                      << QStringList() << QString();
        // A percent of 300 is out of range, while -50 and 100 pass in the quoted-watermark row.
        QTest::newRow("percent out of range")
            << "x" + QString(canonical).replace("-brightness 0", "-brightness 300") << false
            << QStringList() << QString();
        // An answer that ends after -cropleft fails instead of leaving the remaining values empty.
        QTest::newRow("cut short") << "x-ss 5 -t 20 -cropleft 8" << false << QStringList() << QString();
        QTest::newRow("negative crop") << "x" + QString(canonical).replace("-cropright 8", "-cropright -8")
                                       << false << QStringList() << QString();
        // Negative start and crop values are already refused by the parser; limits that depend on
        // the file are left to fitAnswer.
        QTest::newRow("negative start") << "x" + QString(canonical).replace("-ss 5", "-ss -5") << false
                                        << QStringList() << QString();
    }

    // error is filled exactly when parsing fails, so each row also checks that a success leaves it
    // empty; the values are compared only for accepted rows.
    void parsesAnswers()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        Answer a;
        QString error;
        QCOMPARE(edits::parseAnswer(text, a, error), ok);
        QCOMPARE(error.isEmpty(), ok);
        if (!ok)
            return;
        QFETCH(QStringList, values);
        QFETCH(QString, watermark);
        QCOMPARE((QStringList{a.start, a.length, a.cropLeft, a.cropTop, a.cropRight, a.cropBottom,
                              a.saturation, a.brightness, a.contrast}),
                 values);
        // withWatermark follows from whether a watermark text was found.
        QCOMPARE(a.withWatermark, !watermark.isEmpty());
        QCOMPARE(a.watermarkText, watermark);
    }

    // Answers checked against a 320 x 240 picture of 40.02 s (probed as "40") or a
    // file whose size or length is unknown.
    void fitsTheFile_data()
    {
        // from and to describe a text replacement in canonical; frameSize and exact go to
        // fileLimits; whole is checked only on rows that pass.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("frameSize");
        QTest::addColumn<QString>("exact");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("whole");
        QTest::newRow("fits") << "" << "" << "320x240" << "40" << true << false;
        // With canonical's right crop of 8, a left crop of 296 leaves 320 - 296 - 8 = 16 pixels,
        // the least accepted, and 297 leaves 15 and fails.
        QTest::newRow("crop leaving 16 pixels") << "-cropleft 8" << "-cropleft 296" << "320x240" << "40" << true
                                                << false;
        QTest::newRow("crop leaving 15 pixels") << "-cropleft 8" << "-cropleft 297" << "320x240" << "40" << false
                                                << false;
        // Vertically, 240 - 100 - 124 = 16 rows pass, while a bottom crop of 125 leaves 15 and
        // fails.
        QTest::newRow("vertical crop leaving 16 rows") << "-croptop 0 -cropright 8 -cropbottom 0"
                                                       << "-croptop 100 -cropright 8 -cropbottom 124" << "320x240"
                                                       << "40" << true << false;
        QTest::newRow("vertical crop leaving 15 rows") << "-croptop 0 -cropright 8 -cropbottom 0"
                                                       << "-croptop 100 -cropright 8 -cropbottom 125" << "320x240"
                                                       << "40" << false << false;
        // Crops that meet in the middle leave 0 pixels and fail.
        QTest::newRow("crop of half and half") << "-cropleft 8 -croptop 0 -cropright 8"
                                               << "-cropleft 160 -croptop 0 -cropright 160" << "320x240" << "40"
                                               << false << false;
        // A crop of the largest 64-bit value gets through parseAnswer but is refused by fitAnswer.
        QTest::newRow("crop beyond 64 bits") << "-croptop 0" << "-croptop 9223372036854775807" << "320x240"
                                             << "40" << false << false;
        // With an empty frame size, canonical's 8-pixel crops fail, while all-zero crops pass.
        QTest::newRow("crop of an unknown picture") << "" << "" << "" << "40" << false << false;
        QTest::newRow("no crop of an unknown picture") << "-cropleft 8 -croptop 0 -cropright 8"
                                                       << "-cropleft 0 -croptop 0 -cropright 0" << "" << "40"
                                                       << true << false;
        // Start 5 plus length 35 ends exactly at the probed 40 s; length 36 ends at 41 and fails.
        QTest::newRow("trim to the end") << "-ss 5 -t 20" << "-ss 5 -t 35" << "320x240" << "40" << true << false;
        QTest::newRow("trim past the end") << "-ss 5 -t 20" << "-ss 5 -t 36" << "320x240" << "40" << false << false;
        // A start of 3000000000, beyond a 32-bit int, is refused as past the end.
        QTest::newRow("start past the end") << "-ss 5" << "-ss 3000000000" << "320x240" << "40" << false << false;
        // A length of 0 is refused.
        QTest::newRow("no length") << "-t 20" << "-t 0" << "320x240" << "40" << false << false;
        // Start 0 with the full length sets wholeFile.
        QTest::newRow("whole length") << "-ss 5 -t 20" << "-ss 0 -t 40" << "320x240" << "40" << true << true;
        // With an exact length of 40.2, a length of 41 covers the file and sets wholeFile.
        QTest::newRow("length rounded up") << "-ss 5 -t 20" << "-ss 0 -t 41" << "320x240" << "40.2" << true
                                           << true;
        // -drop whole sets wholeFile even though canonical's start 5 and length 20 stay in the
        // answer.
        QTest::newRow("trim left alone") << "-drop 0" << "-drop whole" << "320x240" << "40" << true << true;
        // An exact length of 0 counts as unknown: a positive length passes without setting
        // wholeFile; 7200 and 1 pass, and 100000001 fails.
        QTest::newRow("unknown length") << "-ss 5 -t 20" << "-ss 0 -t 7200" << "320x240" << "0" << true << false;
        QTest::newRow("unknown length, one second set") << "-ss 5 -t 20" << "-ss 0 -t 1" << "320x240" << "0"
                                                        << true << false;
        QTest::newRow("unknown length beyond the limit") << "-t 20" << "-t 100000001" << "320x240" << "0"
                                                         << false << false;
    }

    // Each row's answer must parse first, with the parse error shown if it does not, so a failing
    // row can only be refused by fitAnswer.
    void fitsTheFile()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, frameSize);
        QFETCH(QString, exact);
        QFETCH(bool, ok);
        QFETCH(bool, whole);
        QString text = canonical;
        if (!from.isEmpty())
            text.replace(from, to);
        Answer a;
        QString error;
        QVERIFY2(edits::parseAnswer("x" + text, a, error), qPrintable(error));
        QCOMPARE(edits::fitAnswer(a, edits::fileLimits(frameSize, exact), error), ok);
        QCOMPARE(error.isEmpty(), ok);
        if (ok)
            QCOMPARE(a.wholeFile, whole);
    }

    // Applying a second answer replaces the trim and crop pairs in place, so the list keeps its
    // size and only the -ss value changes from 5 to 2.
    void answerUpdatesTheLists()
    {
        Answer a;
        QString error;
        QVERIFY(edits::parseAnswer("x" + canonical, a, error));
        const QStringList once = edits::withAnswerArguments(plainArgs, a);
        QCOMPARE(once, (QStringList{"-ss", "5", "-t", "20", "-i", "/clips/a.avi", "-cropleft", "8",
                                    "-croptop", "0", "-cropright", "8", "-cropbottom", "0", "-y",
                                    "-vcodec", "mpeg4", "/out/a.avi"}));
        QVERIFY(edits::parseAnswer("x" + QString(canonical).replace("-ss 5", "-ss 2"), a, error));
        const QStringList twice = edits::withAnswerArguments(once, a);
        QCOMPARE(twice.size(), once.size());
        QCOMPARE(twice.mid(0, 4), (QStringList{"-ss", "2", "-t", "20"}));
        // An answer that keeps the whole file takes the trim away.
        QVERIFY(edits::parseAnswer("x" + QString(canonical).replace("-drop 0", "-drop whole"), a, error));
        // Removing -ss 2 -t 20 leaves exactly the first list without its first four items, so the
        // crop pairs stay.
        QCOMPARE(edits::withAnswerArguments(twice, a), once.mid(4));

        QVERIFY(edits::parseAnswer("x-ss 0 -t 4 -cropleft 0 -croptop 0 -cropright 0 -cropbottom 0 "
                                   "-saturation -50 -brightness 20 -contrast 100 -drop 0",
                                   a, error));
        // The percents go back to the stored scales: saturation -50 to factor 0.5, brightness 20
        // to byte 51 and contrast 100 to factor 10, while the paths are untouched.
        const QStringList editList = edits::withAnswerEditList(neutral, a);
        QCOMPARE(editList.mid(0, 3), (QStringList{"0.5", "51", "10"}));
        QCOMPARE(editList.mid(3), neutral.mid(3));
    }

    // unsafeEditPath returns the offending path at index 3 or 4, or an empty string when both are
    // acceptable; a line break or a run of three double quotes makes a path unsafe.
    void unsafePaths()
    {
        QCOMPARE(edits::unsafeEditPath(neutral), QString());
        QStringList broken = neutral;
        broken[3] = "/clips/two\nlines.avi";
        QCOMPARE(edits::unsafeEditPath(broken), broken[3]);
        broken = neutral;
        broken[4] = "/tmp/a\"\"\"b.avs";
        QCOMPARE(edits::unsafeEditPath(broken), broken[4]);
    }
};

QTEST_MAIN(EditAnswerTest)
#include "test_edit_answer.moc"
