/*
 * Drives the About and Preferences dialogs through their child widgets, found by object name, and
 * records side effects instead of performing them: a RecordingUrlOpener and a
 * RecordingFolderOpener replace the real openers, and a lambda passed to setFolderChooser replaces
 * the folder dialog. Each test runs in a new temporary folder made current by init, so the
 * relative settings file nowfolder.ini starts out absent, and stored() reads back what the dialogs
 * wrote there. cleanup switches back to the starting folder before deleting the temporary one.
 */
#include "app/about.h"
#include "app/preferencedialog.h"
#include "app/version.h"
#include "platform/folderopener.h"
#include "platform/urlopener.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {
// A move event carries NoButton as the changed button while LeftButton is still held in the button
// state, so a press followed by a move looks like a left-button drag.
void sendMouse(QWidget *window, QEvent::Type type, QPoint pos, QPoint globalPos)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, globalPos, button, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &event);
}

// Opens nowfolder.ini in the current folder on every call; a key that was never written comes back
// as an invalid QVariant.
QVariant stored(const char *key)
{
    return QSettings(QStringLiteral("nowfolder.ini"), QSettings::IniFormat)
        .value(QLatin1String(key));
}
} // namespace

class TestShellDialogs final : public QObject
{
    Q_OBJECT

    // Every test works in a fresh folder: the settings file is "nowfolder.ini" there.
    std::unique_ptr<QTemporaryDir> scratch;
    // Recorded once in initTestCase, so cleanup can leave each temporary folder before that folder
    // is deleted.
    QString startFolder;

    template<typename T>
    static T *child(QWidget *dialog, const char *name)
    {
        // Looks the widget up by object name, and the warning names any widget that is missing.
        auto *found = dialog->findChild<T *>(QLatin1String(name));
        if (!found)
            qWarning("no widget %s", name);
        return found;
    }

private slots:
    void initTestCase() { startFolder = QDir::currentPath(); }
    void init()
    {
        scratch = std::make_unique<QTemporaryDir>();
        QVERIFY(scratch->isValid());
        QVERIFY(QDir::setCurrent(scratch->path()));
    }
    void cleanup()
    {
        // The current folder is switched back first, and only then is the temporary folder
        // deleted.
        QDir::setCurrent(startFolder);
        scratch.reset();
    }

    void aboutShowsNameAndVersion()
    {
        about dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("About"));
        QVERIFY(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(child<QLabel>(&dialog, "labelVersion")->text(),
                 QStringLiteral("Version: 2.1.2.367"));
        for (const char *name : {"labeltext", "labelProductName", "labelProductName2"})
            QCOMPARE(child<QLabel>(&dialog, name)->text(), QStringLiteral("Zavizov"));
        // The white name lies over its black shadow.
        const QObjectList children = dialog.children();
        // Siblings are painted in child-list order, so a later index means labelProductName is
        // drawn over labelProductName2.
        QVERIFY(children.indexOf(child<QLabel>(&dialog, "labelProductName"))
                > children.indexOf(child<QLabel>(&dialog, "labelProductName2")));
    }

    // Both links open the one web site, whatever target they carry; the labels
    // open nothing by themselves.
    void aboutLinksOpenTheSite()
    {
        RecordingUrlOpener urls;
        about dialog;
        dialog.setUrlOpener(&urls);
        for (const char *name : {"labelSupport", "labelHomePage"}) {
            auto *label = child<QLabel>(&dialog, name);
            // With external links off, QLabel opens nothing itself, and only the dialog's handler
            // reaches the recording opener.
            QVERIFY(!label->openExternalLinks());
            emit label->linkActivated(QStringLiteral("https://elsewhere.example.com/"));
        }
        const QUrl site = QUrl(QLatin1String(productHomepage));
        QCOMPARE(urls.opened, (QList<QUrl>{site, site}));
    }

