/*
 * Unit tests for the size-estimate helpers and for ConversionJob, the tree-widget row of the
 * conversion queue. Data rows pass strings through megabytesText, then columnText, and through
 * textBefore. Two plain tests cover the rest: one checks a fresh row's texts, alignment, check
 * state and flags, and one checks how encoder arguments fill its data roles and paths.
 */
#include "rows/conversionjob.h"
#include "rows/sizeestimate.h"

#include <QtTest>

class TestJobRow final : public QObject
{
    Q_OBJECT

private slots:
    void sizeEstimate_data();
    void sizeEstimate();
    void columnTextEdges_data();
    void columnTextEdges();
    void textBefore_data();
    void textBefore();
    void newRowLook();
    void rolesAndPaths();
};

void TestJobRow::sizeEstimate_data()
{
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<QString>("video");
    QTest::addColumn<QString>("audio");
    QTest::addColumn<QString>("megabytes");
    QTest::addColumn<QString>("column");

    // 600 s at 1000+128 kb/s gives 600*1128/8 = 84600 kB, and 84600/1024 = 82.617 MB to three
    // decimals; the column keeps one decimal, truncated.
    QTest::newRow("ten minutes 1000+128") << "600" << "1000" << "128" << "82.617" << "82.6MB";
    // "Auto" counts as 0 kb/s, leaving the audio alone: 600*128/8/1024 = 9.375, shown as 9.3MB.
    QTest::newRow("auto video counts 0") << "600" << "Auto" << "128" << "9.375" << "9.3MB";
    QTest::newRow("both empty") << "600" << "" << "" << "0.000" << "0MB";
    QTest::newRow("no duration") << "" << "1000" << "128" << "0.000" << "0MB";
    QTest::newRow("source 1411 kb/s") << "600" << "1411" << "128" << "112.720" << "112.7MB";
    // 57344 s at 1024 kb/s gives 7168 MB; at 1000 MB and above the column divides by 1024, and
    // 7168/1024 = 7 is written without a decimal.
    QTest::newRow("seven gigabytes") << "57344" << "1024" << "0" << "7168.000" << "7GB";
    QTest::newRow("fractional kbps") << "10" << "0.5" << "0.5" << "0.001" << "0MB";
}

void TestJobRow::sizeEstimate()
{
    QFETCH(QString, seconds);
    QFETCH(QString, video);
    QFETCH(QString, audio);
    QFETCH(QString, megabytes);
    QFETCH(QString, column);
    const QString mb = sizeestimate::megabytesText(seconds, video, audio);
    QCOMPARE(mb, megabytes);
    QCOMPARE(sizeestimate::columnText(mb), column);
}

void TestJobRow::columnTextEdges_data()
{
    QTest::addColumn<QString>("megabytes");
    QTest::addColumn<QString>("column");
    QTest::newRow("just below 1000") << "999.960" << "999.9MB";
    // 1000 MB is the first value shown in GB: 1000/1024 = 0.976, truncated to 0.9.
    QTest::newRow("exactly 1000") << "1000.000" << "0.9GB";
    QTest::newRow("1.2 GB") << "1280.000" << "1.2GB";
    QTest::newRow("tenths truncated") << "12.399" << "12.3MB";
    // Text that is not a number is shown as zero.
    QTest::newRow("not a number") << "abc" << "0MB";
}

void TestJobRow::columnTextEdges()
{
    QFETCH(QString, megabytes);
    QFETCH(QString, column);
    QCOMPARE(sizeestimate::columnText(megabytes), column);
}

void TestJobRow::textBefore_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("result");
    QTest::newRow("kilobits") << "1500K" << "K" << "1500";
    QTest::newRow("no unit") << "1500" << "K" << "1500";
    QTest::newRow("frames") << "29.97fps" << "f" << "29.97";
    // A word without the marker comes back whole.
    QTest::newRow("auto kept") << "Auto" << "K" << "Auto";
}

void TestJobRow::textBefore()
{
    QFETCH(QString, text);
    QFETCH(QString, marker);
    QFETCH(QString, result);
    QCOMPARE(sizeestimate::textBefore(text, marker), result);
}

void TestJobRow::newRowLook()
{
    ConversionJob job(QStringLiteral("clip.avi"), QStringLiteral("00:01:23"),
                      QStringLiteral("clip.mp4"));
    const QStringList texts{"", "clip.avi", "Ready", "00:01:23", "00:01:23", "", "clip.mp4"};
    for (int column = 0; column < texts.size(); ++column) {
        QCOMPARE(job.text(column), texts.at(column));
        // 0x84 is Qt::AlignHCenter | Qt::AlignVCenter, expected on every column.
        QCOMPARE(job.textAlignment(column), 0x84);
    }
    QCOMPARE(job.checkState(CheckColumn), Qt::Checked);
    // 49 is Qt::ItemIsEnabled (32) | Qt::ItemIsUserCheckable (16) | Qt::ItemIsSelectable (1).
    QCOMPARE(int(job.flags()), 49);
    QCOMPARE(ConversionJob::from(&job), &job);
    QTreeWidgetItem plain;
    // from() returns the job only for a ConversionJob item; a plain item or a null pointer gives
    // nullptr.
    QVERIFY(ConversionJob::from(&plain) == nullptr);
    QVERIFY(ConversionJob::from(nullptr) == nullptr);
}

void TestJobRow::rolesAndPaths()
{
    ConversionJob job(QStringLiteral("a.avi"), QString(), QStringLiteral("a.mp4"));
    // The paths are not taken from the constructor's file names, so they stay empty until
    // setEncoderArgs is called.
    QCOMPARE(job.sourcePath(), QString());
    QCOMPARE(job.outputPath(), QString());
    const QStringList args{"-ss", "1", "-t", "2", "-i", "/m/a.avi", "-y", "/out/a.mp4"};
    job.setEncoderArgs(args);
    // Role 32 is Qt::UserRole and holds the whole list; the source path is the word after "-i",
    // and the output path is the last word.
    QCOMPARE(job.data(NameColumn, 32).toStringList(), args);
    QCOMPARE(job.sourcePath(), QStringLiteral("/m/a.avi"));
    QCOMPARE(job.outputPath(), QStringLiteral("/out/a.mp4"));
    job.setOriginal(SourceFrameSizeRole, QStringLiteral("640x480"));
    QCOMPARE(job.data(OriginalColumn, 34).toString(), QStringLiteral("640x480"));
    // A "-i" with no word after it yields no source path.
    QCOMPARE(argumentSourcePath({"-i"}), QString());
}

QTEST_MAIN(TestJobRow)
#include "test_job_row.moc"
