// Sources that stop answering: a named pipe that nobody writes (the demux thread blocks in
// open()) and one that answers with the first part of a clip and then writes no more (it
// blocks in read()). Closing such a preview must return, the next preview must play normally,
// and the process must still end with 0.
#include "engine_fixture.h"

#include "player/engine/clocks.h"
#include "player/engine/left_states.h"
#include "player/engine/player_globals.h"
#include "player/engine/player_state.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace enginefixture;

namespace {
QString soundClip()
{
    return makeMedia("av.mkv", greyClipArguments(2, {"-f", "lavfi", "-i", "sine=f=440:d=2:sample_rate=44100"},
                                                 {"-c:a", "aac", "-shortest"}));
}

// A named pipe whose writing end the test holds: it carries `firstPart` and then nothing more
// until release(), which closes the writing end, so a reader blocked in open() or read() finds
// the end of the file. With nothing to carry there is no writer at all until then.
class StallingPipe
{
public:
    StallingPipe(const QString &path, const QByteArray &firstPart) : pipePath(QFile::encodeName(path))
    {
        made = ::mkfifo(pipePath.constData(), 0600) == 0;
        if (!made || firstPart.isEmpty())
            return;
        // Read and write: the open does not wait for a reader, and the pipe stays open for
        // writing while nobody writes.
        writer = ::open(pipePath.constData(), O_RDWR);
        if (writer >= 0 && ::fcntl(writer, F_SETPIPE_SZ, firstPart.size()) >= firstPart.size())
            made = ::write(writer, firstPart.constData(), size_t(firstPart.size())) == firstPart.size();
        else
            made = false;
    }
    ~StallingPipe()
    {
        release();
        ::unlink(pipePath.constData());
    }
    StallingPipe(const StallingPipe &) = delete;
    StallingPipe &operator=(const StallingPipe &) = delete;

    bool isMade() const { return made; }
    void release()
    {
        if (writer < 0)
            writer = ::open(pipePath.constData(), O_WRONLY | O_NONBLOCK); // fails without a reader
        if (writer >= 0)
            ::close(writer);
        writer = -1;
    }

private:
    QByteArray pipePath;
    bool made = false;
    int writer = -1;
};

QByteArray firstPartOf(const QString &path, double fraction)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(qint64(file.size() * fraction));
}

// Whether a thread of this process is in a read() of a descriptor open on `path`.
bool aThreadReads(const QString &path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    QSet<QString> descriptors;
    const QDir fds("/proc/self/fd");
    for (const QFileInfo &fd : fds.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (fd.symLinkTarget() == target)
            descriptors << "0x" + QString::number(fd.fileName().toInt(), 16);
    const QDir tasks("/proc/self/task");
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile syscall(tasks.filePath(task + "/syscall"));
        if (!syscall.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> fields = syscall.readAll().split(' ');
        if (fields.size() > 1 && fields[0] == "0" && descriptors.contains(QString::fromLatin1(fields[1])))
            return true; // read (0) on one of them
    }
    return false;
}

bool demuxThreadEnded(PlayerState *state)
{
    return SDL_SemValue(state->demuxEnded) > 0;
}
} // namespace

class TestEngineStalled final : public QObject
{
    Q_OBJECT

    QTemporaryDir pipes;

private slots:
    void initTestCase()
    {
        QVERIFY(initPlayer());
        QVERIFY(!soundClip().isEmpty());
    }
    void cleanup() { resetPlayer(); }

