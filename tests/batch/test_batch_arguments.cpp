/*
 * Table-driven Qt tests of batch::argumentsForRun, which turns a row's encoder argument list, its
 * edit list and a watermark flag into the list the encoder gets, and of
 * batch::watermarkImagePresent, which judges the image path held in the edit list. The helpers
 * build edit lists of six elements: saturation, brightness and contrast, then the source, the
 * script path and the image path, so each row changes only the values it tests. Argument lists are
 * written as one space-separated text and split by words(), so no path used here may contain a
 * blank.
 */
#include "queue/batch_arguments.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Element 4 of every edit list; the expected lists show it taking the place of the path after -i
// whenever the row counts as edited.
const QString script = QStringLiteral("/prog/tmp/avsifile0.avs");
// Element 5, the image path; the watermarkImagePresent test overwrites it with a real path in a
// temporary folder.
const QString image = QStringLiteral("/prog/tmp/avsifile0.png");

QStringList editList(const char *saturation, const char *brightness, const char *contrast)
{
    // The no-edit row shows that 1, 0, 1 are the neutral values: any other saturation, brightness
    // or contrast makes the row edited.
    return {QString::fromLatin1(saturation), QString::fromLatin1(brightness),
            QString::fromLatin1(contrast), QStringLiteral("/in/clip.avi"), script, image};
}

