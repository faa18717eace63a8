// The edit buttons with a stand-in helper (a shell script of the test that records
// its arguments and writes a given answer): the lock of the controls, the answer
// applied to the row that launched the edit, and every way an edit can fail.
#include "app/mainwindow.h"
#include "tests/support/named_widget.h"
#include "rows/conversionjob.h"
#include "settings/avisynthscript.h"
#include "tests/support/list_actions.h"
#include "tests/support/program_folder.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

namespace {

const char *const lockedControls[] = {
    "editVideo",       "editVideo_Trim",   "editVideo_Effect", "AddFile",         "treeWidget",
    "widgetSetting",   "ConvertePushButton", "PauseContinue",  "MoveDownButton",  "MoveUpButton",
    "DeleteAllButton", "DeleteButton",     "label_13",         "PathLine",        "PlayButton",
    "horizontalSlider", "volumeHSlider",   "unMuteButton",     "MuteButton",      "NextButton",
    "PreviousButton"};

const QString answer = "-ss 1 -t 3 -cropleft 10 -croptop 5 -cropright 10 -cropbottom 5 "
                       "-saturation 0 -brightness 20 -contrast 0 -drop 0";

} // namespace

class EditTest final : public QObject
{
    Q_OBJECT

    QTemporaryDir scratch;
    std::unique_ptr<TestProgramFolder> programFolder; // settings and scripts of the test's own
    std::unique_ptr<MainWindow> window;

    template<typename T = QWidget>
    T *widget(const char *name) const { return namedWidget<T>(*window, name); }
    QTreeWidget *list() const { return widget<QTreeWidget>("treeWidget"); }
    QString log() const { return widget<QTextEdit>("textEdit")->toPlainText(); }
    QString path(const QString &name) const { return scratch.filePath(name); }

    ConversionJob *addRow(const QString &name, const QString &scriptFolder, QString pictureFolder = QString())
    {
        if (pictureFolder.isEmpty())
            pictureFolder = scriptFolder;
        const QString source = path(name);
        auto *job = new ConversionJob(name, "00:00:04", name + ".mp4");
        job->setEncoderArgs({"-i", source, "-y", "-vcodec", "mpeg4", "-s", "320x240", path("out/" + name)});
        job->setEditList({"1", "0", "1", source, scriptFolder + '/' + name + ".avs",
                          pictureFolder + '/' + name + ".png"});
        job->setOriginal(SourceFrameSizeRole, "640x480");
        job->setOriginal(DisplayRatioRole, "1.333");
        job->setOriginal(DurationExactRole, "4.0");
        list()->addTopLevelItem(job);
        return job;
    }

