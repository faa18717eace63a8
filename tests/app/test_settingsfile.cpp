/*
 * Checks the settings-file helpers: each key is written under its INI group with its short name, a
 * named pipe or a folder at the settings path is treated as absent rather than opened, the default
 * folders derive from the standard Documents and Desktop locations, and withTrailingSeparator
 * appends one separator only to paths that already contain one. Each test runs in the current
 * folder, and init deletes the settings file there first, so no test or data row sees what an
 * earlier one wrote.
 */
#include "app/settingsfile.h"
#include "tests/support/fifo_watch.h"

#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

class TestSettingsFile final : public QObject
{
    Q_OBJECT
private slots:
    void init() { QFile::remove(QLatin1String(settingsfile::fileName)); }

    // Every key is written under [config] with its short name.
    void keyPaths_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("line");
        QTest::newRow("Output") << settingsfile::outputKey << QVariant("/m/out") << "Output=/m/out";
        QTest::newRow("Snapshot") << settingsfile::snapshotKey << QVariant("/m/s/") << "Snapshot=/m/s/";
        QTest::newRow("folder") << settingsfile::openFolderKey << QVariant("/m/in") << "folder=/m/in";
        // An int is written as its digits and a bool as "false", as the "down" and "update1" rows
        // expect.
        QTest::newRow("down") << settingsfile::afterBatchKey << QVariant(1) << "down=1";
        QTest::newRow("update1") << settingsfile::updateCheckKey << QVariant(false) << "update1=false";
        QTest::newRow("update2") << settingsfile::updateCycleKey << QVariant(2) << "update2=2";
        QTest::newRow("data") << settingsfile::lastCheckDayKey << QVariant(360) << "data=360";
    }
    void keyPaths()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QString, line);
        {
            // The inner scope destroys the QSettings, which flushes the value to disk before the
            // file is read back below.
            QSettings settings(QLatin1String(settingsfile::fileName), QSettings::IniFormat);
            settings.setValue(key, value);
        }
        QFile file(QLatin1String(settingsfile::fileName));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        // QStringList::value returns an empty string past the end, so a file with fewer lines
        // fails the comparison instead of indexing out of range.
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // QSettings writes a key's group as the section header, so every key constant must carry
        // the config group for this line to hold.
        QCOMPARE(lines.value(0), QStringLiteral("[config]"));
        QCOMPARE(lines.value(1), line);
    }

    // A settings file that is a named pipe (or a folder) counts as absent: it is never
    // opened, since opening a pipe waits for a writer; reads give their defaults and
    // writes are dropped, so the entry stays as it is.
    void pipeCountsAsAbsent()
    {
        // Creates a named pipe at the settings path; readers() later tells whether anything opened
        // it for reading.
        FifoReaderWatch pipe(QLatin1String(settingsfile::fileName));
        QVERIFY(pipe.isMade());
        {
            settingsfile::Access settings;
            QCOMPARE(settings.value(settingsfile::outputKey, "/default").toString(),
                     QStringLiteral("/default"));
            settings.setValue(settingsfile::outputKey, "/m/out");
        }
        // No reader shows that neither the read nor the write touched the pipe, and isStillPipe
        // shows the write did not replace it with a regular file.
        QCOMPARE(pipe.readers(), 0);
        QVERIFY(pipe.isStillPipe());
        // The current folder exists but is a directory, so it is rejected, while a path that does
        // not exist yet is accepted because it can still be created.
        QVERIFY(!settingsfile::isUsableFile(QDir::currentPath()));
        QVERIFY(settingsfile::isUsableFile(QStringLiteral("absent.ini")));
    }

    void defaultFolders()
    {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QCOMPARE(settingsfile::productFolder(), documents + "/Zavizov");
        QCOMPARE(settingsfile::defaultOutputFolder(), documents + "/Zavizov/output");
        QCOMPARE(settingsfile::defaultSnapshotFolder(), documents + "/Zavizov/snap");
        QCOMPARE(settingsfile::defaultOpenFolder(),
                 QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    }

    void trailingSeparator_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("stored");
        // Worked cases: "/home/u/shots" gains one "/", a path already ending in "/" and the root
        // stay unchanged, and "shots" and "" stay as they are because they contain no separator.
        QTest::newRow("plain folder") << "/home/u/shots" << "/home/u/shots/";
        QTest::newRow("already ends") << "/home/u/shots/" << "/home/u/shots/";
        QTest::newRow("root") << "/" << "/";
        QTest::newRow("no separator") << "shots" << "shots";
        QTest::newRow("empty") << "" << "";
    }
    void trailingSeparator()
    {
        QFETCH(QString, folder);
        QFETCH(QString, stored);
        QCOMPARE(settingsfile::withTrailingSeparator(folder), stored);
    }
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "test_settingsfile.moc"
