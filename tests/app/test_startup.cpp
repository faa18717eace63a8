/*
 * Checks the start-up routines against a fake install folder, which initTestCase builds in a
 * temporary directory and makes the working directory, so the relative item names in every row
 * resolve inside it. cleanupTestCase restores the previous directory. The check rows run
 * checkRequiredFiles through runCheck, which records each progress message and warning, and then
 * compare the result, the messages and the warnings. The other slots fix the order of the
 * required-item table, the joining of style-sheet lines, how setSkin handles a missing sheet and a
 * real one, and which download folder removeUpdaterLeftovers deletes.
 */
#include "app/startup.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

using Items = QVector<RequiredItem>;
// Registered so that an item list can be a QTest data column in check_data.
Q_DECLARE_METATYPE(Items)

namespace {
// Collects everything one checkRequiredFiles call reported, filled in by the callbacks that
// runCheck installs.
struct CheckRun
{
    int result = 0;
    QStringList messages;
    QStringList warnings; // "title|text"
};

CheckRun runCheck(const Items &items)
{
    CheckRun run;
    StartupCheckUi checkUi;
    checkUi.pacingMs = 0;
    // Both callbacks capture run by reference, so they must not outlive this call; run is returned
    // only after checkRequiredFiles has finished with them.
    checkUi.onMessage = [&](const QString &m) { run.messages << m; };
    checkUi.warn = [&](const QString &title, const QString &text) {
        run.warnings << title + QLatin1Char('|') + text;
    };
    run.result = checkRequiredFiles(items, checkUi);
    return run;
}
} // namespace

class TestStartup final : public QObject
{
    Q_OBJECT
    QTemporaryDir install;
    QString previousDir;

private slots:
    // skins and images are real folders and holdix is an empty file. HEADER.avs and plugins
    // deliberately have the opposite kind from their item, which the last two check rows rely on.
    void initTestCase()
    {
        QVERIFY(install.isValid());
        QDir dir(install.path());
        QVERIFY(dir.mkdir(QStringLiteral("skins")));
        QVERIFY(dir.mkdir(QStringLiteral("images")));
        QVERIFY(dir.mkdir(QStringLiteral("HEADER.avs"))); // a folder named like a file item
        QFile file(dir.filePath(QStringLiteral("holdix")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QFile plain(dir.filePath(QStringLiteral("plugins"))); // a file named like a folder item
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        // The working directory changes only after every QVERIFY above has passed, so a failed
        // setup leaves it untouched; the check rows need it to point at install.
        previousDir = QDir::currentPath();
        QDir::setCurrent(install.path());
    }
    void cleanupTestCase() { QDir::setCurrent(previousDir); }

    // Each row lists the messages up to and including the first missing item. A missing item ends
    // the check with -1 after its own message, so later items are never announced.
    void check_data()
    {
        using K = RequiredItem;
        QTest::addColumn<Items>("items");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("all present")
            << Items{{K::Folder, "skins"}, {K::Folder, "images"}, {K::File, "holdix"}} << 0
            << QStringList{"Initializing: skins", "Initializing: images", "Initializing: holdix"};
        QTest::newRow("first miss stops")
            << Items{{K::Folder, "skins"}, {K::File, "zumo-08"}, {K::File, "absent-too"}} << -1
            << QStringList{"Initializing: skins", "Initializing: zumo-08"};
        QTest::newRow("missing first folder")
            << Items{{K::Folder, "imageformats"}, {K::Folder, "skins"}} << -1
            << QStringList{"Initializing: imageformats"};
        // plugins exists only as a plain file, so a Folder item with that name counts as missing.
        QTest::newRow("folder item needs a folder")
            << Items{{K::Folder, "skins"}, {K::Folder, "plugins"}, {K::File, "holdix"}} << -1
            << QStringList{"Initializing: skins", "Initializing: plugins"};
        // The reverse is accepted: a folder named HEADER.avs satisfies a File item.
        QTest::newRow("folder passes a file item")
            << Items{{K::File, "HEADER.avs"}} << 0 << QStringList{"Initializing: HEADER.avs"};
    }
    void check()
    {
        QFETCH(Items, items);
        QFETCH(int, result);
        QFETCH(QStringList, messages);
        const CheckRun run = runCheck(items);
        QCOMPARE(run.result, result);
        QCOMPARE(run.messages, messages);
        // One warning is expected on failure and none on success.
        const QStringList expectedWarnings =
            result == 0 ? QStringList()
                        : QStringList{QStringLiteral(
                              "Error|The software missing file(s),please visit the official website.")};
        QCOMPARE(run.warnings, expectedWarnings);
    }

    // Fixes the kind and order of every entry in requiredItems; because checking stops at the
    // first miss, this order decides which messages appear.
    void programTableOrder()
    {
        const Items items = requiredItems();
        QStringList names;
        for (const RequiredItem &item : items)
            names << QString(item.kind == RequiredItem::Folder ? "d:" : "f:") + item.name;
        QCOMPARE(names, (QStringList{"d:skins", "d:imageformats", "d:plugins", "d:profile",
                                     "d:x264", "d:images", "f:holdix", "f:zumo-08", "f:zumo-08-media", "f:tiroMsg",
                                     "f:upDates", "f:HEADER.avs", "f:skin.qss", "f:skin2.qss",
                                     "f:Zavizov"}));
    }

    // Both LF and CRLF line ends are dropped with nothing put in their place, so a rule split
    // after a colon joins back whole.
    void styleSheetLinesJoin_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("joined");
        QTest::newRow("rules per line") << "a{color:red;}\nb{color:blue;}\n" << "a{color:red;}b{color:blue;}";
        QTest::newRow("split after colon") << "QPushButton{color:\nred;}" << "QPushButton{color:red;}";
        QTest::newRow("crlf") << "a{}\r\nb{}\r\n" << "a{}b{}";
        QTest::newRow("empty") << "" << "";
    }
    void styleSheetLinesJoin()
    {
        QFETCH(QString, text);
        QFETCH(QString, joined);
        QCOMPARE(joinStyleSheetLines(text), joined);
    }

    void setSkinMissingFile()
    {
        auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
        // A missing file makes setSkin return false. A real sheet split across lines is then
        // expected to be applied with its line breaks joined.
        QVERIFY(!setSkin(*app, QStringLiteral("no-such.qss")));
        QFile sheet(QStringLiteral("sheet.qss"));
        QVERIFY(sheet.open(QIODevice::WriteOnly));
        sheet.write("QLabel{\ncolor:red;}\n");
        sheet.close();
        QVERIFY(setSkin(*app, QStringLiteral("sheet.qss")));
        QCOMPARE(app->styleSheet(), QStringLiteral("QLabel{color:red;}"));
        QFile::remove(QStringLiteral("sheet.qss"));
    }

    // A download folder that holds zedirer is removed, while one holding another file is kept
    // together with that file.
    void updaterLeftovers()
    {
        QTemporaryDir program;
        QDir dir(program.path());
        QVERIFY(dir.mkdir(QStringLiteral("ruvoruRez")));
        QFile download(dir.filePath(QStringLiteral("ruvoruRez/zedirer")));
        QVERIFY(download.open(QIODevice::WriteOnly));
        download.close();
        removeUpdaterLeftovers(program.path());
        QVERIFY(!dir.exists(QStringLiteral("ruvoruRez")));

        QVERIFY(dir.mkdir(QStringLiteral("ruvoruRez")));
        QFile other(dir.filePath(QStringLiteral("ruvoruRez/other")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        removeUpdaterLeftovers(program.path());
        QVERIFY(dir.exists(QStringLiteral("ruvoruRez/other")));
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
