// The file list as a whole: check boxes, the idle refresh, counts, removing rows
// and the context menu.
#include "app/mainwindow.h"
#include "tests/support/named_widget.h"
#include "rows/conversionjob.h"
#include "tests/support/program_folder.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QMenu>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

// Qt Test fixture for the main window's file list; init and cleanup give every test slot a fresh
// program folder and window, so rows never carry over between tests.
class FileListTest final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> programFolder;
    // Reset before programFolder in cleanup, the reverse of the creation order in init.
    std::unique_ptr<MainWindow> window;

    // Looks a child of the window up by object name, cast to T.
    template<typename T = QWidget>
    T *widget(const char *name) const { return namedWidget<T>(*window, name); }
    QTreeWidget *list() const { return widget<QTreeWidget>("treeWidget"); }

    // Rows with these durations, checked where the mask says "x".
    void addRows(const QStringList &durations, const QString &checks)
    {
        // The checks mask must be at least as long as durations, since one character is read per
        // row.
        for (int i = 0; i < durations.size(); ++i) {
            // Row i is named clipi.avi with output clipi.mp4, so tests can tell which rows
            // survived a removal.
            auto *job = new ConversionJob(QStringLiteral("clip%1.avi").arg(i), durations.at(i),
                                          QStringLiteral("clip%1.mp4").arg(i));
            // Any mask character other than 'x' leaves the row unchecked.
            job->setCheckState(CheckColumn, checks.at(i) == QLatin1Char('x') ? Qt::Checked
                                                                           : Qt::Unchecked);
            list()->addTopLevelItem(job);
        }
    }