    // The state is left to its blocked thread; when the thread comes back it ends without
    // touching the preview that plays meanwhile, which plays to its end with sound.
    void closingAPreviewBlockedInTheSystemReturnsAndTheNextOnePlays_data()
    {
        QTest::addColumn<double>("answered");
        QTest::newRow("nobody writes: blocked in open()") << 0.0;
        QTest::newRow("stalls after a first part: blocked in read()") << 0.5;
    }
    void closingAPreviewBlockedInTheSystemReturnsAndTheNextOnePlays()
    {
        QFETCH(double, answered);
        const QString path = pipes.filePath(answered > 0 ? "stalls" : "silent");
        StallingPipe pipe(path, answered > 0 ? firstPartOf(soundClip(), answered) : QByteArray());
        QVERIFY(pipe.isMade());
        const int leftBefore = leftPlayerStateCount();

        PlayerState *stalled = startPlayerState(path);
        QVERIFY(stalled);
        // In the open (nothing between setting the running state and the open looks at an
        // abort), or in a read() of the pipe with the sound device open.
        const auto blocked = [stalled, answered, path] {
            return answered > 0 ? stalled->mediaOpened && stalled->hasAudioStream && aThreadReads(path)
                                : runningPlayerState.load() == stalled;
        };
        QCOMPARE(pumpUntil(blocked, 15000), PreviewLoopStatus::Running);
        QVERIFY(blocked());
        closePlayerState();
        QVERIFY(currentPlayerState.load() == nullptr);
        QVERIFY(runningPlayerState.load() == nullptr);
        QCOMPARE(leftPlayerStateCount(), leftBefore + 1);
        QVERIFY(!demuxThreadEnded(stalled));

        PlayerState *next = startPlayerState(soundClip());
        QVERIFY(next);
        QCOMPARE(pumpUntil([] { return position() >= 0.3; }, 15000), PreviewLoopStatus::Running);
        pipe.release();
        QTRY_VERIFY_WITH_TIMEOUT(demuxThreadEnded(stalled), 15000);
        QVERIFY(runningPlayerState.load() == next);
        QCOMPARE(pumpUntil(nullptr, 30000), PreviewLoopStatus::Finished);
        QVERIFY(next->hasAudioStream);
        QVERIFY2(getAudioClock(next) > 1.5, qPrintable(QString::number(getAudioClock(next))));
        QVERIFY2(postedMessages().isEmpty(), qPrintable(postedMessages().join(" | ")));
        QVERIFY(!next->leftToThreads);
        closePlayerState(); // an ordinary preview's threads are joined
        QCOMPARE(leftPlayerStateCount(), leftBefore + 1);
    }

    // The program's two ends with a thread blocked in the open: the player's own exit, and a
    // close followed by the normal return from main (with SDL_Quit at exit).
    void theProcessEndsWithZeroBesideABlockedThread_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("player's exit") << "exit";
        QTest::newRow("close and return") << "return";
    }
    void theProcessEndsWithZeroBesideABlockedThread()
    {
        QFETCH(QString, how);
        const QString path = pipes.filePath("child-" + how);
        StallingPipe pipe(path, {});
        QVERIFY(pipe.isMade());
        const ChildRun child = runChild({{"ZV_ENGINE_STALLED_CHILD", how}, {"ZV_ENGINE_STALLED_SOURCE", path}});
        QVERIFY(child.finished && child.exitedNormally);
        QCOMPARE(child.exitCode, 0);
        QVERIFY(child.output.startsWith("closing\n"));
    }

private:
    static double position() { return playbackPosition.load(); }
};

// Child mode: previews the pipe named by ZV_ENGINE_STALLED_SOURCE, which nobody writes, and
// ends as ZV_ENGINE_STALLED_CHILD says once the demux thread waits in the open.
int runStalledChild()
{
    std::atexit(SDL_Quit);
    PlayerState *state = nullptr;
    if (!initPlayer() || !(state = startPlayerState(qEnvironmentVariable("ZV_ENGINE_STALLED_SOURCE"))))
        return 3;
    pumpUntil([state] { return runningPlayerState.load() == state; }, 15000);
    if (runningPlayerState.load() != state)
        return 4;
    std::fputs("closing\n", stdout);
    std::fflush(stdout);
    if (qEnvironmentVariable("ZV_ENGINE_STALLED_CHILD") == "exit")
        shutdownPlayerAndExit(); // writes a newline of its own
    closePlayerState();
    return currentPlayerState.load() == nullptr ? 0 : 5;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("ZV_ENGINE_STALLED_CHILD"))
        return runStalledChild();
    TestEngineStalled test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_engine_stalled.moc"
