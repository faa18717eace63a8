#include <QFileInfo>
#include <QtTest>

// The build lays out the program folder with the program and its four helpers.
class TestProgramFolder final : public QObject
{
    Q_OBJECT
private slots:
    void executables_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"Zavizov", "zumo-08", "holdix", "tiroMsg", "upDates"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void executables()
    {
        QFETCH(QString, name);
        const QFileInfo info(QStringLiteral(ZV_PROGRAM_DIR "/") + name);
        QVERIFY2(info.isFile() && info.isExecutable(), qPrintable(info.filePath()));
    }
};

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "test_program_folder.moc"