QStringList words(const char *text)
{
    // SkipEmptyParts keeps doubled blanks from adding empty words, so "-i  a" still gives two
    // words.
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

// The copy of a row's argument list that the encoder gets.
class TestBatchArguments final : public QObject
{
    Q_OBJECT
private slots:
    void argumentsForRun_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<bool>("watermark");
        // The expected list is compared as a whole with QCOMPARE, so both the order and the count
        // of its words matter.
        QTest::addColumn<QStringList>("expected");

        const char *cropped = "-i /in/clip.avi -cropleft 8 -croptop 0 -cropright 8 -cropbottom 0 "
                              "-y -vcodec libx264 -acodec aac /out/clip.mp4";
        QTest::newRow("no edits: source and crop pairs kept")
            << words(cropped) << editList("1", "0", "1") << false << words(cropped);
        // Brightness 12 differs from the neutral 0, so the script path replaces the source and all
        // four crop pairs, eight words, vanish while every other word keeps its place.
        QTest::newRow("brightness: script replaces the source, crop pairs dropped")
            << words(cropped) << editList("1", "12", "1") << false
            << words("-i /prog/tmp/avsifile0.avs -y -vcodec libx264 -acodec aac /out/clip.mp4");
        QTest::newRow("saturation and contrast count as edits")
            << words("-i /in/clip.avi -y -acodec aac /out/clip.m4a") << editList("1.5", "0", "0.8")
            << false << words("-i /prog/tmp/avsifile0.avs -y -acodec aac /out/clip.m4a");
        // All three numbers are neutral here; only the watermark flag makes the row edited.
        QTest::newRow("watermark image counts as an edit")
            << words("-i /in/clip.avi -y -acodec aac /out/clip.m4a") << editList("1", "0", "1")
            << true << words("-i /prog/tmp/avsifile0.avs -y -acodec aac /out/clip.m4a");
        QTest::newRow("trim: script used, -ss and -t removed")
            << words("-ss 12 -t 30 -i /in/clip.avi -cropleft 4 -croptop 2 -cropright 4 "
                     "-cropbottom 2 -y -acodec aac /out/clip.mp4")
            << editList("1", "0", "1") << false
            << words("-i /prog/tmp/avsifile0.avs -y -acodec aac /out/clip.mp4");
        // A start of 5 with a length of 0 still counts as a trim: a non-zero -ss alone is enough
        // for the script to replace the source.
        QTest::newRow("start alone is a trim")
            << words("-ss 5 -t 0 -i /in/clip.avi -y -acodec aac /out/clip.mp4")
            << editList("1", "0", "1") << false
            << words("-i /prog/tmp/avsifile0.avs -y -acodec aac /out/clip.mp4");
        // With both values 0 the row is not edited and keeps its source and crop pairs, yet the
        // -ss and -t pairs are still left out of the result.
        QTest::newRow("zero trim is no edit: source and crop kept, pairs removed")
            << words("-ss 0 -t 0 -i /in/clip.avi -cropleft 8 -croptop 0 -cropright 8 "
                     "-cropbottom 0 -y -acodec aac /out/clip.mp4")
            << editList("1", "0", "1") << false
            << words("-i /in/clip.avi -cropleft 8 -croptop 0 -cropright 8 -cropbottom 0 -y "
                     "-acodec aac /out/clip.mp4");
        // An empty edit list must not be read past its end; every missing element is taken as
        // unchanged, so the arguments pass through as given.
        QTest::newRow("missing edit list elements count as unchanged")
            << words("-i /in/clip.avi -y -acodec aac /out/clip.mp4") << QStringList() << false
            << words("-i /in/clip.avi -y -acodec aac /out/clip.mp4");
        // For libxvid the pair -aspect 4:3 goes directly after -y, ahead of -s, when the list has
        // no 4:3 aspect yet.
        QTest::newRow("xvid without 4:3 gets the aspect right after -y")
            << words("-i /in/clip.avi -y -s 640x480 -vcodec libxvid -threads 8 -acodec "
                     "libmp3lame /out/clip.avi")
            << editList("1", "0", "1") << false
            << words("-i /in/clip.avi -y -aspect 4:3 -s 640x480 -vcodec libxvid -threads 8 "
                     "-acodec libmp3lame /out/clip.avi");
        // An aspect of 4:3 already in the list means no second pair is added.
        QTest::newRow("xvid with 4:3 already present is left alone")
            << words("-i /in/clip.avi -y -aspect 4:3 -vcodec libxvid -acodec libmp3lame /out/clip.avi")
            << editList("1", "0", "1") << false
            << words("-i /in/clip.avi -y -aspect 4:3 -vcodec libxvid -acodec libmp3lame /out/clip.avi");
        // Both rules apply together: the script replaces the source, the -ss, -t and crop pairs
        // are dropped, and -aspect 4:3 still follows -y.
        QTest::newRow("xvid with a trim: aspect, script, pairs removed")
            << words("-ss 3 -t 10 -i /in/clip.avi -cropleft 2 -y -vcodec libxvid -acodec "
                     "libmp3lame /out/clip.avi")
            << editList("1", "0", "1") << false
            << words("-i /prog/tmp/avsifile0.avs -y -aspect 4:3 -vcodec libxvid -acodec "
                     "libmp3lame /out/clip.avi");
    }
    void argumentsForRun()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, edits);
        QFETCH(bool, watermark);
        QFETCH(QStringList, expected);
        QCOMPARE(batch::argumentsForRun(args, edits, watermark), expected);
    }

    void watermarkImagePresent_data()
    {
        QTest::addColumn<QByteArray>("content"); // "missing" for no file, "link" for a link to a picture
        QTest::addColumn<bool>("present");
        QTest::newRow("no image file") << QByteArray("missing") << false;
        QTest::newRow("empty image file") << QByteArray() << false;
        // Any non-empty regular file counts as present; its content is not examined beyond being
        // there.
        QTest::newRow("image with content") << QByteArray("\x89PNG") << true;
        // A link to a file that has content still gives false, so the check judges the link itself
        // and does not follow it.
        QTest::newRow("link to an image") << QByteArray("link") << false;
    }
    void watermarkImagePresent()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, present);
        // Each row gets a fresh folder that is removed when the row ends, so a file from one row
        // never affects the next.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("avsifile0.png"));
        // The link's target exists and has content, so this case tests a working link and not a
        // dangling one.
        if (content == "link") {
            QFile target(folder.filePath(QStringLiteral("elsewhere.png")));
            QVERIFY(target.open(QIODevice::WriteOnly));
            target.write("\x89PNG");
            QVERIFY(QFile::link(target.fileName(), path));
        } else if (content != "missing") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        QStringList edits = editList("1", "0", "1");
        // Only the image path is replaced; the neutral numbers leave the image as the one thing
        // that decides the result.
        edits[5] = path;
        QCOMPARE(batch::watermarkImagePresent(edits), present);
    }
};

QTEST_GUILESS_MAIN(TestBatchArguments)
#include "test_batch_arguments.moc"
