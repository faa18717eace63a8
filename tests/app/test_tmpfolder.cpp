/*
 * Tests how the program recognises its own script files by name and how removeScriptFolder clears
 * a tmp folder. The name rows expect only the exact lower-case form avsifile, then digits, then
 * .avs or .png, to count as the program's own. The removal slots build real folders under a
 * QTemporaryDir. They expect regular own-named files directly inside tmp to be deleted, while
 * links, pipes, sockets, hidden files, nested files and anything a link points to stay. They also
 * expect true only when the folder itself is gone.
 */
#include "app/tmpfolder.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// QVERIFY returns from this void helper only, so a failed open is recorded while the calling test
// goes on; the file is closed when it goes out of scope.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// A bound socket at path; the descriptor is closed, the socket file stays.
bool makeSocket(const QString &path)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // A path that does not fit in sun_path together with its terminating zero is refused rather
    // than truncated.
    if (name.size() >= int(sizeof address.sun_path))
        return false;
    qstrcpy(address.sun_path, name.constData());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // bind creates the socket file; closing the descriptor afterwards leaves that file in place,
    // which is all the test needs.
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}
} // namespace

class TestTmpFolder final : public QObject
{
    Q_OBJECT
private slots:
    // Only the whole name counts: extra text before or after, a missing number, another extension
    // or upper case each make it not the program's own.
    void ownNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("own");
        QTest::newRow("script") << "avsifile0.avs" << true;
        QTest::newRow("watermark") << "avsifile12.png" << true;
        QTest::newRow("conversion") << "clip.mp4" << false;
        QTest::newRow("other extension") << "avsifile1.mp4" << false;
        QTest::newRow("no number") << "avsifile.avs" << false;
        QTest::newRow("prefix") << "my avsifile1.avs" << false;
        QTest::newRow("suffix") << "avsifile1.avs.bak" << false;
        QTest::newRow("upper case") << "AVSIFILE1.AVS" << false;
    }
    void ownNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, own);
        QCOMPARE(isOwnScriptFileName(name), own);
    }

    // Scripts and pictures go, tmp itself goes, and nothing outside tmp is touched
    // by climbing upwards.
    void removesOnlyTheFolder()
    {
        QTemporaryDir root;
        QDir dir(root.path());
        QVERIFY(dir.mkpath("program/tmp"));
        touch(dir.filePath("program/tmp/avsifile0.avs"));
        touch(dir.filePath("program/tmp/avsifile0.png"));
        touch(dir.filePath("program/tmp/avsifile7.avs"));

        QVERIFY(removeScriptFolder(dir.filePath("program/tmp")));
        QVERIFY(!dir.exists("program/tmp"));
        QVERIFY(dir.exists("program")); // empty, but not ours to remove
    }

    // tmp chosen as the destination: the converted files, and everything else the
    // program did not make, stay with the folder; the program's scripts go.
    void keepsWhatItDidNotMake()
    {
        QTemporaryDir root;
        QDir dir(root.path());
        QVERIFY(dir.mkpath("tmp/sub"));
        QVERIFY(dir.mkpath("outside"));
        touch(dir.filePath("outside/avsifile9.avs"));
        for (const char *name : {"tmp/avsifile0.avs", "tmp/avsifile0.png", "tmp/clip.mp4",
                                 "tmp/avsifile1.mp4", "tmp/.avsifile2.avs", "tmp/sub/avsifile3.avs"})
            touch(dir.filePath(name));
        // Each of these has an own name but is not a regular file: a link to a file outside, a
        // dangling link, a FIFO and a socket. All of them must survive.
        QVERIFY(QFile::link(dir.filePath("outside/avsifile9.avs"), dir.filePath("tmp/avsifile4.avs")));
        QVERIFY(QFile::link(dir.filePath("nowhere"), dir.filePath("tmp/avsifile5.avs")));
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("tmp/avsifile6.avs")).constData(), 0600), 0);
        QVERIFY(makeSocket(dir.filePath("tmp/avsifile7.png")));

        QVERIFY(!removeScriptFolder(dir.filePath("tmp"))); // tmp still holds them
        for (const char *gone : {"tmp/avsifile0.avs", "tmp/avsifile0.png"})
            QVERIFY2(!QFileInfo::exists(dir.filePath(gone)), gone);
        for (const char *kept : {"tmp/clip.mp4", "tmp/avsifile1.mp4", "tmp/.avsifile2.avs",
                                 "tmp/sub/avsifile3.avs", "tmp/avsifile4.avs", "tmp/avsifile5.avs",
                                 "tmp/avsifile6.avs", "tmp/avsifile7.png", "outside/avsifile9.avs"}) {
            const QFileInfo info(dir.filePath(kept));
            // isSymLink is needed because exists follows links and is false for the dangling
            // avsifile5.avs.
            QVERIFY2(info.exists() || info.isSymLink(), kept);
        }
    }

    // Both a missing tmp and a tmp that is a link to another folder return false, and the
    // own-named file in the link's target is not deleted.
    void missingFolderOrLink()
    {
        QTemporaryDir root;
        QDir dir(root.path());
        QVERIFY(!removeScriptFolder(dir.filePath("tmp")));
        QVERIFY(dir.mkpath("outside"));
        touch(dir.filePath("outside/avsifile0.avs"));
        QVERIFY(QFile::link(dir.filePath("outside"), dir.filePath("tmp")));
        QVERIFY(!removeScriptFolder(dir.filePath("tmp")));
        QVERIFY(QFileInfo(dir.filePath("outside/avsifile0.avs")).isFile());
    }
};

QTEST_GUILESS_MAIN(TestTmpFolder)
#include "test_tmpfolder.moc"