private slots:
    void init()
    {
        // The program folder is built before the window, and cleanup tears them down in the
        // opposite order.
        programFolder = std::make_unique<TestProgramFolder>();
        window = std::make_unique<MainWindow>();
    }
    void cleanup()
    {
        window.reset();
        programFolder.reset();
    }

    // The idle refresh brings the header box and the controls in line with the rows.
    void idleRefresh_data()
    {
        QTest::addColumn<QString>("checks");
        QTest::addColumn<int>("header");
        QTest::addColumn<bool>("convert");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<bool>("emptyPicture");
        // An empty list still expects the header box Checked, with Convert and Remove off and the
        // empty picture shown.
        QTest::newRow("empty list") << "" << int(Qt::Checked) << false << false << true;
        QTest::newRow("all checked") << "xx" << int(Qt::Checked) << true << true << false;
        QTest::newRow("some checked") << "x-" << int(Qt::PartiallyChecked) << true << true << false;
        QTest::newRow("none checked") << "--" << int(Qt::Unchecked) << false << true << false;
    }
    void idleRefresh()
    {
        QFETCH(QString, checks);
        QFETCH(bool, remove);
        // One one-second row per mask character, checked as the mask says.
        addRows(QVector<QString>(checks.size(), QStringLiteral("00:00:01")).toList(), checks);
        // Starting the header Unchecked shows the refresh itself set it; in the all-checked and
        // empty cases it must move to Checked.
        window->headerCheckBox->setCheckState(Qt::Unchecked);
        window->checkTimer();
        QTEST(int(window->headerCheckBox->checkState()), "header");
        QTEST(widget<QWidget>("ConvertePushButton")->isEnabled(), "convert");
        // The visible Remove and Clear buttons follow their hidden twins.
        for (const char *name : {"DelFile", "CleanFile", "DeleteButton", "DeleteAllButton"})
            QVERIFY2(widget<QWidget>(name)->isEnabled() == remove, name);
        QTEST(widget<QWidget>("frameBackPic")->isVisibleTo(window.get()), "emptyPicture");
        // The refresh leaves the idle timer running at 200 ms.
        QVERIFY(window->idleTimer.isActive());
        QCOMPARE(window->idleTimer.interval(), 200);
        // With rows present but none checked, the codec label is expected blank.
        if (checks == QLatin1String("--"))
            QVERIFY(widget<QLabel>("lab_VideoCodec")->text().isEmpty());
    }

    void checkedCounts_data()
    {
        QTest::addColumn<QStringList>("durations");
        QTest::addColumn<QString>("checks");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("lastChecked");
        QTest::newRow("empty") << QStringList{} << "" << 0 << 0;
        // 00:01:30 is 90 s and 01:00:00 is 3600 s, so 3690; the last checked row is index 1.
        QTest::newRow("two checked") << QStringList{"00:01:30", "01:00:00"} << "xx" << 3690 << 1;
        // The unchecked hour is skipped: 90 + 10 = 100, and the last checked row is index 2.
        QTest::newRow("unchecked ignored") << QStringList{"00:01:30", "01:00:00", "00:00:10"}
                                           << "x-x" << 100 << 2;
        // A duration with no colons adds 0, so only the 7 s row counts.
        QTest::newRow("no clock adds nothing") << QStringList{"5", "00:00:07"} << "xx" << 7 << 1;
        // Hours are not limited to two digits: 123 × 3600 + 1 = 442801.
        QTest::newRow("over 100 hours") << QStringList{"123:00:01"} << "x" << 442801 << 0;
        // With nothing checked the index is 0, the same as for the empty list.
        QTest::newRow("none checked") << QStringList{"00:00:05", "00:00:05"} << "--" << 0 << 0;
    }
    void checkedCounts()
    {
        QFETCH(QStringList, durations);
        QFETCH(QString, checks);
        addRows(durations, checks);
        QTEST(window->totalCheckedSeconds(), "seconds");
        QTEST(window->lastCheckedItemIndex(), "lastChecked");
    }

    void headerBoxChecksEveryRow()
    {
        addRows({"00:00:01", "00:00:02"}, "x-");
        // Unchecking through the header clears every row and the header box; menuSelectAll then
        // checks them all again.
        window->changeTreeChecked(false);
        QCOMPARE(list()->topLevelItem(0)->checkState(CheckColumn), Qt::Unchecked);
        QCOMPARE(window->headerCheckBox->checkState(), Qt::Unchecked);
        window->menuSelectAll();
        QCOMPARE(list()->topLevelItem(1)->checkState(CheckColumn), Qt::Checked);
    }

    // Delete on row 0 disables Convert until the next refresh; on another row it does not.
    void deleteKey_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("convertAfter");
        QTest::newRow("first row") << 0 << false;
        QTest::newRow("second row") << 1 << true;
    }
    void deleteKey()
    {
        QFETCH(int, current);
        addRows({"00:00:01", "00:00:02", "00:00:03"}, "xxx");
        widget<QWidget>("ConvertePushButton")->setEnabled(true);
        list()->setCurrentItem(list()->topLevelItem(current));
        // A key other than Delete must leave all three rows in place.
        QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
        window->keyPressEvent(&other);
        QCOMPARE(list()->topLevelItemCount(), 3);
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        window->keyPressEvent(&del);
        QCOMPARE(list()->topLevelItemCount(), 2);
        QTEST(widget<QWidget>("ConvertePushButton")->isEnabled(), "convertAfter");
    }

    // Removing rows ends a running preview's loop.
    void removeAndClean()
    {
        addRows({"00:00:01", "00:00:02", "00:00:03"}, "xxx");
        list()->setCurrentItem(list()->topLevelItem(1));
        // The stop flag is cleared first so that setting it can only come from the removal.
        window->preview.setStopRequested(false);
        window->on_DelFile_clicked();
        QCOMPARE(list()->topLevelItemCount(), 2);
        // Removing row 1 shifts clip2.avi up into index 1.
        QCOMPARE(list()->topLevelItem(1)->text(NameColumn), QStringLiteral("clip2.avi"));
        QVERIFY(window->preview.stopRequested());
        list()->setCurrentItem(list()->topLevelItem(0));
        // With the current row removed, one row remains.
        window->on_DelFile_clicked(); // one row left: only the sound device closes
        QCOMPARE(list()->topLevelItemCount(), 1);
        // Both preview flags are cleared so the Clear button is seen to set each of them.
        window->preview.setStopRequested(false);
        window->preview.setFinished(false);
        window->on_DeleteAllButton_clicked();
        QCOMPARE(list()->topLevelItemCount(), 0);
        QVERIFY(window->preview.stopRequested());
        QVERIFY(window->preview.finished());
        // Remove on an already empty list must leave the count at 0.
        window->on_actionRemove_del_triggered(); // nothing left to remove
        QCOMPARE(list()->topLevelItemCount(), 0);
    }

    // Entries: add, del, clean, select all, information.
    void contextMenu_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("convert");
        QTest::addColumn<QString>("enabled");
        // Mask order is add, del, clean, select all, information; separators are skipped when
        // building it.
        QTest::newRow("empty list") << 0 << 5 << false << "-----";
        QTest::newRow("on a row") << 2 << 30 << true << "xxxxx";
        // A click below the last row leaves only add enabled, even though rows exist.
        QTest::newRow("below the rows") << 2 << 44 << true << "x----";
        // With Convert disabled, only information stays enabled, although y = 5 is on a row.
        QTest::newRow("on a row, convert off") << 2 << 5 << false << "----x";
    }
    void contextMenu()
    {
        QFETCH(int, rows);
        QFETCH(int, y);
        QFETCH(bool, convert);
        QFETCH(QString, enabled);
        // Every row here is checked and one second long.
        addRows(QVector<QString>(rows, QStringLiteral("00:00:01")).toList(), QString(rows, QLatin1Char('x')));
        widget<QWidget>("ConvertePushButton")->setEnabled(convert);
        // The menu is owned here and deleted when the test slot returns.
        std::unique_ptr<QMenu> menu(window->buildFileListMenu(QPoint(10, y)));
        QString shown;
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator())
                shown += action->isEnabled() ? QLatin1Char('x') : QLatin1Char('-');
        }
        QCOMPARE(shown, enabled);
    }
};

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class lives in this
// .cpp.
QTEST_MAIN(FileListTest)
#include "test_file_list.moc"