    // A stand-in helper: a shell script running `body`.
    QString standIn(const QString &body)
    {
        const QString file = path(QString("helper%1.sh").arg(++helpers));
        QFile script(file);
        script.open(QIODevice::WriteOnly);
        script.write(("#!/bin/sh\n" + body).toLocal8Bit());
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner);
        return file;
    }

    // A stand-in helper: records its arguments, says something on standard output,
    // writes its watermark picture (like the helper, before it answers), writes
    // `err` on standard error and exits with `code`.
    QString helper(const QString &err, int code)
    {
        return standIn(QString("printf '%s\\n' \"$@\" > '%1'\necho 'opening the editor'\n"
                               "printf 'made by the helper' > \"${14}\" 2>/dev/null\n"
                               "echo 'tiroMsg: tiroMsg says why'\nprintf '%s' '%2' >&2\nexit %3\n")
                           .arg(path("args.txt"), err)
                           .arg(code));
    }
    int helpers = 0;

    // The idle refresh takes over again once the lock ends (it may then disable
    // controls by its own rules); the list and the adding are back.
    bool unlocked() const
    {
        return !window->editRun.isRunning() && window->idleTimer.isActive()
               && widget("treeWidget")->isEnabled() && widget("AddFile")->isEnabled();
    }

    // The text of the message shown above the window; empty when none shows.
    static QString shownMessage()
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(top); box && box->isVisible())
                return box->text();
        return QString();
    }

    // A file's bytes; empty when there is no file.
    static QByteArray fileBytes(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QStringList recordedArguments() const
    {
        QFile file(path("args.txt"));
        file.open(QIODevice::ReadOnly);
        QStringList lines = QString::fromLocal8Bit(file.readAll()).split('\n');
        lines.removeLast();
        return lines;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(scratch.isValid());
        programFolder = std::make_unique<TestProgramFolder>();
        QVERIFY(QDir().mkpath(path("scripts")));
    }

    void init()
    {
        QFile::remove(path("args.txt"));
        window = std::make_unique<MainWindow>();
        window->loadPluginPath = path("plugins/b.dll");
        window->importScriptPath = path("plugins/a.avsi");
        window->headerScriptPath = path("HEADER.avs");
    }

    void cleanup()
    {
        window.reset();
        for (QWidget *top : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox *>(top))
                top->close();
    }

    // The controls are locked while the helper runs; its answer lands in the row
    // that launched it, though another row is current by then, and its script is
    // rewritten in the edit form.
    void answerAppliesToTheLaunchingRow()
    {
        ConversionJob *edited = addRow("a.avi", path("scripts"));
        ConversionJob *other = addRow("b.avi", path("scripts"));
        const QStringList otherArgs = other->encoderArgs();
        list()->setCurrentItem(edited);
        window->setEditHelperProgram(helper("tiroMsg: " + answer + " -watermark \"text=Hi\"\n", 0));
        QMetaObject::invokeMethod(window.get(), "on_editVideo_Trim_clicked");
        for (const char *name : lockedControls)
            QVERIFY2(!widget(name)->isEnabled(), name);
        QVERIFY(!window->idleTimer.isActive());
        list()->setCurrentItem(other);
        QTRY_VERIFY(unlocked());

        QCOMPARE(recordedArguments(),
                 (QStringList{"-fileNa", path("a.avi"), "0", "0", "0", "0", "0", "0", "0", "0", "-1", "20",
                              "1", path("scripts/a.avi.png"), "-1"}));
        QCOMPARE(edited->encoderArgs(),
                 (QStringList{"-ss", "1", "-t", "3", "-i", path("a.avi"), "-cropleft", "10", "-croptop", "5",
                              "-cropright", "10", "-cropbottom", "5", "-y", "-vcodec", "mpeg4", "-s",
                              "320x240", path("out/a.avi")}));
        QCOMPARE(edited->editList().mid(0, 3), (QStringList{"1", "51", "1"}));
        QCOMPARE(edited->text(OutputColumn), QString("00:00:03"));
        QCOMPARE(edited->data(NameColumn, WatermarkTextRole).toString(), QString("-watermark text=Hi"));
        QCOMPARE(other->encoderArgs(), otherArgs);
        QCOMPARE(other->text(OutputColumn), QString("00:00:04"));

        QFile script(path("scripts/a.avi.avs"));
        QVERIFY(script.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromLocal8Bit(script.readAll());
        QVERIFY2(text.contains("clip = clip.Crop(10, 4, 620, 470)\n"), qPrintable(text));
        QVERIFY(text.contains("clip = clip.Tweak(0.0,1,51,1)\n"));
        QVERIFY(text.contains("clip = clip.Logo2(\"\"\"" + path("scripts/a.avi.png") + "\"\"\")\n"));
        QVERIFY(text.endsWith("clip = clip.Trim(21, 84)\nreturn clip\n"));
        QVERIFY(log().contains("-ss 1 -t 3"));

        // The next edit hands the stored edit back, and the list keeps its length.
        list()->setCurrentItem(edited);
        window->setEditHelperProgram(helper("tiroMsg: " + QString(answer).replace("-ss 1", "-ss 0") + "\n", 0));
        QMetaObject::invokeMethod(window.get(), "on_editVideo_Effect_clicked");
        QTRY_VERIFY(unlocked());
        QCOMPARE(recordedArguments().mid(2),
                 (QStringList{"10", "5", "10", "5", "0", "20", "0", "1", "4", "20", "2",
                              path("scripts/a.avi.png"), "-1", "-watermark text=Hi"}));
        QCOMPARE(edited->encoderArgs().size(), 20);
        QCOMPARE(edited->encoderArgs().mid(0, 2), (QStringList{"-ss", "0"}));
    }

    // Whatever goes wrong, nothing of the row changes, the controls come back and
    // the log says why. The row's watermark picture stays as it was before the edit
    // (none, or the one an accepted edit left), though the helper wrote a new one.
    void failedEditsChangeNothing_data()
    {
        QTest::addColumn<QString>("err");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("scriptFolder");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<QByteArray>("picture");
        const auto add = [](const char *name, const QString &err, int code, const QString &scriptFolder,
                            const QString &logged) {
            QTest::newRow(name) << err << code << scriptFolder << logged << QByteArray();
            QTest::addRow("%s, accepted picture", name)
                << err << code << scriptFolder << logged << QByteArray("accepted picture");
        };
        add("silent exit", "", 0, "scripts", "no answer");
        add("cancel", "", 1, "scripts", "without an answer");
        add("no prefix", answer, 0, "scripts", "no prefix");
        add("keyword missing", "x" + QString(answer).remove("-contrast 0 "), 0, "scripts", "lacks -contrast");
        add("script cannot be written", "x" + answer + " -watermark text=New", 0, "missing-folder",
            "cannot be written");
        add("helper cannot start", "", -1, "scripts", "cannot be started");
        add("helper fails with its reason", "", 3, "scripts", "tiroMsg says why");
        // Answers that do not fit the 640 x 480, 4 s file.
        const auto refused = [](const QString &from, const QString &to) {
            return "x" + QString(answer).replace(from, to) + " -watermark text=New";
        };
        add("crop leaving no picture",
            refused("-cropleft 10", "-cropleft 320").replace("-cropright 10", "-cropright 320"), 0, "scripts",
            "leaves less than 16 x 16 pixels");
        add("crop beyond 32 bits", refused("-cropleft 10", "-cropleft 2147483647"), 0, "scripts",
            "leaves less than 16 x 16 pixels");
        add("start beyond 32 bits", refused("-ss 1", "-ss 3000000000"), 0, "scripts",
            "runs past the end of the file (4 s)");
        add("trim of no length", refused("-t 3", "-t 0"), 0, "scripts", "lasts no time");
        add("negative crop", refused("-croptop 5", "-croptop -5"), 0, "scripts", "no whole number after -croptop");
        add("watermark too long", "x" + answer + " -watermark " + QString(5000, 'w'), 0, "scripts",
            "longer than 4096 characters");
    }

    void failedEditsChangeNothing()
    {
        QFETCH(QString, err);
        QFETCH(int, code);
        QFETCH(QString, scriptFolder);
        QFETCH(QString, logged);
        QFETCH(QByteArray, picture);
        // No row before left a script behind; the picture is the one this row names.
        const QString script = path(scriptFolder + "/c.avi.avs");
        const QString png = path("scripts/c.avi.png");
        QVERIFY(!QFile::exists(script));
        QFile::remove(png);
        if (!picture.isEmpty()) {
            QFile kept(png);
            QVERIFY(kept.open(QIODevice::WriteOnly) && kept.write(picture) == picture.size());
        }
        ConversionJob *row = addRow("c.avi", path(scriptFolder), path("scripts"));
        const QStringList args = row->encoderArgs();
        const QStringList edits = row->editList();
        list()->setCurrentItem(row);
        window->setEditHelperProgram(code < 0 ? path("no-such-helper") : helper(err, code));
        QMetaObject::invokeMethod(window.get(), "on_editVideo_clicked");
        QTRY_VERIFY(unlocked());
        QTRY_VERIFY2(log().contains(logged), qPrintable(log()));
        QCOMPARE(row->encoderArgs(), args);
        QCOMPARE(row->editList(), edits);
        QCOMPARE(row->text(OutputColumn), QString("00:00:04"));
        QVERIFY(!QFile::exists(script));
        QCOMPARE(fileBytes(png), picture);
        // The window says why, except after a cancel.
        if (code == 1)
            QCOMPARE(shownMessage(), QString());
        else
            QTRY_VERIFY2(shownMessage().contains(logged), qPrintable(shownMessage()));
    }

    // A trim left as it was cuts nothing, whether or not the file's length is known,
    // and an earlier trim of the row goes.
    void untouchedTrimKeepsTheWholeFile_data()
    {
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("exact");
        QTest::addColumn<QString>("trim");
        QTest::newRow("unknown length") << "N/A" << "0" << "-ss 0 -t 359999";
        QTest::newRow("trim over the whole length") << "00:00:40" << "40" << "-ss 0 -t 40";
    }

    void untouchedTrimKeepsTheWholeFile()
    {
        QFETCH(QString, length);
        QFETCH(QString, exact);
        QFETCH(QString, trim);
        ConversionJob *row = addRow("w.avi", path("scripts"));
        row->setText(OriginalColumn, length);
        row->setText(OutputColumn, "00:00:02");
        row->setOriginal(DurationExactRole, exact);
        row->setEncoderArgs(QStringList{"-ss", "1", "-t", "2"} + row->encoderArgs());
        list()->setCurrentItem(row);
        const QString untouched = QString(answer).replace("-ss 1 -t 3", trim).replace("-drop 0", "-drop whole");
        window->setEditHelperProgram(helper("tiroMsg: " + untouched + "\n", 0));
        QMetaObject::invokeMethod(window.get(), "on_editVideo_clicked");
        QTRY_VERIFY(unlocked());
        QCOMPARE(row->encoderArgs(),
                 (QStringList{"-i", path("w.avi"), "-cropleft", "10", "-croptop", "5", "-cropright", "10",
                              "-cropbottom", "5", "-y", "-vcodec", "mpeg4", "-s", "320x240", path("out/w.avi")}));
        QCOMPARE(row->text(OutputColumn), length);
        QFile script(path("scripts/w.avi.avs"));
        QVERIFY(script.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromLocal8Bit(script.readAll());
        QVERIFY2(text.endsWith(QString("clip = clip.Trim(0, %1)\nreturn clip\n").arg(int(exact.toDouble() * 21))),
                 qPrintable(text));
        QCOMPARE(text.count("clip = clip.Trim("), 1);
    }

    // A helper that shows nothing within its time is stopped; the window says so and unlocks.
    void helperThatShowsNothingIsGivenUp()
    {
        ConversionJob *row = addRow("s.avi", path("scripts"));
        list()->setCurrentItem(row);
        window->setEditHelperProgram(standIn("echo 'tiroMsg: opening the source'\nexec sleep 600\n"));
        // Connected after the run's own reader: the helper's line has been read when it fires.
        QSignalSpy said(&window->editProcess, &QProcess::readyReadStandardOutput);
        QMetaObject::invokeMethod(window.get(), "on_editVideo_clicked");
        QVERIFY(!widget("treeWidget")->isEnabled());
        // However slowly the helper starts, its time to show a window begins once it has spoken.
        QTRY_VERIFY_WITH_TIMEOUT(!said.isEmpty(), 20000);
        window->editRun.setShowLimit(300);
        QTRY_VERIFY(unlocked());
        QTRY_VERIFY2(shownMessage().contains("did not show its window within 1 s: opening the source"),
                     qPrintable(shownMessage()));
        QTRY_COMPARE(window->editProcess.state(), QProcess::NotRunning);
    }

    // A helper that has shown its window has no time limit: its answer, however
    // late, is applied.
    void shownHelperAnswersAfterTheShowLimit()
    {
        ConversionJob *row = addRow("late.avi", path("scripts"));
        list()->setCurrentItem(row);
        const QString gate = path("late.gate");
        window->setEditHelperProgram(standIn(QString("echo 'tiroMsg: window shown'\n"
                                                     "while [ ! -e '%1' ]; do sleep 0.02; done\n"
                                                     "printf '%s\\n' 'tiroMsg: %2' >&2\n")
                                                 .arg(gate, answer)));
        QSignalSpy said(&window->editProcess, &QProcess::readyReadStandardOutput);
        QMetaObject::invokeMethod(window.get(), "on_editVideo_clicked");
        QTRY_VERIFY_WITH_TIMEOUT(!said.isEmpty(), 20000);
        // The show limit, were it still counting, ends before a later timer fires.
        window->editRun.setShowLimit(1);
        bool later = false;
        QTimer::singleShot(50, this, [&later] { later = true; });
        QTRY_VERIFY(later);
        QVERIFY(window->editRun.isRunning());
        QFile(gate).open(QIODevice::WriteOnly);
        QTRY_VERIFY(unlocked());
        QCOMPARE(row->text(OutputColumn), QString("00:00:03"));
        QCOMPARE(shownMessage(), QString());
    }

    // A helper that does not end once its window has closed is stopped after a short
    // time: the window unlocks with its answer when a whole one was written, and
    // with the reason otherwise; then the row keeps the picture it had.
    void helperHangingAfterItsWindowClosedIsStopped_data()
    {
        QTest::addColumn<QString>("err");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("picture");
        QTest::newRow("whole answer") << "tiroMsg: " + answer + " -watermark text=New\n" << "00:00:03" << QString()
                                      << QByteArray("made by the helper");
        QTest::newRow("no answer") << QString() << "00:00:04"
                                   << "did not end within 1 s of closing its window: writing the picture"
                                   << QByteArray("accepted picture");
        QTest::newRow("half an answer") << "tiroMsg: -ss 1 -t 3" << "00:00:04"
                                        << "did not end within 1 s of closing its window"
                                        << QByteArray("accepted picture");
    }

    void helperHangingAfterItsWindowClosedIsStopped()
    {
        QFETCH(QString, err);
        QFETCH(QString, output);
        QFETCH(QString, message);
        QFETCH(QByteArray, picture);
        ConversionJob *row = addRow("hang.avi", path("scripts"));
        const QString png = row->editList().value(5);
        QFile kept(png);
        QVERIFY(kept.open(QIODevice::WriteOnly) && kept.write("accepted picture") > 0);
        kept.close();
        list()->setCurrentItem(row);
        window->setEditHelperProgram(standIn(QString("echo 'tiroMsg: window shown'\necho 'tiroMsg: window closed'\n"
                                                     "echo 'tiroMsg: writing the picture'\n"
                                                     "printf 'made by the helper' > '%1'\n"
                                                     "printf '%s' '%2' >&2\nexec sleep 600\n")
                                                 .arg(png, err)));
        window->editRun.setCloseLimit(300);
        QMetaObject::invokeMethod(window.get(), "on_editVideo_clicked");
        QTRY_VERIFY_WITH_TIMEOUT(unlocked(), 20000);
        QCOMPARE(row->text(OutputColumn), output);
        QCOMPARE(fileBytes(png), picture);
        if (message.isEmpty())
            QCOMPARE(shownMessage(), QString());
        else
            QTRY_VERIFY2(shownMessage().contains(message), qPrintable(shownMessage()));
        QTRY_COMPARE(window->editProcess.state(), QProcess::NotRunning);
        QCOMPARE(fileBytes(png), picture);
    }

    // The real helper on a source that never answers (a pipe nobody writes) gives
    // up within its limit; the window shows why and unlocks.
    void sourceThatDoesNotAnswerUnlocksTheWindow()
    {
        ConversionJob *row = addRow("p.avi", path("scripts"));
        const QString pipe = path("silent.pipe");
        QVERIFY(mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
        QStringList edits = row->editList();
        edits[3] = pipe;
        row->setEditList(edits);
        list()->setCurrentItem(row);
        window->setEditHelperProgram(QStringLiteral(ZV_PROGRAM_DIR "/tiroMsg"));
        qputenv("ZAVIZOV_EDIT_OPEN_LIMIT_MS", "300");
        QMetaObject::invokeMethod(window.get(), "on_editVideo_clicked");
        qunsetenv("ZAVIZOV_EDIT_OPEN_LIMIT_MS");
        QTRY_VERIFY_WITH_TIMEOUT(unlocked(), 20000);
        QTRY_VERIFY2(shownMessage().contains("silent.pipe did not answer within 1 s"), qPrintable(shownMessage()));
    }

    // A stored watermark text too long for a command line does not keep the helper
    // from starting: the row stays editable.
    void longWatermarkKeepsTheRowEditable()
    {
        ConversionJob *row = addRow("l.avi", path("scripts"));
        row->setData(NameColumn, WatermarkTextRole, "-watermark text=" + QString("%E4%B8%AD").repeated(15000));
        list()->setCurrentItem(row);
        window->setEditHelperProgram(helper("tiroMsg: " + answer + "\n", 0));
        QMetaObject::invokeMethod(window.get(), "on_editVideo_clicked");
        QTRY_VERIFY(unlocked());
        QCOMPARE(recordedArguments().size(), 15);
        QCOMPARE(row->text(OutputColumn), QString("00:00:03"));
        QCOMPARE(shownMessage(), QString());
    }

    // While the helper runs nothing changes the list or starts a batch, whatever way in
    // is left open (files dropped on the window, the Delete key, hidden actions): its
    // answer then lands on its row.
    void listIsHeldWhileTheHelperRuns_data()
    {
        QTest::addColumn<QString>("action");
        for (const char *action : {"drop", "delete key", "remove", "clear", "convert", "settings"})
            QTest::newRow(action) << QString::fromLatin1(action);
    }
    void listIsHeldWhileTheHelperRuns()
    {
        QFETCH(QString, action);
        ConversionJob *row = addRow("held.avi", path("scripts"));
        list()->setCurrentItem(row);
        const QString gate = path("held.gate");
        QFile::remove(gate);
        window->setEditHelperProgram(standIn(QString("echo 'tiroMsg: window shown'\n"
                                                     "while [ ! -e '%1' ]; do sleep 0.02; done\n"
                                                     "printf '%s\\n' 'tiroMsg: %2' >&2\n")
                                                 .arg(gate, answer)));
        QMetaObject::invokeMethod(window.get(), "on_editVideo_clicked");
        QVERIFY(window->editRun.isRunning());

        tryListAction(*window, action, path("dropped.avi"));
        QVERIFY(!window->isAddingFiles());
        QVERIFY(!window->batchRunning());
        QCOMPARE(list()->topLevelItemCount(), 1);
        QCOMPARE(list()->topLevelItem(0), row);

        QFile(gate).open(QIODevice::WriteOnly);
        QTRY_VERIFY(unlocked());
        QCOMPARE(row->text(OutputColumn), QString("00:00:03"));
    }

    void removedRowGetsNothing()
    {
        ConversionJob *row = addRow("d.avi", path("scripts"));
        list()->setCurrentItem(row);
        window->setEditHelperProgram(helper("x" + answer, 0));
        QMetaObject::invokeMethod(window.get(), "on_editVideo_clicked");
        delete row;
        QTRY_VERIFY(unlocked());
        QVERIFY(log().contains("no longer in the list"));
        QVERIFY(!QFile::exists(path("scripts/d.avi.avs")));
    }

    void unsafePathDisablesTheEdit()
    {
        ConversionJob *row = addRow("e.avi", path("scripts"));
        QStringList edits = row->editList();
        edits[3] = path("two\nlines.avi");
        row->setEditList(edits);
        list()->setCurrentItem(row);
        window->setEditHelperProgram(helper("x" + answer, 0));
        QMetaObject::invokeMethod(window.get(), "on_editVideo_clicked");
        QVERIFY(log().contains("cannot be edited"));
        QVERIFY(widget("treeWidget")->isEnabled());
        QVERIFY(!window->editRun.isRunning());
        QVERIFY(!QFile::exists(path("args.txt")));
    }
};

QTEST_MAIN(EditTest)
#include "test_edits.moc"
