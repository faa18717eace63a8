// Putting a complete output under its name on a file system that has neither the
// no-replace rename nor hard links (as some FUSE mounts): the name is reserved and the
// output moved onto the reservation, and still nothing at the name is ever replaced but
// the file "-y" may replace.
#include "helpers/zumo-08/final_name.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>

using namespace zumo;

namespace {

bool g_moveFails = false;   // a plain rename fails too (EIO)

int refusingRenameat2(int, const char *, int, const char *, unsigned int)
{
    errno = EINVAL;
    return -1;
}

int refusingLink(const char *, const char *)
{
    errno = EPERM;
    return -1;
}

int plainRename(const char *from, const char *to)
{
    if (g_moveFails) {
        errno = EIO;
        return -1;
    }
    return ::rename(from, to);
}

bool write(const QString &path, const QByteArray &text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

} // namespace

class TestZumo08Placement final : public QObject
{
    Q_OBJECT
    PlacementCalls m_real = placementCalls();

private slots:
    void init() { placementCalls() = {refusingRenameat2, refusingLink, plainRename}; }
    void cleanup()
    {
        placementCalls() = m_real;
        g_moveFails = false;
    }

    void placeWithoutNoReplaceRenameOrLinks_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QByteArray>("atStart");   // at the name when the run began ("": nothing)
        QTest::addColumn<QByteArray>("atEnd");     // at the name when the output is placed
        QTest::addColumn<bool>("moveFails");
        QTest::addColumn<QString>("placedAs");     // "": the placement fails
        QTest::newRow("a free name") << false << QByteArray() << QByteArray() << false << "clip.mp4";
        QTest::newRow("a file saved during the run") << false << QByteArray() << QByteArray("mine") << false
                                                     << "clip1.mp4";
        QTest::newRow("-y: the file of the start is replaced") << true << QByteArray("old") << QByteArray("old")
                                                               << false << "clip.mp4";
        QTest::newRow("-y: a file saved during the run stays") << true << QByteArray("old") << QByteArray("mine")
                                                               << false << "clip1.mp4";
        QTest::newRow("the move fails: the reservation goes again")
            << false << QByteArray() << QByteArray() << true << "";
    }
    void placeWithoutNoReplaceRenameOrLinks()
    {
        QFETCH(bool, overwrite);
        QFETCH(QByteArray, atStart);
        QFETCH(QByteArray, atEnd);
        QFETCH(bool, moveFails);
        QFETCH(QString, placedAs);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString output = dir.filePath("clip.mp4");
        const QString part = dir.filePath(".clip.zvpart-1.mp4");
        QVERIFY(write(part, "output"));
        if (!atStart.isEmpty())
            QVERIFY(write(output, atStart));
        const StartFile start(output.toStdString());
        if (atEnd != atStart) {
            QFile::remove(output);
            QVERIFY(atEnd.isEmpty() || write(output, atEnd));
        }
        g_moveFails = moveFails;

        const Placement placed = placeOutput(part.toStdString(), output.toStdString(), overwrite, start);
        QCOMPARE(placed.ok, !placedAs.isEmpty());
        if (placed.ok) {
            QCOMPARE(QString::fromStdString(placed.path), dir.filePath(placedAs));
            QCOMPARE(read(dir.filePath(placedAs)), QByteArray("output"));
            QVERIFY(!QFile::exists(part));
            QVERIFY(placed.keptAs.empty());
        } else {
            QCOMPARE(placed.errorCode, EIO);
            QCOMPARE(QString::fromStdString(placed.error), QString::fromLocal8Bit(std::strerror(EIO)));
            QVERIFY(!placed.partHoldsOther);
            QCOMPARE(read(part), QByteArray("output"));
        }
        // What someone saved at the name is there as it was.
        if (placedAs != "clip.mp4")
            QCOMPARE(read(output), atEnd.isEmpty() ? QByteArray("(none)") : atEnd);
    }
};

QTEST_GUILESS_MAIN(TestZumo08Placement)
#include "test_placement.moc"
