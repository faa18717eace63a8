/*
 * Unit tests for the outputnames helpers, which choose output file names for the queue. withFormat
 * and forSource derive a name from a path and a format label. UniqueOutputNames is built from the
 * outputs and sources already listed, a predicate telling whether a path exists on disk, and
 * optionally a per-folder byte limit; it hands out names through claim and takes them back through
 * release. Each claim also holds its name and its source against later claims on the same object,
 * so a run of claims and releases shares one state. fitted and withNumber shorten names to a UTF-8
 * byte limit, and existsOnDisk is the disk predicate these tests probe against real files.
 */
#include "queue/outputnames.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace outputnames;

class TestOutputNames final : public QObject
{
    Q_OBJECT

private slots:
    void withFormat_data();
    void withFormat();
    void forSource_data();
    void forSource();
    void claim_data();
    void claim();
    void claimsInOneOperation();
    void claimsOfOneNameStayLinear();
    void releasedOutputIsFreeAgain();
    void fittedNames_data();
    void fittedNames();
    void claimsFitTheFolder();
    void existsOnDiskSeesEveryKind();
};

void TestOutputNames::withFormat_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("name");
    QTest::newRow("suffix replaced") << "/home/u/out/clip.avi" << "MP4" << "clip.mp4";
    // Only the text after the last dot of the file name is replaced, and the folder is dropped
    // from the result.
    QTest::newRow("only the last suffix") << "/out/my.clip.final.avi" << "MP4" << "my.clip.final.mp4";
    QTest::newRow("no suffix: appended") << "/out/clip" << "AVI" << "clip.avi";
    // A dot in a folder name is not taken as a suffix, so the label is appended.
    QTest::newRow("dot in a folder name") << "/out/v1.2/clip" << "MKV" << "clip.mkv";
    QTest::newRow("bare name") << "clip.wmv" << "3G2" << "clip.3g2";
    // A trailing dot is not doubled; the label follows the dot already there.
    QTest::newRow("trailing dot") << "/out/clip." << "TS" << "clip.ts";
    QTest::newRow("blanks kept") << "/out/My Clip (1).mov" << "M4V" << "My Clip (1).m4v";
}

void TestOutputNames::withFormat()
{
    QFETCH(QString, path);
    QFETCH(QString, label);
    QFETCH(QString, name);
    QCOMPARE(outputnames::withFormat(path, label), name);
}

void TestOutputNames::forSource_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("name");
    QTest::newRow("new extension") << "b.avi" << "MP4" << 3 << "b.mp4";
    // When the source already has the target extension, the row count is appended to the stem so
    // the output does not take the source's name; the next row shows that the comparison is
    // case-sensitive.
    QTest::newRow("same extension takes row count") << "a.mp4" << "MP4" << 3 << "a3.mp4";
    QTest::newRow("case differs") << "a.MP4" << "MP4" << 3 << "a.mp4";
    QTest::newRow("dots in name") << "my.trip.2019.mov" << "AVI" << 0 << "my.trip.2019.avi";
    QTest::newRow("no extension") << "clip" << "AVI" << 0 << "clip.avi";
}

void TestOutputNames::forSource()
{
    QFETCH(QString, source);
    QFETCH(QString, label);
    QFETCH(int, rows);
    QFETCH(QString, name);
    QCOMPARE(outputnames::forSource(source, label, rows), name);
}

