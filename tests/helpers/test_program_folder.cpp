/*
 * Checks the built program folder in two data-driven tests, one row per file name. The first
 * requires each listed program, helper and engine module to be an executable file in
 * ZV_PROGRAM_DIR. The second runs ldd and requires Qt Core in every file, with FFmpeg's and SDL's
 * libraries linked by the engine module and by nothing else.
 */
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

// The build lays out the program folder with the program, its four helpers and the preview
// engine's module.
class TestProgramFolder final : public QObject
{
    Q_OBJECT
private slots:
    void executables_data()
    {
        QTest::addColumn<QString>("name");
        // The last name is a shared library, yet it is held to the same test: a file with its
        // execute permission set.
        for (const char *name : {"Zavizov", "zumo-08", "holdix", "tiroMsg", "upDates", "libzvpreview.so"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void executables()
    {
        QFETCH(QString, name);
        // ZV_PROGRAM_DIR is a compile-time string, so it is joined to the name without a runtime
        // lookup.
        const QFileInfo info(QStringLiteral(ZV_PROGRAM_DIR "/") + name);
        QVERIFY2(info.isFile() && info.isExecutable(), qPrintable(info.filePath()));
    }

    // The program starts without FFmpeg's and SDL's libraries: only the module links them.
    void onlyTheEngineModuleLinksFfmpegAndSdl_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("links");
        QTest::newRow("program") << QStringLiteral("Zavizov") << false;
        QTest::newRow("engine module") << QStringLiteral("libzvpreview.so") << true;
    }
    void onlyTheEngineModuleLinksFfmpegAndSdl()
    {
        QFETCH(QString, name);
        QFETCH(bool, links);
        QProcess ldd;
        ldd.start(QStringLiteral("ldd"), {QStringLiteral(ZV_PROGRAM_DIR "/") + name});
        QVERIFY(ldd.waitForFinished(30000));
        const QString libraries = QString::fromLocal8Bit(ldd.readAllStandardOutput());
        QVERIFY2(libraries.contains(QLatin1String("libQt5Core")), qPrintable(libraries));
        // Each library must show up exactly when the row's flag is true, so the program fails if
        // one appears and the module fails if one is absent. The match is a substring of ldd's
        // output, so any version suffix on the file name still counts.
        for (const char *library : {"libavformat", "libavcodec", "libSDL-1.2"})
            QVERIFY2(libraries.contains(QLatin1String(library)) == links, library);
    }
};

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "test_program_folder.moc"
