/*
 * Checks outputguard::checkOutput against paths that reach a source by different routes. Once per
 * test case, the setup builds a temporary folder holding two sources, a subfolder, a symbolic link
 * and a hard link to a.mp4. Each row passes an output path, the row's own source and other listed
 * sources, all made absolute in the shared folder. An allowed verdict must carry an empty reason,
 * and a refusal a reason naming the output path.
 */
#include "queue/outputguard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

// An output path that resolves to a source is refused.
class TestOutputGuard final : public QObject
{
    Q_OBJECT
private:
    // Shared by all rows and removed when the test object is destroyed.
    QTemporaryDir folder;
    QString at(const QString &name) const
    {
        // An empty name stays empty rather than becoming the folder path, so a row can pass a
        // missing source.
        return name.isEmpty() ? QString() : folder.filePath(name);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        for (const char *name : {"a.mp4", "b.avi"}) {
            QFile file(folder.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("source");
        }
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("sub")));
        QVERIFY(QFile::link(at("a.mp4"), at("link.mp4")));
        // POSIX link returns 0 on success, so this creates hard.mp4 as a second name for a.mp4's
        // data.
        QCOMPARE(::link(QFile::encodeName(at("a.mp4")).constData(),
                        QFile::encodeName(at("hard.mp4")).constData()),
                 0);
    }

    void checkOutput_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("own");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("new file beside the source") << "a.avi" << "a.mp4" << QStringList() << true;
        QTest::newRow("new file in a sub folder") << "sub/a.mp4" << "a.mp4" << QStringList() << true;
        QTest::newRow("the source itself") << "a.mp4" << "a.mp4" << QStringList() << false;
        QTest::newRow("the source through ..") << "sub/../a.mp4" << "a.mp4" << QStringList() << false;
        QTest::newRow("symbolic link to the source") << "link.mp4" << "a.mp4" << QStringList() << false;
        QTest::newRow("hard link to the source") << "hard.mp4" << "a.mp4" << QStringList() << false;
        QTest::newRow("another row's source") << "b.avi" << "a.mp4" << QStringList{"b.avi"} << false;
        // Neither path exists on disk, yet the output equals the own source and must still be
        // refused.
        QTest::newRow("not yet existing folder, same path")
            << "gone/c.mp4" << "gone/c.mp4" << QStringList() << false;
        QTest::newRow("row without a source") << "a.avi" << "" << QStringList{""} << true;
    }
    void checkOutput()
    {
        QFETCH(QString, output);
        QFETCH(QString, own);
        QFETCH(QStringList, listed);
        QFETCH(bool, allowed);
        // Rewrites the listed names in place into absolute paths in the test folder.
        for (QString &source : listed)
            source = at(source);
        const outputguard::Verdict verdict = outputguard::checkOutput(at(output), at(own), listed);
        QCOMPARE(verdict.allowed, allowed);
        // The reason is empty exactly when the output is allowed.
        QCOMPARE(verdict.reason.isEmpty(), allowed);
        if (!allowed)
            QVERIFY2(verdict.reason.contains(at(output)), qPrintable(verdict.reason));
    }
};

QTEST_GUILESS_MAIN(TestOutputGuard)
#include "test_outputguard.moc"
