/*
 * Runs the holdix helper against real process groups. It must suspend and resume every member of a
 * group, write a remaining count when continuing, refuse unsuitable targets with exit code 1 or 2,
 * and list running encoder processes. Each group is a shell with two sleeping children started as
 * a group leader. The group is watched through /proc stat states until it settles and is ended
 * through the same helper's forced stop, so no sleeper outlives its case.
 */
#include "platform/groupleaderprocess.h"
#include "platform/linuxprocessgroupcontrol.h"
#include "platform/procstat.h"
#include "../batch/groupwait.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <functional>
#include <unistd.h>

namespace {

const QString holdixPath = QStringLiteral(ZV_PROGRAM_DIR "/holdix");
// Upper bound in milliseconds for groupSettles. A stop or continue reaches each member on its own
// schedule, so the states are polled rather than read once.
constexpr int settleMs = 3000;

struct HoldixRun
{
    int exitCode = -1;
    QByteArray standardOutput;
    QByteArray standardError;
};

// Runs the helper once and collects its exit code and both outputs. A run longer than 10 s is
// killed and returns exitCode -1, which fails every comparison with 0, 1 or 2 below.
HoldixRun runHoldix(const QStringList &arguments)
{
    QProcess helper;
    helper.start(holdixPath, arguments);
    HoldixRun run;
    if (!helper.waitForFinished(10000)) {
        helper.kill();
        helper.waitForFinished();
        return run;
    }
    run.exitCode = helper.exitCode();
    run.standardOutput = helper.readAllStandardOutput();
    run.standardError = helper.readAllStandardError();
    return run;
}

// Waits until every live member of the group passes the test (true) or settleMs ran out.
bool groupSettles(qint64 groupId, int expectedMembers, const std::function<bool(char)> &stateOk)
{
    QDeadlineTimer deadline(settleMs);
    while (!deadline.hasExpired()) {
        const QVector<qint64> members = liveGroupMembers(groupId);
        // A group with more or fewer live members than expected fails this round, and the loop
        // polls again after 10 ms.
        bool allOk = members.size() == expectedMembers;
        for (qint64 pid : members) {
            ProcStat stat;
            // A member whose stat cannot be read also fails this round instead of being skipped.
            allOk = allOk && readProcStat(pid, &stat) && stateOk(stat.state);
        }
        if (allOk)
            return true;
        QThread::msleep(10);
    }
    return false;
}

// 'T' is the stopped state in /proc stat. A sleeping ('S') or running ('R') member counts as
// running and never as stopped.
bool isStopped(char state) { return state == 'T'; }
bool isRunning(char state) { return state == 'S' || state == 'R'; }

// A shell with two sleeping children, all in one new group: three members.
constexpr int groupSize = 3;
void startGroup(GroupLeaderProcess &process)
{
    // sh -c puts two sleep children in the background and waits on them, so the group holds three
    // processes for up to 60 s.
    process.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), QStringLiteral("sleep 60 & sleep 60 & wait")});
    QVERIFY(process.waitForStarted());
    // A group leader's process id is its group id, so processId() names the group to watch.
    QVERIFY(groupSettles(process.processId(), groupSize, isRunning));
}

void endGroup(GroupLeaderProcess &process)
{
    // Ends the group through the helper's forced stop, which takes the shell and both sleepers
    // together. The wait of up to 5 s afterwards reaps the shell.
    LinuxProcessGroupControl control(holdixPath, 500);
    groupwait::forceStop(control, pid_t(process.processId()));
    process.waitForFinished(5000);
}

} // namespace

// The suspend helper against real process groups.
class TestHoldix final : public QObject
{
    Q_OBJECT
private slots:
    void suspendAndResumeTheWholeGroup()
    {
        GroupLeaderProcess group;
        startGroup(group);
        const qint64 pid = group.processId();
        LinuxProcessGroupControl control(holdixPath);

        // Each step must report success and then be seen on all three members, since a successful
        // call alone does not show that every process took the signal.
        QVERIFY(groupwait::suspend(control, pid_t(pid)));
        QVERIFY2(groupSettles(pid, groupSize, isStopped), "not every member is in state T");
        QVERIFY(groupwait::resume(control, pid_t(pid)));
        QVERIFY2(groupSettles(pid, groupSize, isRunning), "a member is still stopped");
        endGroup(group);
    }

    void continueWritesTheRemainingCount()
    {
        GroupLeaderProcess group;
        startGroup(group);
        const QString pid = QString::number(group.processId());
        // A bare pid suspends the group. Adding /r continues it, and the count it writes on
        // standard error must be exactly the single character 0.
        QCOMPARE(runHoldix({pid}).exitCode, 0);
        const HoldixRun resumed = runHoldix({pid, QStringLiteral("/r")});
        QCOMPARE(resumed.exitCode, 0);
        QCOMPARE(resumed.standardError, QByteArray("0"));
        QVERIFY(groupSettles(group.processId(), groupSize, isRunning));
        endGroup(group);
    }

    void refusesWhatItMustNotTouch_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("exitCode");
        // Exit code 1 marks a target the helper refuses for what it is: a process without a group
        // of its own, or the caller itself. Code 2 marks arguments it will not use, among them a
        // non-number, process 1 and an unknown option.
        QTest::newRow("child without a group of its own") << "child" << "" << 1;
        QTest::newRow("the caller itself") << "self" << "" << 1;
        QTest::newRow("the caller itself, continue") << "self" << "/r" << 1;
        QTest::newRow("not a number") << "abc" << "" << 2;
        QTest::newRow("process 1") << "1" << "" << 2;
        QTest::newRow("unknown option") << "child" << "/x" << 2;
    }
    void refusesWhatItMustNotTouch()
    {
        QFETCH(QString, target);
        QFETCH(QString, option);
        QFETCH(int, exitCode);

        QProcess child; // shares the test's process group
        child.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        QVERIFY(child.waitForStarted());
        if (target == QLatin1String("child"))
            target = QString::number(child.processId());
        else if (target == QLatin1String("self"))
            target = QString::number(::getpid());
        // The option is appended only when the row sets one, so the other rows run the helper with
        // just the target.
        QStringList arguments{target};
        if (!option.isEmpty())
            arguments << option;

        QCOMPARE(runHoldix(arguments).exitCode, exitCode);
        // Gives a stop signal, had one been sent, time to take effect before the child's state is
        // read.
        QThread::msleep(50);
        ProcStat stat;
        QVERIFY(readProcStat(child.processId(), &stat));
        // The child must still be sleeping or running, so a refused target is left untouched.
        QVERIFY(isRunning(stat.state));
        child.kill();
        child.waitForFinished();
    }

    void listsEncoderProcesses()
    {
        QTemporaryDir folder;
        const QString encoder = folder.filePath(QStringLiteral("zumo-08"));
        // A copy of sleep under the encoder's name. The owner-only read and execute bits are
        // enough to start it.
        QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), encoder));
        QFile::setPermissions(encoder, QFile::ReadOwner | QFile::ExeOwner);
        GroupLeaderProcess process;
        process.start(encoder, {QStringLiteral("60")});
        QVERIFY(process.waitForStarted());

        const HoldixRun listing = runHoldix({});
        QCOMPARE(listing.exitCode, 0);
        // The listing names each encoder with .exe appended, one "PID <pid> <name>" line per
        // process.
        const QByteArray line = "PID " + QByteArray::number(process.processId()) + " zumo-08.exe\n";
        QVERIFY2(listing.standardOutput.contains(line), listing.standardOutput.constData());
        endGroup(process);
    }
};

QTEST_GUILESS_MAIN(TestHoldix)
#include "test_holdix.moc"
