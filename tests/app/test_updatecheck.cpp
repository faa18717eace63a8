/*
 * Tests the update check: the isDue rule with cycleDays, how decideOnFile reads and rewrites an
 * INI settings file, and how startUpdater launches the updater. The settings sit under /config,
 * with update1 as the on switch, update2 as the cycle and data as the day of the year of the last
 * check. writeSettings writes only valid values, so an invalid QVariant leaves its key absent, and
 * readSettings reads all three keys back. Launches go through a RecordingDetachedStarter so the
 * program and its arguments can be compared, and the last slot runs the real updater copied from
 * the build folder.
 */
#include "app/startup.h"
#include "app/updatecheck.h"
#include "platform/detachedstart.h"
#include "tests/support/fifo_watch.h"

#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Values of the three settings keys; an invalid QVariant means that key is absent from the file.
struct Stored
{
    QVariant on, cycle, day;
};

void writeSettings(const QString &path, const Stored &values)
{
    QSettings settings(path, QSettings::IniFormat);
    if (values.on.isValid())
        settings.setValue(QStringLiteral("/config/update1"), values.on);
    if (values.cycle.isValid())
        settings.setValue(QStringLiteral("/config/update2"), values.cycle);
    if (values.day.isValid())
        settings.setValue(QStringLiteral("/config/data"), values.day);
}

Stored readSettings(const QString &path)
{
    QSettings settings(path, QSettings::IniFormat);
    return {settings.value(QStringLiteral("/config/update1")),
            settings.value(QStringLiteral("/config/update2")),
            settings.value(QStringLiteral("/config/data"))};
}
} // namespace

class TestUpdateCheck final : public QObject
{
    Q_OBJECT

private slots:
    // The rule over days of the year and cycles, the gap taken from today's month.
    void dueRule_data()
    {
        QTest::addColumn<int>("cycle");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("lastDay");
        QTest::addColumn<bool>("due");
        // Day 106 of its year: January 1 plus 105 days. So from a last day of 100, this date is 6
        // days on and the next date is 7 days on, which shows that a weekly gap is 7 days.
        const QDate day106 = QDate(2025, 1, 1).addDays(105);
        QTest::newRow("weekly, 6 days") << 1 << day106 << 100 << false;
        QTest::newRow("weekly, 7 days") << 1 << day106.addDays(1) << 100 << true;
        QTest::newRow("daily, same day") << 0 << QDate(2025, 3, 1) << 60 << false;
        QTest::newRow("daily, next day") << 0 << QDate(2025, 3, 2) << 60 << true;
        QTest::newRow("daily, after New Year") << 0 << QDate(2026, 1, 2) << 364 << false;
        QTest::newRow("daily, a year on") << 0 << QDate(2026, 12, 31) << 364 << true;
        // With a 28-day February the monthly gap is 28: today is day 59, so a last day of 31 is
        // due and 32 is not. In the leap row, day 60 minus 32 is 28, short of a 29-day gap.
        QTest::newRow("monthly, February, 27 days") << 2 << QDate(2025, 2, 28) << 32 << false;
        QTest::newRow("monthly, February, 28 days") << 2 << QDate(2025, 2, 28) << 31 << true;
        QTest::newRow("monthly, leap February, 28") << 2 << QDate(2024, 2, 29) << 32 << false;
        // March has 31 days and today is day 90: from day 60 only 30 days have passed, while from
        // day 59 the full 31 have.
        QTest::newRow("monthly, March, 30 days") << 2 << QDate(2025, 3, 31) << 60 << false;
        QTest::newRow("monthly, March, 31 days") << 2 << QDate(2025, 3, 31) << 59 << true;
        // A gap that ends beyond the year is taken up again after New Year.
        QTest::newRow("weekly from 359, Dec 31") << 1 << QDate(2025, 12, 31) << 359 << false;
        // 359 plus 7 is 366, one past 365, so the gap wraps and the check falls due on day 1; from
        // 360 it ends at 367, which becomes day 2.
        QTest::newRow("weekly from 359, day 1") << 1 << QDate(2026, 1, 1) << 359 << true;
        QTest::newRow("weekly from 360, day 1") << 1 << QDate(2026, 1, 1) << 360 << false;
        QTest::newRow("weekly from 360, day 2") << 1 << QDate(2026, 1, 2) << 360 << true;
        // January has 31 days, so 335 plus 31 gives 366, which wraps to day 1.
        QTest::newRow("monthly from 335, day 1") << 2 << QDate(2026, 1, 1) << 335 << true;
        // From day 366 a daily gap ends at 367, which wraps to day 2, so day 1 is not due and day
        // 2 is.
        QTest::newRow("daily from 366, day 1") << 0 << QDate(2025, 1, 1) << 366 << false;
        QTest::newRow("daily from 366, day 2") << 0 << QDate(2025, 1, 2) << 366 << true;
        QTest::newRow("daily from 360, day 1") << 0 << QDate(2026, 1, 1) << 360 << false;
        // The last day of a leap year is day 366.
        QTest::newRow("daily from 366, leap Dec 31") << 0 << QDate(2024, 12, 31) << 366 << false;
        // In a leap year today can reach day 366, so a daily check from 365 is due on that day.
        QTest::newRow("daily from 365, leap Dec 31") << 0 << QDate(2024, 12, 31) << 365 << true;
    }
    // Only day-of-year numbers reach isDue, so the year boundary is handled by the numbers alone.
    void dueRule()
    {
        QFETCH(int, cycle);
        QFETCH(QDate, today);
        QFETCH(int, lastDay);
        QFETCH(bool, due);
        QCOMPARE(updatecheck::isDue(today.dayOfYear(), lastDay,
                                    updatecheck::cycleDays(cycle, today)),
                 due);
    }

