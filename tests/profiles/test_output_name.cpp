/*
 * Checks, row by row, the output file name built from a source path and a format label: the folder
 * is dropped, and the last suffix is replaced by the label in lower case, or the label is appended
 * when there is none.
 */
#include "profiles/output_name.h"

#include <QtTest>

class OutputNameTest final : public QObject
{
    Q_OBJECT

private slots:
    void outputName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("name");
        // Only the file name's own last dot counts: a dot inside a folder name or earlier in the
        // name is kept, and a trailing dot is not doubled.
        QTest::newRow("suffix replaced") << "/home/u/out/clip.avi" << "MP4" << "clip.mp4";
        QTest::newRow("only the last suffix") << "/out/my.clip.final.avi" << "MP4" << "my.clip.final.mp4";
        QTest::newRow("no suffix: appended") << "/out/clip" << "AVI" << "clip.avi";
        QTest::newRow("dot in a folder name") << "/out/v1.2/clip" << "MKV" << "clip.mkv";
        QTest::newRow("bare name") << "clip.wmv" << "3G2" << "clip.3g2";
        QTest::newRow("trailing dot") << "/out/clip." << "TS" << "clip.ts";
        QTest::newRow("blanks kept") << "/out/My Clip (1).mov" << "M4V" << "My Clip (1).m4v";
    }

    void outputName()
    {
        QFETCH(QString, path);
        QFETCH(QString, label);
        QFETCH(QString, name);
        QCOMPARE(profiles::outputNameForFormat(path, label), name);
    }
};

QTEST_MAIN(OutputNameTest)
#include "test_output_name.moc"