    // Dragged by its caption, the box opens again where it was left.
    void aboutKeepsItsPlace()
    {
        about dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Pressing at local (30,12) and moving the cursor to global (230,212) should place the
        // window at (230-30, 212-12) = (200,200), with the grab point kept under the cursor.
        const QPoint grab(30, 12);
        sendMouse(&dialog, QEvent::MouseButtonPress, grab, dialog.mapToGlobal(grab));
        sendMouse(&dialog, QEvent::MouseMove, grab, QPoint(230, 212));
        QCOMPARE(dialog.pos(), QPoint(200, 200));
        child<QPushButton>(&dialog, "closeBun")->click();
        QVERIFY(!dialog.isVisible());
        // Showing the dialog again after the close button hid it must not move it back.
        dialog.show();
        QCOMPARE(dialog.pos(), QPoint(200, 200));
    }

    // Built on a fresh settings file: the defaults; a stored cycle that is none
    // of the three shows like an absent one.
    void preferencesReadStoredState_data()
    {
        QTest::addColumn<QVariant>("cycle");
        QTest::addColumn<bool>("updateOn");
        QTest::addColumn<int>("shownCycle");
        // Rows: no stored cycle gives index 1 with updates on, a stored 2 appears as index 2, and
        // 7 or -3 fall back to index 1 as if nothing were stored.
        QTest::newRow("fresh file") << QVariant() << true << 1;
        QTest::newRow("monthly, off") << QVariant(2) << false << 2;
        QTest::newRow("cycle 7") << QVariant(7) << true << 1;
        QTest::newRow("cycle -3") << QVariant(-3) << true << 1;
    }
    void preferencesReadStoredState()
    {
        QFETCH(QVariant, cycle);
        QFETCH(bool, updateOn);
        QFETCH(int, shownCycle);
        {
            QSettings settings(QStringLiteral("nowfolder.ini"), QSettings::IniFormat);
            if (cycle.isValid())
                settings.setValue(QStringLiteral("/config/update2"), cycle);
            if (!updateOn)
                settings.setValue(QStringLiteral("/config/update1"), false);
        }
        preferenceDialog dialog;
        QCOMPARE(child<QCheckBox>(&dialog, "checkBoxUpdate")->isChecked(), updateOn);
        QCOMPARE(child<QComboBox>(&dialog, "CycleComboBox")->currentIndex(), shownCycle);
        // On a fresh file outputFolder() is empty, while the path field shows the default folder
        // under Documents.
        QCOMPARE(dialog.snapshotFormat(), 1);
        QCOMPARE(dialog.shutdownAction(), 0);
        QVERIFY(dialog.outputFolder().isEmpty());
        QVERIFY(child<QLineEdit>(&dialog, "OutputPath")->text().endsWith("/Zavizov/output"));
        QVERIFY(child<QLineEdit>(&dialog, "SnapPath")->text().endsWith("/Zavizov/snap"));
    }

