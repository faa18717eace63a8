// One running Zavizov at a time for each user: the application object hears later
// starts, and the program itself (run from a copy of its program folder) ends a
// second start with exit code 0 and starts normally after a first instance was
// killed with SIGKILL; another user's instance does not stop it.
//
// The test's own TMPDIR keeps its segments apart from any Zavizov running on the
// machine. Each program start gets a home of its own: its default output folder
// appears only when it went on as the first instance and built its window.
#include "app/singleapplication.h"
#include "tests/support/program_folder.h"

#include <QDir>
#include <QProcess>
#include <QSharedMemory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// Run as "--send KEY TEXT": a later start that writes TEXT for the running one.
int sendAsLaterStart(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SingleInstanceChannel channel(QString::fromLocal8Bit(argv[2]));
    return channel.isRunning() && channel.sendMessage(QString::fromUtf8(argv[3])) ? 0 : 2;
}

QString ownKey()
{
    return QStringLiteral("zv-app-test-%1").arg(QCoreApplication::applicationPid());
}

constexpr int startTimeoutMs = 20000;

// The segment key of the program's instance for a user.
QString programKeyFor(unsigned userId)
{
    return userInstanceKey(QStringLiteral("some unique key string"), userId);
}

} // namespace

class TestProgramInstances final : public QObject
{
    Q_OBJECT

    QString scratch = QDir::currentPath();
    TestProgramFolder programFolder;

    QString homeFor(const QString &name) const { return scratch + QStringLiteral("/home-") + name; }

    // The program's default output folder under that home: made by the window's constructor.
    QString outputFolderFor(const QString &name) const
    {
        return homeFor(name) + QStringLiteral("/Documents/Zavizov/output");
    }

    void startProgram(QProcess &process, const QString &name)
    {
        QDir(homeFor(name)).removeRecursively();
        QVERIFY(QDir().mkpath(homeFor(name)));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), homeFor(name));
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(programFolder.path());
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(ZV_PROGRAM_DIR "/Zavizov"), QStringList());
        QVERIFY2(process.waitForStarted(startTimeoutMs), qPrintable(name));
    }

    // Starts the program and waits until it runs as the first instance.
    void startFirst(QProcess &process, const QString &name)
    {
        startProgram(process, name);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(outputFolderFor(name)).isDir()
                                     || process.state() == QProcess::NotRunning,
                                 startTimeoutMs);
        QVERIFY2(process.state() == QProcess::Running, qPrintable(name + " ended"));
    }

    // Starts the program while another instance runs: it ends at once with 0.
    void startSecond(const QString &name)
    {
        QProcess second;
        startProgram(second, name);
        QVERIFY2(second.waitForFinished(startTimeoutMs), qPrintable(name + " kept running"));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(!QFileInfo::exists(outputFolderFor(name)), qPrintable(name + " built a window"));
    }

private slots:
    // The running instance's poll picks up what a later start writes.
    void laterStartReachesApplication()
    {
        auto *app = qobject_cast<SingleApplication *>(QCoreApplication::instance());
        QVERIFY(app);
        QVERIFY(!app->isRunning());
        QVERIFY(!app->sendMessage(QStringLiteral("to nobody")));
        QSignalSpy received(app, &SingleApplication::messageAvailable);
        const QString text = QStringLiteral("message from other instance. äöü");
        QCOMPARE(QProcess::execute(QCoreApplication::applicationFilePath(),
                                   {QStringLiteral("--send"), ownKey(), text}),
                 0);
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 3 * SingleApplication::pollIntervalMs);
        QCOMPARE(received.at(0).at(0).toString(), text);
    }

    void programRunsOnce()
    {
        QProcess first;
        startFirst(first, QStringLiteral("first"));
        startSecond(QStringLiteral("second"));
        QCOMPARE(first.state(), QProcess::Running);

        first.kill(); // SIGKILL to our own child: its segment stays behind
        QVERIFY(first.waitForFinished(startTimeoutMs));

        QProcess afterKill;
        startFirst(afterKill, QStringLiteral("after-kill"));
        startSecond(QStringLiteral("second-again"));
        QCOMPARE(afterKill.state(), QProcess::Running);
        afterKill.kill();
        QVERIFY(afterKill.waitForFinished(startTimeoutMs));
    }

    // Another user's running instance holds a segment of its own: the program
    // starts beside it as this user's first instance, under this user's key.
    void eachUserHasAnInstance()
    {
        QVERIFY(programKeyFor(1000) != programKeyFor(1001));
        SingleInstanceChannel otherUser(programKeyFor(::getuid() + 1));
        QVERIFY(!otherUser.isRunning());

        QProcess first;
        startFirst(first, QStringLiteral("beside-another-user"));
        {
            SingleInstanceChannel sameUser(programKeyFor(::getuid()));
            QVERIFY(sameUser.isRunning());
        }
        first.kill();
        QVERIFY(first.waitForFinished(startTimeoutMs));
    }

    // The killed starts leave their segment behind: remove it, as the next start would.
    void cleanupTestCase()
    {
        QSharedMemory leftover(programKeyFor(::getuid()));
        if (leftover.attach())
            leftover.detach();
    }
};

int main(int argc, char **argv)
{
    if (argc == 4 && qstrcmp(argv[1], "--send") == 0)
        return sendAsLaterStart(argc, argv); // with the TMPDIR of the test that started it
    // A fresh scratch folder, and TMPDIR in it for the segments' key files.
    QTemporaryDir scratch;
    if (!scratch.isValid() || !QDir().mkpath(scratch.filePath("ipc")) || !QDir::setCurrent(scratch.path()))
        return 1;
    qputenv("TMPDIR", QFile::encodeName(scratch.filePath("ipc"))); // inherited by every child
    qunsetenv("XDG_CONFIG_HOME");
    SingleApplication app(argc, argv, ownKey());
    TestProgramInstances test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_program_instances.moc"
