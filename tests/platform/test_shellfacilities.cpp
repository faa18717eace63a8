/*
 * Checks two shell services on inputs that must fail. The folder opener returns false for an empty
 * path, a missing path and a regular file, and the detached starter returns false for a program
 * that does not exist.
 */
#include "platform/shellservices.h"

#include <QCoreApplication>
#include <QtTest>

class TestShellFacilities final : public QObject
{
    Q_OBJECT
private slots:
    // The folder opener hands only existing folders to the desktop.
    void folderOpenerRefusesWhatIsNoFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("empty") << QString();
        QTest::newRow("missing") << QStringLiteral("/no/such/folder/here");
        // The test binary's own path surely exists and is a file, so this row exercises the folder
        // check rather than the existence check.
        QTest::newRow("a file") << QCoreApplication::applicationFilePath();
    }
    void folderOpenerRefusesWhatIsNoFolder()
    {
        QFETCH(QString, path);
        DesktopFolderOpener opener;
        QVERIFY(!opener.openFolder(path));
    }

    void detachedStartOfMissingProgramFails()
    {
        ProcessDetachedStarter starter;
        QVERIFY(!starter.startDetached(QStringLiteral("/no/such/program"), {}));
    }
};

QTEST_GUILESS_MAIN(TestShellFacilities)
#include "test_shellfacilities.moc"