    // Browsed folders, the update switch and its cycle are written at once and
    // stay written after Cancel; the action after the batch waits for OK.
    void preferencesWriteAtOnceOrOnOk_data()
    {
        QTest::addColumn<QString>("closeWith");
        QTest::addColumn<int>("result");
        QTest::newRow("Cancel") << "pushButtonCancel" << int(QDialog::Rejected);
        QTest::newRow("close button") << "closeButton" << int(QDialog::Rejected);
        QTest::newRow("OK") << "pushButtonOK" << int(QDialog::Accepted);
    }
    void preferencesWriteAtOnceOrOnOk()
    {
        QFETCH(QString, closeWith);
        QFETCH(int, result);
        // A path inside the temporary folder, returned only when the chooser is called with the
        // title "Open Directory".
        const QString chosen = QDir::current().filePath(QStringLiteral("out"));
        preferenceDialog dialog;
        dialog.setOutputFolder(QStringLiteral("/old/output"));
        QStringList startFolders;
        dialog.setFolderChooser([&](QWidget *, const QString &title, const QString &start) {
            startFolders << start;
            return title == QLatin1String("Open Directory") ? chosen : QString();
        });
        dialog.show();

        // The update box starts checked on a fresh file, so this click unchecks it, and the false
        // value must already be on disk.
        child<QCheckBox>(&dialog, "checkBoxUpdate")->click();
        QCOMPARE(stored("/config/update1"), QVariant(false));
        // QComboBox emits activated only for user choices, not for setCurrentIndex, so the signal
        // is emitted directly to reach the dialog's handler.
        emit child<QComboBox>(&dialog, "CycleComboBox")->activated(2);
        QCOMPARE(stored("/config/update2").toInt(), 2);
        child<QPushButton>(&dialog, "BrowseOutputButton")->click();
        // Browsing starts from the folder given to setOutputFolder.
        QCOMPARE(startFolders, QStringList{"/old/output"});
        QCOMPARE(stored("/config/Output").toString(), chosen);
        QCOMPARE(child<QLineEdit>(&dialog, "OutputPath")->text(), chosen);
        QCOMPARE(dialog.outputFolder(), chosen);
        // The action after the batch is held in the dialog and not written until OK.
        dialog.setShutdownAction(1);
        QVERIFY(!stored("/config/down").isValid());

        // Looked up as QAbstractButton because one of the three close controls may not be a
        // QPushButton.
        child<QAbstractButton>(&dialog, qPrintable(closeWith))->click();
        QCOMPARE(dialog.result(), result);
        QCOMPARE(stored("/config/update1"), QVariant(false));
        // The "down" key is written only when the dialog was accepted; after Cancel or the close
        // button it stays absent.
        QCOMPARE(stored("/config/down"),
                 result == QDialog::Accepted ? QVariant(1) : QVariant());
    }

    // A browsed snapshot folder is stored with one trailing separator; a folder
    // dialog that returns nothing changes nothing.
    void snapshotFolderSeparator_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("kept");
        QTest::newRow("plain folder") << "/data/shots" << "/data/shots/";
        QTest::newRow("trailing separator") << "/data/shots/" << "/data/shots/";
        QTest::newRow("root") << "/" << "/";
        // An empty result from the chooser keeps the earlier "/before/" and writes no Snapshot
        // key.
        QTest::newRow("nothing chosen") << "" << "/before/";
    }
    void snapshotFolderSeparator()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, kept);
        preferenceDialog dialog;
        dialog.setSnapshotFolder(QStringLiteral("/before/"));
        QString start;
        dialog.setFolderChooser([&](QWidget *, const QString &, const QString &from) {
            start = from;
            return chosen;
        });
        child<QPushButton>(&dialog, "BrowseSnapButton")->click();
        QCOMPARE(start, QStringLiteral("/before/"));
        QCOMPARE(dialog.snapshotFolder(), kept);
        QCOMPARE(child<QLineEdit>(&dialog, "SnapPath")->text(), kept);
        // Only a folder that was actually chosen is written, already carrying its trailing
        // separator.
        QCOMPARE(stored("/config/Snapshot"), chosen.isEmpty() ? QVariant() : QVariant(kept));
    }

    // The Open buttons show what the fields hold, and only folders that exist.
    void openButtonsOpenExistingFoldersOnly()
    {
        RecordingFolderOpener folders;
        preferenceDialog dialog;
        dialog.setFolderOpener(&folders);
        const QString existing = QDir::currentPath();
        child<QLineEdit>(&dialog, "OutputPath")->setText(existing);
        // This path lies under the existing folder but does not exist, so the Snap Open button
        // must record nothing.
        child<QLineEdit>(&dialog, "SnapPath")->setText(existing + "/missing; rm -rf ~");
        child<QPushButton>(&dialog, "OpenOutputButton")->click();
        child<QPushButton>(&dialog, "OpenSnapButton")->click();
        QCOMPARE(folders.opened, QStringList{existing});
    }
};

QTEST_MAIN(TestShellDialogs)
#include "test_shelldialogs.moc"
