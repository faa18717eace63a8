/*
 * Tests the Linux platform classes against real processes and the real file system: ending a
 * child's process group with LinuxProcessGroupControl, refusing targets outside this test's
 * children, parsing /proc stat lines, the order in which LinuxSystemShutdown tries its two ways to
 * power off, and free-space queries. Process tests start /bin/sh scripts either through
 * GroupLeaderProcess or through a plain QProcess, and drive the control through the groupwait
 * helpers, which block on its done signals with timeouts. Each stop test then checks that no
 * member of the group is still alive and that a second stop finds nothing running.
 */
#include "platform/groupleaderprocess.h"
#include "platform/linuxfreespace.h"
#include "platform/linuxprocessgroupcontrol.h"
#include "platform/linuxsystemshutdown.h"
#include "platform/procstat.h"
#include "groupwait.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <unistd.h>


namespace {

// ZV_PROGRAM_DIR must expand to a string literal, since it is pasted in front of "/holdix"; both
// process tests pass this path to the control.
const QString holdixPath = QStringLiteral(ZV_PROGRAM_DIR "/holdix");
// Passed as the second constructor argument of every control here; a small value keeps the rows
// short.
constexpr int shortGraceMs = 300;

// Polls every 10 ms for up to 3 s until the group has exactly count live members, so the stop is
// tried on the whole group and not on a group whose background sleeps have not started yet.
bool waitForMembers(qint64 groupId, int count)
{
    QDeadlineTimer deadline(3000);
    while (!deadline.hasExpired()) {
        if (liveGroupMembers(groupId).size() == count)
            return true;
        QThread::msleep(10);
    }
    return false;
}

} // namespace

