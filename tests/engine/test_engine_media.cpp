// Every file of the test media folder, damaged ones included, previews without crashing,
// hanging or ending the test process.
#include "engine_fixture.h"

#include "player/engine/player_globals.h"

#include <QDir>
#include <QtTest>

using namespace enginefixture;

class TestEngineMedia final : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(initPlayer()); }

    // One row per file whose name starts with "fixture", in name order; an empty folder fails the
    // test.
    void previewsEveryFile_data()
    {
        QTest::addColumn<QString>("path");
        const QFileInfoList files =
            QDir(QStringLiteral(ZV_TEST_MEDIA_DIR)).entryInfoList({"fixture*"}, QDir::Files, QDir::Name);
        QVERIFY(!files.isEmpty());
        for (const QFileInfo &file : files)
            QTest::newRow(qPrintable(file.fileName())) << file.absoluteFilePath();
    }
    void previewsEveryFile()
    {
        QFETCH(QString, path);
        QVERIFY(startPlayerState(path));
        // With no condition, only a status change or 1.5 s ends the pumping.
        const PreviewLoopStatus status = pumpUntil(nullptr, 1500);
        // A failed preview must leave no current player state behind.
        if (status == PreviewLoopStatus::Failed)
            QVERIFY(currentPlayerState.load() == nullptr);
        // A file still playing gets 100 ms more before it is closed.
        if (status == PreviewLoopStatus::Running)
            pumpFor(100);
        closePlayerState();
        // The end flag is cleared so the next file's row starts unset.
        playbackFinished = 0;
        // Closing must leave no running state behind.
        QVERIFY(runningPlayerState.load() == nullptr);
    }
};

QTEST_GUILESS_MAIN(TestEngineMedia)
#include "test_engine_media.moc"
