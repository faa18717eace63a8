// The picture generator runs on every build: it must leave unchanged pictures alone
// (their times stay, so nothing downstream rebuilds) and restore what is missing.
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs the generator at ZV_SKINGEN on the folder, with folder/stamp as its second argument; true
// only if it ends within 60 s with a normal exit and code 0.
bool runGenerator(const QString &folder)
{
    QProcess generator;
    generator.start(QStringLiteral(ZV_SKINGEN), {folder, folder + QStringLiteral("/stamp")});
    return generator.waitForFinished(60000) && generator.exitStatus() == QProcess::NormalExit
           && generator.exitCode() == 0;
}

// Maps each file's path in skins/default and images to its last-modified time; files in deeper
// folders are not listed.
QMap<QString, QDateTime> pictureTimes(const QString &folder)
{
    QMap<QString, QDateTime> times;
    for (const QString &sub : {QStringLiteral("skins/default"), QStringLiteral("images")})
        for (const QFileInfo &info : QDir(folder + QLatin1Char('/') + sub).entryInfoList(QDir::Files))
            times.insert(info.filePath(), info.lastModified());
    return times;
}

} // namespace

class TestSkingen final : public QObject
{
    Q_OBJECT
private slots:
    void rewritesOnlyWhatChanged()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(runGenerator(folder.path()));
        const QMap<QString, QDateTime> first = pictureTimes(folder.path());
        // The first run starts from an empty folder, so it must write more than 100 pictures.
        QVERIFY(first.size() > 100);

        // One picture is deleted and another emptied, so the second run must restore both.
        const QString removed = folder.filePath(QStringLiteral("images/Mobile Phone.png"));
        const QString damaged = folder.filePath(QStringLiteral("skins/default/background.png"));
        QVERIFY(QFile::remove(removed));
        QFile file(damaged);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.close();
        QTest::qSleep(20); // so that a rewrite would show in the times

        QVERIFY(runGenerator(folder.path()));
        const QMap<QString, QDateTime> second = pictureTimes(folder.path());
        // The same keys mean the removed picture came back and nothing was added.
        QCOMPARE(second.keys(), first.keys());
        QVERIFY(QFileInfo(damaged).size() > 0);
        // Every other picture must keep its first time, so it was not rewritten; a failure names
        // its path.
        for (auto it = first.cbegin(); it != first.cend(); ++it)
            if (it.key() != removed && it.key() != damaged)
                QVERIFY2(second.value(it.key()) == it.value(), qPrintable(it.key()));
    }
};

QTEST_GUILESS_MAIN(TestSkingen)
#include "test_skingen.moc"