// Ending the encoder's group, reading /proc, power-off order and free space.
class TestBatchPlatform final : public QObject
{
    Q_OBJECT
private slots:
    void forceStop_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("ownGroup");
        QTest::addColumn<int>("members");
        QTest::addColumn<bool>("pausedFirst");
        QTest::addColumn<ProcessGroupControl::StopOutcome>("outcome");
        // The shell plus its two sleeps are the three members the rows wait for; wait keeps the
        // shell alive until both sleeps end.
        const QString obeys = QStringLiteral("sleep 60 & sleep 60 & wait");
        // With trap '' TERM the shell ignores SIGTERM, and the sleeps it starts inherit that
        // ignored signal, so only a kill ends this group.
        const QString ignores = QStringLiteral("trap '' TERM; sleep 60 & sleep 60 & wait");
        QTest::newRow("group that obeys SIGTERM")
            << obeys << true << 3 << false << ProcessGroupControl::StopOutcome::Ended;
        QTest::newRow("paused group")
            << obeys << true << 3 << true << ProcessGroupControl::StopOutcome::Ended;
        QTest::newRow("group that ignores SIGTERM is killed")
            << ignores << true << 3 << false << ProcessGroupControl::StopOutcome::Killed;
        // exec turns the shell into sleep inside the test's own process group, so there are no
        // members to wait for and only this one process may be ended.
        QTest::newRow("child without a group of its own is ended alone")
            << QStringLiteral("exec sleep 60") << false << 0 << false
            << ProcessGroupControl::StopOutcome::Ended;
    }
    void forceStop()
    {
        QFETCH(QString, script);
        QFETCH(bool, ownGroup);
        QFETCH(int, members);
        QFETCH(bool, pausedFirst);
        QFETCH(ProcessGroupControl::StopOutcome, outcome);

        GroupLeaderProcess groupChild;
        QProcess plainChild;
        // Both objects live for the whole test; the reference picks one so the remaining steps are
        // shared by every row.
        QProcess &child = ownGroup ? static_cast<QProcess &>(groupChild) : plainChild;
        child.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
        QVERIFY(child.waitForStarted());
        const qint64 pid = child.processId();
        // The child leads its own group here, so its pid is also the group id that waitForMembers
        // looks up.
        if (ownGroup)
            QVERIFY(waitForMembers(pid, members));
        LinuxProcessGroupControl control(holdixPath, shortGraceMs);
        // Pausing the group first checks that a stop still ends members that are suspended, with
        // the same Ended outcome.
        if (pausedFirst)
            QVERIFY(groupwait::suspend(control, pid));

        QCOMPARE(groupwait::forceStop(control, pid), outcome);
        // Every member must be gone once the outcome is reported, not only the process that was
        // started.
        QVERIFY(liveGroupMembers(pid).isEmpty());
        // The QProcess may not yet have noticed the end; waitForFinished gives it up to 3 s to do
        // so.
        QVERIFY(child.state() == QProcess::NotRunning || child.waitForFinished(3000));
        // A second request for the same id must report NotRunning.
        QCOMPARE(groupwait::forceStop(control, pid), ProcessGroupControl::StopOutcome::NotRunning);
    }

    void forceStopRefusesForeignTargets()
    {
        LinuxProcessGroupControl control(holdixPath, shortGraceMs);
        QCOMPARE(groupwait::forceStop(control, ::getpid()), ProcessGroupControl::StopOutcome::Refused);
        QCOMPARE(groupwait::forceStop(control, ::getpgrp()), ProcessGroupControl::StopOutcome::Refused);
        QCOMPARE(groupwait::forceStop(control, 1), ProcessGroupControl::StopOutcome::Refused);
        // Zero is refused as well; in kill() it would name the caller's own process group.
        QCOMPARE(groupwait::forceStop(control, 0), ProcessGroupControl::StopOutcome::Refused);
        // The parent of this test is not a child of it: left alone.
        const ProcessGroupControl::StopOutcome parent = groupwait::forceStop(control, ::getppid());
        // Either answer leaves the parent alone, so both pass.
        QVERIFY(parent == ProcessGroupControl::StopOutcome::Refused
                || parent == ProcessGroupControl::StopOutcome::NotRunning);
    }

    void parseProcStat_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("state");
        QTest::addColumn<qint64>("parent");
        QTest::addColumn<qint64>("group");
        QTest::newRow("sleeping process")
            << QByteArray("4242 (sleep) S 4200 4242 4100 0 -1 4194560 97 0\n") << true << "S"
            << qint64(4200) << qint64(4242);
        // The name runs up to the last closing parenthesis, so "a) b (c)" stays the name and T is
        // read as the state.
        QTest::newRow("name with blanks and parentheses")
            << QByteArray("77 (a) b (c)) T 1 70 70 0") << true << "T" << qint64(1) << qint64(70);
        QTest::newRow("zombie") << QByteArray("9 (zumo-08) Z 8 9 8") << true << "Z" << qint64(8)
                                << qint64(9);
        // Without parentheses there is no name to skip, and the line is rejected.
        QTest::newRow("no name") << QByteArray("9 zumo S 8 9") << false << "" << qint64(0)
                                 << qint64(0);
        // The group id is missing after the parent pid, so the line is rejected.
        QTest::newRow("cut short") << QByteArray("9 (zumo) S 8") << false << "" << qint64(0)
                                   << qint64(0);
    }
    void parseProcStat()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, ok);
        QFETCH(QString, state);
        QFETCH(qint64, parent);
        QFETCH(qint64, group);
        ProcStat stat;
        // Rows that expect false only check the result; the fields of stat are then left
        // unchecked.
        QCOMPARE(::parseProcStat(text, &stat), ok);
        if (ok) {
            // The state is a single char, compared here as a one-letter string.
            QCOMPARE(QString(QLatin1Char(stat.state)), state);
            QCOMPARE(stat.parentPid, parent);
            QCOMPARE(stat.groupId, group);
        }
    }

    // logind first; "systemctl poweroff" only when logind refuses. Stand-ins only.
    void powerOffOrder_data()
    {
        QTest::addColumn<bool>("logindAccepts");
        QTest::addColumn<bool>("systemctlAccepts");
        QTest::addColumn<QStringList>("ways");
        QTest::addColumn<bool>("result");
        QTest::newRow("logind accepts") << true << true << QStringList{"logind"} << true;
        QTest::newRow("logind refuses, systemctl accepts")
            << false << true << QStringList{"logind", "systemctl"} << true;
        QTest::newRow("both refuse") << false << false << QStringList{"logind", "systemctl"} << false;
    }
    void powerOffOrder()
    {
        QFETCH(bool, logindAccepts);
        QFETCH(bool, systemctlAccepts);
        QFETCH(QStringList, ways);
        QFETCH(bool, result);
        // Each stand-in answers from the event loop, as the real ways do.
        QStringList tried;
        // The first function is the logind way and the second the systemctl way; tried records the
        // calls so their order can be compared with ways.
        LinuxSystemShutdown shutdown(
            [&](SystemShutdown::Done done) {
                tried << QStringLiteral("logind");
                // Answering from a zero-length timer means each answer arrives only after the call
                // that asked has returned.
                QTimer::singleShot(0, [done, logindAccepts] { done(logindAccepts); });
            },
            [&](SystemShutdown::Done done) {
                tried << QStringLiteral("systemctl");
                QTimer::singleShot(0, [done, systemctlAccepts] { done(systemctlAccepts); });
            });
        int answers = 0;
        // Starting from the opposite of the expected result makes a callback that never assigns
        // fail the comparison.
        bool accepted = !result;
        shutdown.powerOff([&](bool answer) {
            ++answers;
            accepted = answer;
        });
        // powerOff must return before any answer has reached the callback.
        QCOMPARE(answers, 0); // nothing waits for an answer
        // QTRY_COMPARE runs the event loop until the queued answers are delivered, and the
        // callback must then have run exactly once.
        QTRY_COMPARE(answers, 1);
        QCOMPARE(accepted, result);
        QCOMPARE(tried, ways);
    }

    void freeSpace()
    {
        QTemporaryDir folder;
        const LinuxFreeSpace space;
        QVERIFY(space.bytesAvailable(folder.path()) > 0);
        // A folder that does not exist yet is measured on its parent's volume.
        QVERIFY(space.bytesAvailable(folder.filePath(QStringLiteral("not/yet"))) > 0);
        // An empty path gives -1, the value the progress tests treat as a failed query rather than
        // a full disk.
        QCOMPARE(space.bytesAvailable(QString()), qint64(-1));
    }
};

QTEST_GUILESS_MAIN(TestBatchPlatform)
#include "test_batch_platform.moc"
