#include "app/tmpfolder.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}
} // namespace

class TestTmpFolder final : public QObject
{
    Q_OBJECT
private slots:
    // Scripts and pictures go, nested folders go depth first, tmp itself goes,
    // and nothing outside tmp is touched through a link or by climbing upwards.
    void removesOnlyTheFolder()
    {
        QTemporaryDir root;
        QDir dir(root.path());
        QVERIFY(dir.mkpath("program/tmp/sub/deeper"));
        QVERIFY(dir.mkpath("outside"));
        touch(dir.filePath("program/tmp/avsifile0.avs"));
        touch(dir.filePath("program/tmp/sub/avsifile1.png"));
        touch(dir.filePath("program/tmp/sub/deeper/note"));
        touch(dir.filePath("outside/keep.txt"));
        QVERIFY(QFile::link(dir.filePath("outside"), dir.filePath("program/tmp/linkdir")));
        QVERIFY(QFile::link(dir.filePath("outside/keep.txt"), dir.filePath("program/tmp/linkfile")));
        QVERIFY(QFile::link(dir.filePath("nowhere"), dir.filePath("program/tmp/broken")));

        QVERIFY(removeScriptFolder(dir.filePath("program/tmp")));
        QVERIFY(!dir.exists("program/tmp"));
        QVERIFY(dir.exists("program")); // empty, but not ours to remove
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