void TestOutputNames::claim_data()
{
    QTest::addColumn<QStringList>("outputs");
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QStringList>("onDisk");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("first");
    QTest::addColumn<QString>("name");

    const QStringList none;
    QTest::newRow("free") << QStringList{"/out/a.mp4"} << QStringList{"/m/a.avi"} << none << "b.mp4"
                          << "/m/b.avi" << 1 << "b.mp4";
    // b.mp4 is held by a listed output, so numbering starts at first and gives b1.mp4.
    QTest::newRow("taken by an output") << QStringList{"/out/b.mp4"} << QStringList{"/m/b.avi"} << none
                                        << "b.mp4" << "/n/b.avi" << 1 << "b1.mp4";
    // Every claim here is made into /out/, so names held only in another folder do not collide.
    QTest::newRow("same name in another folder is free")
        << QStringList{"/elsewhere/b.mp4"} << QStringList{"/m/b.avi"} << QStringList{"/elsewhere/b.mp4"}
        << "b.mp4" << "/n/b.avi" << 1 << "b.mp4";
    // With first 2, b2 and b3 are held as well, so the count goes on to b4.
    QTest::newRow("numbered name taken too: raise")
        << QStringList{"/out/b.mp4", "/out/b2.mp4", "/out/b3.mp4"} << none << none << "b.mp4"
        << "/m/b.avi" << 2 << "b4.mp4";
    // A listed source in the target folder blocks the name just as an output does.
    QTest::newRow("never a listed source")
        << none << QStringList{"/out/c.mp4"} << none << "c.mp4" << "/m/c.avi" << 1 << "c1.mp4";
    // The claiming row's own source is /out/d.mp4, so d.mp4 is taken and, with first 0, the name
    // becomes d0.mp4.
    QTest::newRow("never its own source")
        << none << none << none << "d.mp4" << "/out/d.mp4" << 0 << "d0.mp4";
    // /out//e.mp4 is cleaned to /out/e.mp4 before comparing, so e.mp4 is taken and numbering
    // starts at 5.
    QTest::newRow("paths compared cleaned")
        << QStringList{"/out//e.mp4"} << none << none << "e.mp4" << "/m/e.avi" << 5 << "e5.mp4";
    QTest::newRow("a file on disk")
        << none << none << QStringList{"/out/f.mp4"} << "f.mp4" << "/m/f.avi" << 1 << "f1.mp4";
    // f, f3 and f4 exist on disk; from first 3 the count passes 3 and 4 and stops at 5.
    QTest::newRow("files on disk: numbered on until free")
        << none << none << QStringList{"/out/f.mp4", "/out/f3.mp4", "/out/f4.mp4"} << "f.mp4"
        << "/m/f.avi" << 3 << "f5.mp4";
    // g.mp4 and g2.mp4 are held by rows and g1.mp4 by the disk, so counting from 1 the first free
    // number is 3.
    QTest::newRow("rows and disk together")
        << QStringList{"/out/g.mp4", "/out/g2.mp4"} << none << QStringList{"/out/g1.mp4"} << "g.mp4"
        << "/m/g.avi" << 1 << "g3.mp4";
}

void TestOutputNames::claim()
{
    QFETCH(QStringList, outputs);
    QFETCH(QStringList, sources);
    QFETCH(QStringList, onDisk);
    QFETCH(QString, wanted);
    QFETCH(QString, source);
    QFETCH(int, first);
    QFETCH(QString, name);
    UniqueOutputNames names(outputs, sources, [&](const QString &path) { return onDisk.contains(path); });
    QCOMPARE(names.claim(wanted, QStringLiteral("/out/"), source, first), name);
}

void TestOutputNames::claimsInOneOperation()
{
    // The same file dropped twice into an empty list, and a third file whose
    // output would land on the second one's source.
    UniqueOutputNames names({}, {}, [](const QString &) { return false; });
    QCOMPARE(names.claim("b.mp4", "/out/", "/m/b.avi", 0), QStringLiteral("b.mp4"));
    // The first claim now holds b.mp4, so the same file dropped again gets b1.mp4.
    QCOMPARE(names.claim("b.mp4", "/out/", "/m/b.avi", 1), QStringLiteral("b1.mp4"));
    QCOMPARE(names.claim("x.mp4", "/m/", "/m/x.mkv", 2), QStringLiteral("x.mp4"));
    // /m/b.avi is held as the source of the first two claims, so b.avi in /m/ collides with it and
    // takes the first number, 3.
    QCOMPARE(names.claim("b.avi", "/m/", "/n/b.flv", 3), QStringLiteral("b3.avi"));
}

