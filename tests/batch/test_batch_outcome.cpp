/*
 * Table tests of batch::rowOutcome, which judges one encoder run from its RunFacts, and of the
 * word statusWord gives for that judgement. Every row sets the same six facts and expects one of
 * three words: finished, error or stopped.
 */
#include "queue/batch_outcome.h"

#include <QtTest>

// A row shows "finished" only for a clean, complete run.
class TestBatchOutcome final : public QObject
{
    Q_OBJECT
private slots:
    void rowOutcome_data()
    {
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("errorSeen");
        QTest::addColumn<bool>("statistics");
        QTest::addColumn<bool>("crashed");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("word");
        //                                     stop   refuse error  stats  crash  code
        QTest::newRow("clean run")          << false << false << false << true  << false << 0 << "finished";
        // Finished needs statistics, exit code 0, no error text, no crash, no refusal and no stop;
        // the rows below each break one of these and get error.
        QTest::newRow("silent exit 1")      << false << false << false << false << false << 1 << "error";
        QTest::newRow("exit 0 without statistics") << false << false << false << false << false << 0 << "error";
        QTest::newRow("statistics, then exit 1") << false << false << false << true << false << 1 << "error";
        QTest::newRow("decode error, then statistics") << false << false << true << true << false << 0 << "error";
        QTest::newRow("killed by a signal") << false << false << false << true  << true  << 0 << "error";
        // A refusal alone, even with exit code 0, is enough for error.
        QTest::newRow("output would overwrite a source") << false << true << false << false << false << 0 << "error";
        // A user stop outranks everything: a crash here, or exit code 1 after an error in the next
        // row, still gives stopped.
        QTest::newRow("stopped by the user") << true << false << false << false << true  << 0 << "stopped";
        QTest::newRow("stopped after an error") << true << false << true << false << false << 1 << "stopped";
    }
    void rowOutcome()
    {
        QFETCH(bool, stopped);
        QFETCH(bool, refused);
        QFETCH(bool, errorSeen);
        QFETCH(bool, statistics);
        QFETCH(bool, crashed);
        QFETCH(int, exitCode);
        QFETCH(QString, word);
        batch::RunFacts facts;
        facts.stoppedByUser = stopped;
        facts.refused = refused;
        facts.errorSeen = errorSeen;
        facts.statisticsSeen = statistics;
        facts.crashed = crashed;
        facts.exitCode = exitCode;
        // The words are compared rather than the enum values, so the test also pins the text a row
        // shows.
        QCOMPARE(batch::statusWord(batch::rowOutcome(facts)), word);
    }
};

QTEST_GUILESS_MAIN(TestBatchOutcome)
#include "test_batch_outcome.moc"
