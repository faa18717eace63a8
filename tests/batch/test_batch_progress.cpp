/*
 * Table tests of the progress arithmetic in batch: the row and overall percentages, the remaining
 * time derived from the elapsed time, the status-line text, the free-space threshold for a full
 * disk, and Tally, which keeps the seconds and the count of ended rows. Every function takes plain
 * numbers, so each case can be worked out by hand from its row.
 */
#include "queue/batch_progress.h"

#include <QtTest>

// Percentages, remaining time, the status line and the disk-full threshold.
class TestBatchProgress final : public QObject
{
    Q_OBJECT
private slots:
    void percentages_data()
    {
        QTest::addColumn<int>("secondsIntoRow");
        QTest::addColumn<int>("rowSeconds");
        QTest::addColumn<int>("doneSeconds");
        QTest::addColumn<int>("totalSeconds");
        QTest::addColumn<int>("rowsEnded");
        QTest::addColumn<int>("rowsTotal");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("overall");
        // time=12.34 of a 00:00:50 row, after 50 s done, of 100 s in all
        QTest::newRow("second row of two") << 12 << 50 << 50 << 100 << 1 << 2 << 24 << 62;
        QTest::newRow("start of the batch") << 0 << 50 << 0 << 100 << 0 << 2 << 0 << 0;
        // 61 of 60 s would be 101%; both percentages are held at 100.
        QTest::newRow("time past the row's end is held at 100")
            << 61 << 60 << 0 << 60 << 0 << 1 << 100 << 100;
        // A row of length 0 shows 0%, yet its seconds still count overall: 10 + 3 of 20 s is 65%.
        QTest::newRow("row of unknown length in a timed batch")
            << 3 << 0 << 10 << 20 << 1 << 3 << 0 << 65;
        // With no timed seconds the overall comes from rows instead: 1 ended of 4 is 25%.
        QTest::newRow("total 0: by rows ended") << 3 << 0 << 0 << 0 << 1 << 4 << 0 << 25;
        QTest::newRow("total 0: no row ended yet") << 0 << 0 << 0 << 0 << 0 << 3 << 0 << 0;
        QTest::newRow("total 0: every row ended") << 0 << 0 << 0 << 0 << 3 << 3 << 0 << 100;
        // Zero rows give 0 rather than a division by zero.
        QTest::newRow("no rows at all") << 0 << 0 << 0 << 0 << 0 << 0 << 0 << 0;
    }
    void percentages()
    {
        QFETCH(int, secondsIntoRow);
        QFETCH(int, rowSeconds);
        QFETCH(int, doneSeconds);
        QFETCH(int, totalSeconds);
        QFETCH(int, rowsEnded);
        QFETCH(int, rowsTotal);
        QFETCH(int, row);
        QFETCH(int, overall);
        QCOMPARE(batch::rowPercent(secondsIntoRow, rowSeconds), row);
        QCOMPARE(batch::overallPercent(secondsIntoRow, doneSeconds, totalSeconds, rowsEnded,
                                       rowsTotal),
                 overall);
    }

    void remainingTime_data()
    {
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<qint64>("done");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("remaining");
        // 10 s for 25 of 100 gives 10000 * 75 / 25 = 30000 ms left.
        QTest::newRow("a quarter done") << qint64(10000) << qint64(25) << qint64(100) << qint64(30000);
        // Nothing done gives 0 rather than dividing by zero.
        QTest::newRow("nothing done yet") << qint64(10000) << qint64(0) << qint64(100) << qint64(0);
        // More done than the total gives 0, never a negative time.
        QTest::newRow("more done than the total") << qint64(10000) << qint64(120) << qint64(100) << qint64(0);
    }
    void remainingTime()
    {
        QFETCH(qint64, elapsedMs);
        QFETCH(qint64, done);
        QFETCH(qint64, total);
        QFETCH(qint64, remaining);
        QCOMPARE(batch::remainingMs(elapsedMs, done, total), remaining);
    }

    void statusLine_data()
    {
        QTest::addColumn<int>("overall");
        QTest::addColumn<QString>("text");
        // Two blanks follow each label and five separate the parts; the percentage is not padded,
        // as the 0% row shows.
        QTest::newRow("running")
            << 62 << "Total progress:  62%     Elapsed Time:  00:00:10     Remaining Time:  00:00:06";
        QTest::newRow("just started")
            << 0 << "Total progress:  0%     Elapsed Time:  00:00:10     Remaining Time:  00:00:06";
        // At 100 or below 0 the text is empty, which clears the status line.
        QTest::newRow("complete") << 100 << "";
        QTest::newRow("below 0") << -1 << "";
    }
    void statusLine()
    {
        QFETCH(int, overall);
        QFETCH(QString, text);
        QCOMPARE(batch::statusLine(overall, QStringLiteral("00:00:10"), QStringLiteral("00:00:06")),
                 text);
    }

    void diskFull_data()
    {
        QTest::addColumn<qint64>("freeBytes");
        QTest::addColumn<bool>("full");
        // 5120 bytes is the threshold: any amount below it counts as a full disk.
        QTest::newRow("5119 bytes") << qint64(5119) << true;
        QTest::newRow("5120 bytes") << qint64(5120) << false;
        QTest::newRow("nothing free") << qint64(0) << true;
        // -1, a failed query, is not taken as a full disk.
        QTest::newRow("query failed") << qint64(-1) << false;
    }
    void diskFull()
    {
        QFETCH(qint64, freeBytes);
        QFETCH(bool, full);
        QCOMPARE(batch::diskIsFull(freeBytes), full);
    }

    // A row that reports an error and then ends is counted once.
    void tallyCountsEachRowOnce()
    {
        batch::Tally tally;
        // endRow returns true only the first time a row index ends; the repeat adds nothing, so
        // the sum is 50 + 30 = 80 over two rows.
        QVERIFY(tally.endRow(0, 50));
        QVERIFY(!tally.endRow(0, 50));
        QVERIFY(tally.endRow(2, 30));
        QCOMPARE(tally.doneSeconds(), 80);
        QCOMPARE(tally.rowsEnded(), 2);
        QVERIFY(tally.hasEnded(2) && !tally.hasEnded(1));
        // reset clears both the seconds and the count of ended rows.
        tally.reset();
        QCOMPARE(tally.doneSeconds(), 0);
        QCOMPARE(tally.rowsEnded(), 0);
    }
};

QTEST_GUILESS_MAIN(TestBatchProgress)
#include "test_batch_progress.moc"