void TestOutputNames::claimsOfOneNameStayLinear()
{
    // 1000 files of one name in one operation: each claim resumes counting where
    // the last one stopped instead of testing every earlier number again.
    int tests = 0;
    UniqueOutputNames names({}, {}, [&tests](const QString &) {
        ++tests;
        return false;
    });
    QStringList claimed;
    // Each claim has its own source, so only the wanted name collides.
    for (int i = 0; i < 1000; ++i)
        claimed << names.claim("clip.mp4", "/out/", QStringLiteral("/m%1/clip.avi").arg(i), 5);
    QCOMPARE(claimed.at(0), QStringLiteral("clip.mp4"));
    // The second claim counts from 5; after that, claim i gets 5 + i - 1, so the last one (i =
    // 999) gets clip1003.
    QCOMPARE(claimed.at(1), QStringLiteral("clip5.mp4"));
    QCOMPARE(claimed.at(999), QStringLiteral("clip1003.mp4"));
    QCOMPARE(QSet<QString>(claimed.begin(), claimed.end()).size(), 1000);
    // Fewer than three disk checks per claim on average shows that counting resumes instead of
    // restarting at 5.
    QVERIFY2(tests < 3000, qPrintable(QString::number(tests)));
}

void TestOutputNames::releasedOutputIsFreeAgain()
{
    // Two rows write b.mp4 (a list made before names were unique); s.mp4 is a source.
    const QStringList onDisk{"/out/d.mp4"};
    UniqueOutputNames names({"/out/a.mp4", "/out/b.mp4", "/out/b.mp4", "/out/d.mp4"},
                            {"/out/s.mp4"}, [&](const QString &path) { return onDisk.contains(path); });
    const auto again = [&](const QString &output, const QString &wanted) {
        names.release(output);
        return names.claim(wanted, "/out/", "/m/x.avi", 1);
    };
    // A released output frees its name for the next claim.
    QCOMPARE(again("/out/a.mp4", "a.mp4"), QStringLiteral("a.mp4"));  // its own name back
    QCOMPARE(again("/out//a.mp4", "a.mp4"), QStringLiteral("a.mp4")); // paths compared cleaned
    // b.mp4 was listed twice and one release removes only one holding, so the name stays taken.
    QCOMPARE(again("/out/b.mp4", "b.mp4"), QStringLiteral("b1.mp4")); // the other row keeps b.mp4
    // Releasing a source path does not free it.
    QCOMPARE(again("/out/s.mp4", "s.mp4"), QStringLiteral("s1.mp4")); // a source is no output
    QCOMPARE(again("/out/d.mp4", "d.mp4"), QStringLiteral("d1.mp4")); // on disk stays taken
    // The steps above claimed a.mp4 again, and releasing a path nobody holds frees nothing.
    QCOMPARE(again("/out/nothing.mp4", "a.mp4"), QStringLiteral("a1.mp4")); // a.mp4 is held again

    // A numbered name given up is handed out again, not counted past.
    QCOMPARE(names.claim("b.mp4", "/out/", "/m/y.avi", 1), QStringLiteral("b2.mp4"));
    // First, b.mp4 is still held and b1.mp4 was claimed above, so the claim before this line gets
    // b2; once b1.mp4 is released, the count goes back to it rather than past b2.
    QCOMPARE(again("/out/b1.mp4", "b.mp4"), QStringLiteral("b1.mp4"));
}

