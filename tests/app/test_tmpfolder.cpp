#include "app/tmpfolder.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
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
    if (name.size() >= int(sizeof address.sun_path))
        return false;
    qstrcpy(address.sun_path, name.constData());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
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
    // Scripts and pictures go, nested folders go depth first, tmp itself goes,
    // and nothing outside tmp is touched by climbing upwards.
    void removesOnlyTheFolder()
    {
        QTemporaryDir root;
        QDir dir(root.path());
        QVERIFY(dir.mkpath("program/tmp/sub/deeper"));
        touch(dir.filePath("program/tmp/avsifile0.avs"));
        touch(dir.filePath("program/tmp/sub/avsifile1.png"));
        touch(dir.filePath("program/tmp/sub/deeper/note"));

        QVERIFY(removeScriptFolder(dir.filePath("program/tmp")));
        QVERIFY(!dir.exists("program/tmp"));
        QVERIFY(dir.exists("program")); // empty, but not ours to remove
    }

    // Links, pipes and sockets are never the program's: they stay, and so do the
    // folders holding them; the program's own files beside them go.
    void leavesWhatItDidNotMake()
    {
        QTemporaryDir root;
        QDir dir(root.path());
        QVERIFY(dir.mkpath("tmp/links"));
        QVERIFY(dir.mkpath("tmp/pipes"));
        QVERIFY(dir.mkpath("tmp/scripts"));
        QVERIFY(dir.mkpath("outside"));
        touch(dir.filePath("outside/keep.txt"));
        QVERIFY(QFile::link(dir.filePath("outside"), dir.filePath("tmp/links/linkdir")));
        QVERIFY(QFile::link(dir.filePath("outside/keep.txt"), dir.filePath("tmp/links/linkfile")));
        QVERIFY(QFile::link(dir.filePath("nowhere"), dir.filePath("tmp/links/broken")));
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("tmp/pipes/fifo")).constData(), 0600), 0);
        QVERIFY(makeSocket(dir.filePath("tmp/pipes/socket")));
        for (const char *name : {"tmp/avsifile0.avs", "tmp/links/w.png", "tmp/pipes/avsifile1.avs",
                                 "tmp/scripts/avsifile2.avs"})
            touch(dir.filePath(name));

        QVERIFY(!removeScriptFolder(dir.filePath("tmp"))); // tmp still holds them
        const QStringList left = {"tmp/links/linkdir", "tmp/links/linkfile", "tmp/links/broken",
                                  "tmp/pipes/fifo", "tmp/pipes/socket"};
        for (const QString &name : left)
            QVERIFY2(QFileInfo(dir.filePath(name)).exists() || QFileInfo(dir.filePath(name)).isSymLink(),
                     qPrintable(name));
        for (const char *gone : {"tmp/avsifile0.avs", "tmp/links/w.png", "tmp/pipes/avsifile1.avs",
                                 "tmp/scripts"})
            QVERIFY2(!QFileInfo::exists(dir.filePath(gone)), gone);
        QVERIFY(QFileInfo(dir.filePath("outside/keep.txt")).isFile());
    }

    void missingFolderOrLink()
    {
        QTemporaryDir root;
        QDir dir(root.path());
        QVERIFY(!removeScriptFolder(dir.filePath("tmp")));
        QVERIFY(dir.mkpath("outside"));
        touch(dir.filePath("outside/keep.txt"));
        QVERIFY(QFile::link(dir.filePath("outside"), dir.filePath("tmp")));
        QVERIFY(!removeScriptFolder(dir.filePath("tmp")));
        QVERIFY(QFileInfo(dir.filePath("outside/keep.txt")).isFile());
    }
};

QTEST_GUILESS_MAIN(TestTmpFolder)
#include "test_tmpfolder.moc"