    // The decision on the settings file: what it writes and whether it starts.
    void decisionOnFile_data()
    {
        QTest::addColumn<QVariant>("on");
        QTest::addColumn<QVariant>("cycle");
        QTest::addColumn<QVariant>("day");
        QTest::addColumn<bool>("due");
        QTest::addColumn<QVariant>("cycleAfter");
        QTest::addColumn<QVariant>("dayAfter");
        QTest::addColumn<QDate>("today");
        // Day 100: 31 plus 28 plus 31 days for the first three months, then 10.
        const QDate day100(2025, 4, 10);
        // A fresh file is not due, but it gets cycle 0 and today's day written, so the next
        // decision has a starting day.
        QTest::newRow("fresh file") << QVariant() << QVariant() << QVariant() << false
                                    << QVariant(0) << QVariant(100) << day100;
        // When switched off, neither key is written.
        QTest::newRow("switched off") << QVariant(false) << QVariant() << QVariant() << false
                                      << QVariant() << QVariant() << day100;
        QTest::newRow("weekly, not due") << QVariant() << QVariant(1) << QVariant(94) << false
                                         << QVariant(1) << QVariant(94) << day100;
        QTest::newRow("weekly, due") << QVariant(true) << QVariant(1) << QVariant(93) << true
                                     << QVariant(1) << QVariant(100) << day100;
        // An out-of-range cycle is treated as daily and rewritten as 0. From day 99 one day has
        // passed, so the check is due and today's day is stored.
        QTest::newRow("cycle 5 like absent") << QVariant() << QVariant(5) << QVariant(99) << true
                                             << QVariant(0) << QVariant(100) << day100;
        QTest::newRow("cycle -1 like absent") << QVariant() << QVariant(-1) << QVariant(99)
                                              << true << QVariant(0) << QVariant(100) << day100;
        // The stored day equals today, so even the daily cycle that the text falls back to is not
        // due.
        QTest::newRow("cycle text like absent") << QVariant() << QVariant("weekly")
                                                << QVariant(100) << false << QVariant(0)
                                                << QVariant(100) << day100;
        // 366 plus 1 wraps to day 2, and day 100 is past it, so the check is due.
        QTest::newRow("daily from day 366") << QVariant() << QVariant(0) << QVariant(366) << true
                                            << QVariant(0) << QVariant(100) << day100;
        QTest::newRow("daily from day 366, decided on a leap year's day 366")
            << QVariant() << QVariant(0) << QVariant(366) << false << QVariant(0) << QVariant(366)
            << QDate(2024, 12, 31);
        // Day 0 is handled like a fresh file: not due, with cycle 0 and today's day written.
        QTest::newRow("day 0 like absent") << QVariant() << QVariant(0) << QVariant(0) << false
                                           << QVariant(0) << QVariant(100) << day100;
    }
    void decisionOnFile()
    {
        QFETCH(QVariant, on);
        QFETCH(QVariant, cycle);
        QFETCH(QVariant, day);
        QFETCH(bool, due);
        QFETCH(QVariant, cycleAfter);
        QFETCH(QVariant, dayAfter);
        QFETCH(QDate, today);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("nowfolder.ini"));
        writeSettings(path, {on, cycle, day});
        const updatecheck::Decision decision =
            updatecheck::decideOnFile(path, today);
        QCOMPARE(decision.due, due);
        // When update1 is absent the check counts as enabled.
        QCOMPARE(decision.enabled, on.isValid() ? on.toBool() : true);
        const Stored after = readSettings(path);
        // Values are compared as strings because values read back from an INI file are text. The
        // validity check then tells an absent key apart from an empty one.
        QCOMPARE(after.cycle.toString(), cycleAfter.toString());
        QCOMPARE(after.day.toString(), dayAfter.toString());
        QCOMPARE(after.cycle.isValid(), cycleAfter.isValid());
    }

    // A settings file that is a named pipe is never opened: the check decides as on
    // a fresh file (not due) and the pipe stays.
    void decisionOnPipe()
    {
        QTemporaryDir folder;
        FifoReaderWatch pipe(folder.filePath(QStringLiteral("nowfolder.ini")));
        QVERIFY(pipe.isMade());
        const updatecheck::Decision decision =
            updatecheck::decideOnFile(folder.filePath(QStringLiteral("nowfolder.ini")),
                                      QDate(2025, 4, 10));
        // A settings file that cannot be read still gives the same result as the fresh-file row:
        // enabled and not due.
        QVERIFY(decision.enabled);
        QVERIFY(!decision.due);
        QCOMPARE(pipe.readers(), 0);
        QVERIFY(pipe.isStillPipe());
    }

    // The updater is started by its path in the program folder with the exact
    // list; its download folder is created there and is the one removed at start.
    void startsUpdaterWithItsArguments()
    {
        QTemporaryDir program;
        RecordingDetachedStarter starter;
        QVERIFY(updatecheck::startUpdater(starter, program.path()));
        QCOMPARE(starter.starts.size(), 1);
        QCOMPARE(starter.starts.at(0).program, program.path() + "/upDates");
        const QString download = program.path() + "/ruvoruRez/";
        // Compared in full and in order; the -p3 value is the download folder with its trailing
        // slash.
        QCOMPARE(starter.starts.at(0).arguments,
                 (QStringList{"-p1", "https://zavizov.example.org/update/latest.xml", "-p2",
                              "https://zavizov.example.org/download/Zavizov", "-p3", download,
                              "-v", "2.1.2.367"}));
        // startUpdater has already created the download folder, and removeUpdaterLeftovers deletes
        // that same folder, which ties the two paths together.
        QVERIFY(QFileInfo(download).isDir());
        removeUpdaterLeftovers(program.path());
        QVERIFY(!QFileInfo::exists(download));
    }

    // The updater records its call in its own folder, downloads nothing and ends
    // with 0; the download folder stays empty, so the start-up removal works.
    void updaterRecordsItsCall()
    {
        QTemporaryDir program;
        const QString updater = program.filePath(QStringLiteral("upDates"));
        // ZV_PROGRAM_DIR gives the folder of the built updater. The copy is placed in the
        // temporary program folder, so its log and download folder are created there.
        QVERIFY(QFile::copy(QStringLiteral(ZV_PROGRAM_DIR "/upDates"), updater));
        RecordingDetachedStarter starter;
        updatecheck::startUpdater(starter, program.path());
        QStringList arguments = starter.starts.at(0).arguments;
        // An extra argument containing a line break checks that each call stays on one log line:
        // it must come back with a space instead of the newline.
        arguments << QStringLiteral("two\nlines");

        // Two runs must produce two log lines, so each call appends to the log rather than
        // replacing it.
        for (int run = 0; run < 2; ++run) {
            QProcess process;
            // The working directory is elsewhere, so the log can only appear in the program folder
            // if the updater writes it next to itself.
            process.setWorkingDirectory(QDir::tempPath());
            process.start(updater, arguments);
            QVERIFY(process.waitForFinished());
            QCOMPARE(process.exitStatus(), QProcess::NormalExit);
            QCOMPARE(process.exitCode(), 0);
        }
        QFile log(program.filePath(QStringLiteral("upDates.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QStringList fields = lines.at(0).split('\t');
        // Each line starts with an ISO date-time, followed by the arguments, all separated by
        // tabs.
        QVERIFY(QDateTime::fromString(fields.takeFirst(), Qt::ISODate).isValid());
        arguments.last() = QStringLiteral("two lines");
        QCOMPARE(fields, arguments);
        QVERIFY(QDir(program.path() + "/ruvoruRez").isEmpty());
        removeUpdaterLeftovers(program.path());
        QVERIFY(!QFileInfo::exists(program.path() + "/ruvoruRez"));
    }
};

QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "test_updatecheck.moc"