void TestOutputNames::fittedNames_data()
{
    // A name takes its bytes in UTF-8: "é" two, "😀" four (two UTF-16 units).
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number"); // -1: none
    QTest::addColumn<int>("maxBytes");
    QTest::addColumn<QString>("fitted");
    QTest::newRow("fits exactly: kept") << "abcd.mp4" << -1 << 8 << "abcd.mp4";
    QTest::newRow("numbered, fits exactly") << "abcd.mp4" << 7 << 9 << "abcd7.mp4";
    // abcd12.mp4 would be 10 bytes, so one character of the stem goes and the number and extension
    // stay whole: abc12.mp4.
    QTest::newRow("numbered, over: the stem gives way") << "abcd.mp4" << 12 << 9 << "abc12.mp4";
    QTest::newRow("unnumbered, over") << "abcdef.mp4" << -1 << 8 << "abcd.mp4";
    QTest::newRow("no extension") << "abcdef" << 3 << 5 << "abcd3";
    // The stem is a.b.c; a.b.c2.mp4 would be 10 bytes, so two stem characters go.
    QTest::newRow("only the last dot starts the extension") << "a.b.c.mp4" << 2 << 8 << "a.b2.mp4";
    // aéé1.mp4 would be 10 bytes; cutting one byte would split an é, so a whole é goes, leaving 8
    // bytes.
    QTest::newRow("a two-byte character is not cut")
        << QString::fromUtf8("aéé.mp4") << 1 << 9 << QString::fromUtf8("aé1.mp4");
    QTest::newRow("a four-byte character goes whole")
        << QString::fromUtf8("a😀.mp4") << -1 << 8 << "a.mp4";
    // Fitting ab1.mpeg into 6 bytes would leave no character of the stem, so the name is returned
    // unshortened.
    QTest::newRow("not one character of the stem fits: as it is") << "ab.mpeg" << 1 << 6 << "ab1.mpeg";
}

void TestOutputNames::fittedNames()
{
    QFETCH(QString, name);
    QFETCH(int, number);
    QFETCH(int, maxBytes);
    QFETCH(QString, fitted);
    const QString made = number < 0 ? outputnames::fitted(name, maxBytes)
                                    : outputnames::withNumber(name, number, maxBytes);
    QCOMPARE(made, fitted);
}

void TestOutputNames::claimsFitTheFolder()
{
    // Names of up to 12 bytes in /out/, any length elsewhere.
    QStringList asked;
    // The fourth argument gives the byte limit for a folder and records each folder it is asked
    // about.
    UniqueOutputNames names({"/out/clip.mp4"}, {}, [](const QString &) { return false; },
                            [&asked](const QString &folder) {
                                asked << folder;
                                return folder == QLatin1String("/out/") ? 12 : 255;
                            });
    QCOMPARE(names.claim("clipclip.mp4", "/out/", "/m/a.avi", 1), QStringLiteral("clipclip.mp4"));
    // clipclip1.mp4 would be 13 bytes, over the 12 allowed in /out/, so the stem loses one
    // character.
    QCOMPARE(names.claim("clipclip.mp4", "/out/", "/m/b.avi", 1), QStringLiteral("clipcli1.mp4"));
    // Shortened onto a name given before: numbered on from there.
    QCOMPARE(names.claim("clipclipclip.mp4", "/out/", "/m/c.avi", 1), QStringLiteral("clipcli2.mp4"));
    // /else/ allows 255 bytes and holds nothing yet, so the long name is kept.
    QCOMPARE(names.claim("clipclipclip.mp4", "/else/", "/m/c.avi", 1), QStringLiteral("clipclipclip.mp4"));
    // The limit is asked once per folder, even though /out/ had three claims.
    QCOMPARE(asked, (QStringList{"/out/", "/else/"}));
}

void TestOutputNames::existsOnDiskSeesEveryKind()
{
    QTemporaryDir dir;
    QFile file(dir.filePath("file.mp4"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(QFile::link(dir.filePath("nowhere.mp4"), dir.filePath("broken.mp4")));
    QVERIFY(existsOnDisk(dir.filePath("file.mp4")));
    // A directory counts as existing too.
    QVERIFY(existsOnDisk(dir.path()));
    QVERIFY(existsOnDisk(dir.filePath("broken.mp4"))); // writing there would follow the link
    QVERIFY(!existsOnDisk(dir.filePath("free.mp4")));
}

QTEST_MAIN(TestOutputNames)
#include "test_output_names.moc"
