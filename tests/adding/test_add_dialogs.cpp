// The progress dialog and the add-result dialog on their own.
#include "app/errfiledialog.h"
#include "app/openprogress.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

class AddDialogsTest final : public QObject
{
    Q_OBJECT

    template<typename T>
    static T *child(QWidget &dialog, const char *name)
    {
        // A missing widget stops the whole run with `qFatal` instead of returning null, so each
        // later call can use the pointer directly.
        auto *found = dialog.findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no widget %s", name);
        return found;
    }

private slots:
    void progressShowsTheFileBeingAdded()
    {
        openProgress dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Open"));
        // The shutdown button is hidden until a countdown starts.
        QVERIFY(!child<QPushButton>(dialog, "pushButtonShutDown")->isVisibleTo(&dialog));
        dialog.setRange(0, 3);
        dialog.setValue(2);
        dialog.setFileName(QStringLiteral("clip.avi"));
        // The label puts the "Add file: " prefix in front of the given name, and the range and
        // value set above are read back unchanged.
        QCOMPARE(child<QLabel>(dialog, "labelFileNum")->text(), QStringLiteral("Add file: clip.avi"));
        QCOMPARE(dialog.value(), 2);
        QCOMPARE(dialog.maximum(), 3);
        dialog.show();
        // The dialog's own close button hides it.
        child<QToolButton>(dialog, "closeButton")->click();
        QVERIFY(!dialog.isVisible());
    }

    // The countdown ticks without waiting: each tick is called directly.
    void countdownRunsOutAndAccepts()
    {
        openProgress dialog;
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        // Starting the countdown swaps the progress bar for a cancel button and retitles the label
        // to "ShutDown".
        dialog.startShutdownCountdown();
        auto *label = child<QLabel>(dialog, "labelFileNum");
        QCOMPARE(label->text(), QStringLiteral("Your Systems will shut down in 30 seconds."));
        QVERIFY(!child<QProgressBar>(dialog, "progressBarFileNum")->isVisibleTo(&dialog));
        QVERIFY(child<QPushButton>(dialog, "pushButtonCancel")->isVisibleTo(&dialog));
        QCOMPARE(child<QLabel>(dialog, "labeltext")->text(), QStringLiteral("ShutDown"));
        // Thirty-one direct calls of the private tick slot leave the label at 0 seconds, with
        // nothing accepted yet.
        for (int tick = 0; tick < 31; ++tick)
            QMetaObject::invokeMethod(&dialog, "sdTimerSD");
        QCOMPARE(label->text(), QStringLiteral("Your Systems will shut down in 0 seconds."));
        QCOMPARE(accepted.count(), 0);
        // One more tick accepts the dialog and puts back the "Open" title, the empty file label
        // and its position at (10, 90).
        QMetaObject::invokeMethod(&dialog, "sdTimerSD");
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(child<QLabel>(dialog, "labeltext")->text(), QStringLiteral("Open"));
        QVERIFY(label->text().isEmpty());
        QCOMPARE(label->pos(), QPoint(10, 90));
    }

    void countdownCancel()
    {
        openProgress dialog;
        QSignalSpy rejected(&dialog, &QDialog::rejected);
        dialog.startShutdownCountdown();
        // Cancel rejects the dialog once and hides the cancel button again.
        child<QPushButton>(dialog, "pushButtonCancel")->click();
        QCOMPARE(rejected.count(), 1);
        QVERIFY(!child<QPushButton>(dialog, "pushButtonCancel")->isVisibleTo(&dialog));
    }

    void addResultListsEachReportOnItsOwn()
    {
        errFiledialog dialog;
        // The result dialog starts without its button box.
        QVERIFY(!child<QWidget>(dialog, "buttonBox")->isVisibleTo(&dialog));
        dialog.setAddedCount(3);
        const QStringList refused{QStringLiteral("/m/notes.txt"),
                                  QStringLiteral("/m/<img src=\"x.png\">.avi")};
        // One refused name carries HTML markup, to check that the list is shown as plain text.
        dialog.setFailedFiles(refused);
        QCOMPARE(child<QLabel>(dialog, "successLabel")->text(),
                 QStringLiteral("Total 3 file(s) be added in filelist."));
        QCOMPARE(child<QLabel>(dialog, "errorLabel")->text(),
                 QStringLiteral("The following 2 file(s) can't be added in filelist."));
        // Names are shown as they are, markup included.
        QCOMPARE(dialog.failedFilesText(), refused.join(QLatin1Char('\n')));
        // After the list is cleared, the next `setFailedFiles` call shows only its own names and
        // none of the earlier ones.
        dialog.clearErrorList();
        dialog.setFailedFiles({QStringLiteral("/m/b.txt")});
        QCOMPARE(dialog.failedFilesText(), QStringLiteral("/m/b.txt"));
    }
};

// QTEST_MAIN builds the application object that the widgets need and runs each private slot as a
// test.
QTEST_MAIN(AddDialogsTest)
#include "test_add_dialogs.moc"
