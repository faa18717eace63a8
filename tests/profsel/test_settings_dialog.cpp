// The settings dialog: binding a row, its category, format and settings lists,
// how it ends, and the main window's replay of an accepted dialog into the row.
#include "window_fixture.h"

#include "profiles/catalogue.h"
#include "profiles/profile_loader.h"
#include "app/settingdialog.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <utility>

namespace {

// The script each row gets from videoRow. scriptWith builds expected scripts from it by replacing
// text, so the spellings "1920/", "1080/", "Channels = 6" and "48000" must stay in step with its
// replace calls.
const QString scriptBefore = "LoadPlugin(\"p.so\")\n"
                             "#User parameters\n"
                             "OutputWidth = 1920/4*4\n"
                             "OutputHeight = 1080/2*2\n"
                             "OutputFrameRate = 21\n"
                             "OutputChannels = 6\n"
                             "OutputSamplesPerSec = 48000\n"
                             "OutputBitsPerSample = 16\n"
                             "return clip\n";

// Expected script after a replay. For example, scriptWith("640", "480", "1", "32000") turns
// "1920/4*4" into "640/4*4", "1080/2*2" into "480/2*2", "Channels = 6" into "Channels = 1" and
// "48000" into "32000". The plugin, frame rate, bits and return lines stay as they are.
QString scriptWith(const QString &width, const QString &height, const QString &channels,
                   const QString &rate)
{
    QString text = scriptBefore;
    // The trailing slash in each pattern limits the change to the width and height expressions.
    text.replace("1920/", width + "/").replace("1080/", height + "/");
    // "48000" occurs only on the sample-rate line, so that replace touches nothing else.
    text.replace("Channels = 6", "Channels = " + channels).replace("48000", rate);
    return text;
}

QString readText(const QString &path)
{
    QFile file(path);
    // An unreadable file gives a marker text rather than an empty one, so a script comparison that
    // fails shows "(unreadable)" in its message.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString("(unreadable)");
}

} // namespace

// Qt Test runs each private slot as a test, with init before it and cleanup after it. So every
// test gets a freshly started window from the fixture.
class ProfileSelectionTest final : public QObject
{
    Q_OBJECT

    WindowFixture f;
    // Holds the script files videoRow writes. Each path is built from the row's name, so two rows
    // with the same name share one file.
    QTemporaryDir scratch;

    // Every helper goes through the window's own dialog, so state one step leaves in it is seen by
    // the next. That state includes the bound row and the refusal message.
    settingDialog &dialog() { return f.window->settingsDialog(); }
    // Lists are found by object name on each call. An unknown name gives null, so callers must
    // pass one of the dialog's list names.
    QComboBox *box(const char *name) { return dialog().findChild<QComboBox *>(name); }
    // A row without stored indices yields an empty list, since an unset QVariant converts to an
    // empty QStringList.
    static QStringList indexesOf(const QTreeWidgetItem *row)
    {
        return row->data(NameColumn, ComboIndexesRole).toStringList();
    }
    static void setIndexes(QTreeWidgetItem *row, const QStringList &indexes)
    {
        row->setData(NameColumn, ComboIndexesRole, indexes);
    }
    // The dialog's lists as indices, in the order of a row's stored indices.
    QStringList shownIndexes()
    {
        QStringList shown;
        // Eleven lists in stored order: category and format, five video lists, then four audio
        // lists. Tests rely on these positions, for example 0 for category, 1 for format and 3 for
        // VSize. A list with no current item reports -1.
        for (const char *name : {"ProfileDevice", "ProfileDetails", "Vcodec", "VSize", "VBitrate",
                                 "VframeRate", "Vaspect", "Acodec", "ASamplerate", "ABitrate",
                                 "AChannels"})
            shown << QString::number(box(name)->currentIndex());
        return shown;
    }

    // A user's pick in one of the dialog's lists.
    void pick(const char *name, int index)
    {
        QComboBox *list = box(name);
        list->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which Qt emits only for user interaction,
        // so the signal is invoked by hand to act as a user's pick. The category list is driven
        // through its QString overload with the item's text, and every other list through its int
        // overload with the index.
        if (QByteArray(name) == "ProfileDevice")
            QMetaObject::invokeMethod(list, "activated", Q_ARG(QString, list->currentText()));
        else
            QMetaObject::invokeMethod(list, "activated", Q_ARG(int, index));
    }

    // A current row made from the main window's lists, with a trim, a crop and a script.
    QTreeWidgetItem *videoRow(const QString &name = "clip")
    {
        // The output folder "/out/" matches the one init sets on the window.
        QTreeWidgetItem *row = f.addRow({"/media/" + name + ".avi"}, "/out/", name + ".avi");
        QStringList args = WindowFixture::args(row);
        // Puts a trim (-ss 12 -t 30) ahead of everything the fixture built.
        // okReplaysTheRowsChoices checks that these four elements survive a replay unchanged.
        args = QStringList{"-ss", "12", "-t", "30"} + args;
        // Each element is inserted just before "-y", so the loop ends with "-cropleft 8
        // -cropbottom 4 -y". indexOf is looked up again on each pass because "-y" moves right
        // after each insert.
        for (const char *element : {"-cropleft", "8", "-cropbottom", "4"})
            args.insert(args.indexOf("-y"), element);
        row->setData(NameColumn, EncoderArgsRole, args);
        const QString script = scratch.filePath(name + ".avs");
        QFile file(script);
        // If the file cannot be opened nothing is written, and scriptOf later reports
        // "(unreadable)".
        if (file.open(QIODevice::WriteOnly))
            file.write(scriptBefore.toUtf8());
        // scriptOf reads the script path back from this list through EditScriptPath.
        row->setData(NameColumn, EditListRole,
                     QStringList{"1", "0", "1", "/media/" + name + ".avi", script, scratch.filePath(name + ".png")});
        // The newest row becomes current. A test that makes several rows must therefore make the
        // one it wants current again.
        f.list()->setCurrentItem(row);
        return row;
    }
    static QString scriptOf(const QTreeWidgetItem *row)
    {
        // value() gives an empty path if the edit list is too short, and that path reads back as
        // "(unreadable)".
        return readText(row->data(NameColumn, EditListRole).toStringList().value(EditScriptPath));
    }
    static QString optionOf(const QTreeWidgetItem *row, const QString &option)
    {
        const QStringList args = WindowFixture::args(row);
        // Takes the element after the first occurrence of the option, so "... -s 640x480 ..."
        // gives "640x480". "(absent)" tells a missing option apart from an empty value.
        return args.contains(option) ? args.value(args.indexOf(option) + 1) : QString("(absent)");
    }

    // Rejects a dialog that an action meant to end but that stayed open (a value was
    // refused), so the test fails at once instead of waiting on the dialog; says why.
    QString endDialogLeftOpen()
    {
        // An empty result means the dialog was ended as the action meant.
        if (!dialog().isVisible())
            return {};
        // The message is read before rejecting, so the failure can quote it.
        const QString says = dialog().findChild<QLabel *>("valueMessage")->text();
        // Rejecting ends the dialog's event loop, so the call that opened it returns and the test
        // can report at once.
        dialog().reject();
        return "the settings dialog stayed open, saying \"" + says + "\"";
    }

    // Presses the settings button; `act` runs while the dialog is open and ends it.
    void runSettings(const std::function<void()> &act)
    {
        // The zero-time timer fires only once an event loop runs, which here is the one the
        // settings button opens. So act sees the dialog open, and the captured locals are still
        // alive.
        QString leftOpen;
        QTimer::singleShot(0, this, [&] {
            act();
            leftOpen = endDialogLeftOpen();
        });
        f.window->on_SettingButton_clicked();
        // Checked only after the settings call has returned.
        QVERIFY2(leftOpen.isEmpty(), qPrintable(leftOpen));
    }
    void pressOk() { dialog().findChild<QPushButton *>("pushButtonOk")->click(); }

private slots:
    void init()
    {
        f.start();
        // With this folder, output paths in the tests come out as "/out/<name>.<suffix>", for
        // example "/out/clip.mp4".
        f.window->probe.outputFolder = "/out/";
    }
    void cleanup() { f.stop(); }

    void startsWithCategoriesAndGeneralVideoFormats()
    {
        // Built apart from the window, so no row is bound to it.
        settingDialog fresh;
        auto *category = fresh.findChild<QComboBox *>("ProfileDevice");
        auto *format = fresh.findChild<QComboBox *>("ProfileDetails");
        QCOMPARE(category->count(), catalogue::categoryCount);
        QCOMPARE(category->currentText(), QString("General Video"));
        QCOMPARE(format->count(), 10);
        QCOMPARE(format->currentText(), QString("AVI - Audio-Video Interleaved(*.avi)"));
        QCOMPARE(fresh.findChild<QComboBox *>("VSize")->count(), 0);
        QCOMPARE(fresh.windowTitle(), QString("Settings"));
        // isVisibleTo asks whether the widget would show once its parent does, which works
        // although fresh itself is never shown.
        QVERIFY(!fresh.findChild<QWidget *>("buttonBoxOKCANCEL")->isVisibleTo(&fresh));

        // Unbound, the category and format steps do nothing.
        category->setCurrentIndex(catalogue::audioOnlyCategory);
        // Drives the category step and a format pick on the unbound dialog. The checks below show
        // that neither one changes the lists.
        QMetaObject::invokeMethod(category, "activated", Q_ARG(QString, category->currentText()));
        QMetaObject::invokeMethod(format, "activated", Q_ARG(int, 2));
        QCOMPARE(format->count(), 10);
        QCOMPARE(fresh.findChild<QComboBox *>("VSize")->count(), 0);
        QVERIFY(fresh.findChild<QComboBox *>("VSize")->isEnabled());
        QVERIFY(!fresh.currentItem());
    }

    // Each case pairs the indices put on the row with what the lists should show. In the third
    // case the stored VSize index 99 shows as -1, while the row keeps 99.
    void bindingShowsAndKeepsTheRowsIndexes_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("general video, third format")
            << QStringList{"0", "2", "0", "1", "3", "0", "0", "0", "1", "2", "1"}
            << QStringList{"0", "2", "0", "1", "3", "0", "0", "0", "1", "2", "1"};
        QTest::newRow("general audio")
            << QStringList{"1", "1", "-1", "-1", "-1", "-1", "-1", "0", "1", "4", "2"}
            << QStringList{"1", "1", "-1", "-1", "-1", "-1", "-1", "0", "1", "4", "2"};
        QTest::newRow("index past a list's end is kept")
            << QStringList{"0", "0", "1", "99", "2", "8", "2", "1", "0", "0", "0"}
            << QStringList{"0", "0", "1", "-1", "2", "8", "2", "1", "0", "0", "0"};
    }
    // Binding must change neither the stored indices nor the row's encoder arguments.
    void bindingShowsAndKeepsTheRowsIndexes()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, shown);
        QTreeWidgetItem *row = videoRow();
        setIndexes(row, stored);
        const QStringList argsBefore = WindowFixture::args(row);
        dialog().loadFromItem(row);
        QCOMPARE(indexesOf(row), stored);
        QCOMPARE(shownIndexes(), shown);
        QCOMPARE(dialog().currentItem(), row);
        QCOMPARE(WindowFixture::args(row), argsBefore);
        // Only the case for General Video with its third format reaches this. Its shown items are
        // compared with items 1 and 2 of the MP4 profile's lists.
        if (stored.at(1) == "2" && stored.at(0) == "0") {
            const profiles::LoadedProfile mp4 = profiles::readProfileFile(profiles::profilePath("mp4.format.xml"));
            QCOMPARE(box("VSize")->currentText(), mp4.vsize.items.at(1));
            QCOMPARE(box("ABitrate")->currentText(), mp4.abitrate.items.at(2));
        }
    }

    void choicesAreWrittenAtOnce()
    {
        // Each pick is written into the row's indices at once, before any OK.
        QTreeWidgetItem *row = videoRow();
        dialog().loadFromItem(row);
        pick("VSize", 0);
        QCOMPARE(indexesOf(row).at(VSizeIndex), QString("0"));
        pick("AChannels", 0);
        QCOMPARE(indexesOf(row).at(AChannelsIndex), QString("0"));

        // Another format: its profile's defaults replace the nine choices.
        pick("ProfileDetails", 2);
        // After the format change every position but the aspect (index 6, expected 0) comes from
        // the MP4 profile's current values.
        const profiles::LoadedProfile mp4 = profiles::readProfileFile(profiles::profilePath("mp4.format.xml"));
        QCOMPARE(indexesOf(row),
                 (QStringList{"0", "2", QString::number(mp4.vcodec.current), QString::number(mp4.vsize.current),
                              QString::number(mp4.vbitrate.current), QString::number(mp4.vframeRate.current),
                              "0", QString::number(mp4.acodec.current), QString::number(mp4.asampleRate.current),
                              QString::number(mp4.abitrate.current), QString::number(mp4.achannels.current)}));

        // Xvid asks for 4:3.
        pick("Vcodec", box("Vcodec")->findText("Xvid"));
        // Picking Xvid moves the aspect to "4:3", which is stored as 1. Choosing the Xvid format
        // afterwards keeps that aspect.
        QCOMPARE(box("Vaspect")->currentText(), QString("4:3"));
        QCOMPARE(indexesOf(row).at(VaspectIndex), QString("1"));
        pick("ProfileDetails", 5); // "Xvid - Video"
        QCOMPARE(box("Vcodec")->currentText(), QString("Xvid"));
        QCOMPARE(indexesOf(row).at(VaspectIndex), QString("1"));
    }

    void generalAudioDisablesTheVideoLists()
    {
        QTreeWidgetItem *row = videoRow();
        dialog().loadFromItem(row);
        // Every video list is named, so each one is checked to be disabled and then enabled again.
        const char *videoLists[] = {"Vcodec", "VSize", "VBitrate", "VframeRate", "Vaspect"};
        pick("ProfileDevice", catalogue::audioOnlyCategory);
        for (const char *name : videoLists)
            QVERIFY2(!box(name)->isEnabled(), name);
        QCOMPARE(box("Vaspect")->count(), 0);
        QCOMPARE(box("ProfileDetails")->itemText(0), QString(catalogue::formatItemTexts(1).first()));
        const QStringList indexes = indexesOf(row);
        // Category 1 with its first format.
        QCOMPARE(indexes.mid(0, 2), (QStringList{"1", "0"}));
        // Positions 3 to 6 cover VSize, VBitrate, VframeRate and Vaspect; the codec at position 2
        // is not checked.
        QCOMPARE(indexes.mid(3, 4), (QStringList{"-1", "-1", "-1", "-1"})); // no sizes, rates, aspect
        QVERIFY(box("Acodec")->count() > 0);

        // Going back to General Video enables the lists again and refills the aspect list with
        // three items, at index 0.
        pick("ProfileDevice", catalogue::generalVideoCategory);
        for (const char *name : videoLists)
            QVERIFY2(box(name)->isEnabled(), name);
        QCOMPARE(box("Vaspect")->count(), 3);
        QCOMPARE(indexesOf(row).at(VaspectIndex), QString("0"));
    }

    void endings_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        // 1 and 0 are QDialog's Accepted and Rejected results.
        QTest::newRow("OK") << "ok" << 1;
        QTest::newRow("Cancel") << "cancel" << 0;
        QTest::newRow("close button") << "close" << 0;
        QTest::newRow("Escape") << "escape" << 0;
    }
    // Calls exec directly rather than through the settings button. Only how the dialog ends is
    // checked, not any replay into the arguments.
    void endings()
    {
        QFETCH(QString, how);
        QFETCH(int, result);
        QTreeWidgetItem *row = videoRow();
        const QStringList before = indexesOf(row);
        dialog().loadFromItem(row);
        QString leftOpen;
        // The timer fires inside exec's event loop, so the picks and the ending act on the open
        // dialog.
        QTimer::singleShot(0, this, [&] {
            pick("ProfileDetails", 2);
            pick("VSize", 0);
            if (how == "ok")
                pressOk();
            else if (how == "cancel")
                dialog().findChild<QPushButton *>("pushButtonCancel")->click();
            else if (how == "close")
                dialog().findChild<QToolButton *>("closeButton")->click();
            else
                QTest::keyClick(&dialog(), Qt::Key_Escape);
            leftOpen = endDialogLeftOpen();
        });
        const int ended = dialog().exec();
        QVERIFY2(leftOpen.isEmpty(), qPrintable(leftOpen));
        QCOMPARE(ended, result);
        QVERIFY(!dialog().isVisible());
        // After OK, category 0, format 2 and VSize 0 stay on the row; position 2 is whatever the
        // format chose, so it is compared with itself. After any other ending the row's indices
        // are as they were before the dialog opened.
        if (result == 1)
            QCOMPARE(indexesOf(row).mid(0, 4), (QStringList{"0", "2", indexesOf(row).at(2), "0"}));
        else
            QCOMPARE(indexesOf(row), before);
    }

    void okReplaysTheRowsChoices()
    {
        QTreeWidgetItem *row = videoRow();
        // Making the second row makes it current, so our row is set current again below.
        videoRow("other"); // the list has another row; ours becomes current again
        f.list()->setCurrentItem(row);
        QStringList atOk;
        runSettings([&] {
            pick("ProfileDetails", 2); // MP4
            pick("VSize", box("VSize")->findText("640x480"));
            pick("ABitrate", box("ABitrate")->findText("160K"));
            pick("AChannels", box("AChannels")->findText("Mono"));
            pick("ASamplerate", box("ASamplerate")->findText("32000"));
            // Snapshot of the lists just before OK, which the stored indices must match
            // afterwards.
            atOk = shownIndexes();
            pressOk();
        });
        QCOMPARE(indexesOf(row), atOk);
        const QStringList args = WindowFixture::args(row);
        // The trim still comes before the input, the crop still comes before "-y", and only the
        // output's suffix changes, to .mp4.
        QCOMPARE(args.mid(0, 6), (QStringList{"-ss", "12", "-t", "30", "-i", "/media/clip.avi"}));
        QCOMPARE(args.mid(6, 5), (QStringList{"-cropleft", "8", "-cropbottom", "4", "-y"}));
        QCOMPARE(args.last(), QString("/out/clip.mp4"));
        QCOMPARE(optionOf(row, "-s"), QString("640x480"));
        QCOMPARE(optionOf(row, "-ab"), QString("160K"));
        // The item "Mono" becomes "-ac 1".
        QCOMPARE(optionOf(row, "-ac"), QString("1"));
        QCOMPARE(optionOf(row, "-ar"), QString("32000"));
        QCOMPARE(WindowFixture::text(row, TargetSizeRole), QString("640x480"));
        QCOMPARE(WindowFixture::text(row, FormatLabelRole), QString("MP4"));
        QCOMPARE(row->text(OutputFileColumn), QString("clip.mp4"));
        // The main window's own lists follow the accepted choices as well.
        QCOMPARE(f.find("VSize")->currentText(), QString("640x480"));
        QCOMPARE(f.find("ProfileDetails")->currentIndex(), 2);
        // The script's size, channels and rate follow; the shorter file has no stale tail.
        QCOMPARE(scriptOf(row), scriptWith("640", "480", "1", "32000"));
    }

    void cancelLeavesTheRowAsItWas()
    {
        QTreeWidgetItem *row = videoRow();
        const QStringList indexes = indexesOf(row);
        const QStringList args = WindowFixture::args(row);
        runSettings([&] {
            // Category 3 is picked, then Cancel; the indices, arguments and script must all stay
            // unchanged.
            pick("ProfileDevice", 3);
            pick("VSize", 0);
            dialog().findChild<QPushButton *>("pushButtonCancel")->click();
        });
        QCOMPARE(indexesOf(row), indexes);
        QCOMPARE(WindowFixture::args(row), args);
        QCOMPARE(scriptOf(row), scriptBefore);
    }

    void cancelRestoresThatRowsOwnIndexes()
    {
        // Two rows with choices of their own, neither the defaults nor each other's.
        const auto choose = [&](QTreeWidgetItem *row, int category, int format) {
            dialog().loadFromItem(row);
            pick("ProfileDevice", category);
            pick("ProfileDetails", format);
            pick("VSize", (box("VSize")->currentIndex() + 1) % box("VSize")->count());
            return indexesOf(row);
        };
        QTreeWidgetItem *other = videoRow("other");
        const QStringList otherIndexes = choose(other, 2, 1);
        QTreeWidgetItem *row = videoRow();
        const QStringList indexes = choose(row, 3, 2);
        QCOMPARE(indexes.mid(0, 2), (QStringList{"3", "2"}));
        QVERIFY(indexes != otherIndexes);
        // choose bound the dialog to this row last, but runSettings works on the current row, so
        // that is set here.
        f.list()->setCurrentItem(row);

        QStringList shownAtOpen, changed;
        runSettings([&] {
            shownAtOpen = shownIndexes();
            pick("ProfileDevice", 0);
            pick("ProfileDetails", 1);
            pick("VSize", 0);
            changed = indexesOf(row);
            dialog().findChild<QPushButton *>("pushButtonCancel")->click();
        });
        // The dialog opened for this row shows the row's own choices, not the other row's or the
        // defaults.
        QCOMPARE(shownAtOpen, indexes);
        QVERIFY(changed != indexes);
        QCOMPARE(indexesOf(row), indexes);
        QCOMPARE(indexesOf(other), otherIndexes);
        // Binding again after Cancel shows the restored indices.
        dialog().loadFromItem(row);
        QCOMPARE(shownIndexes(), indexes);
    }

    // The audio-only category gives "-vn" and no "-s". The script keeps width 1920 and height
    // 1080, takes 2 channels from "Stereo", and takes whatever rate "-ar" holds.
    void audioOnlyKeepsTheScriptsSize()
    {
        QTreeWidgetItem *row = videoRow();
        runSettings([&] {
            pick("ProfileDevice", catalogue::audioOnlyCategory);
            pick("AChannels", box("AChannels")->findText("Stereo"));
            pressOk();
        });
        QCOMPARE(indexesOf(row).at(ProfileDeviceIndex), QString("1"));
        QVERIFY(WindowFixture::args(row).contains("-vn"));
        QCOMPARE(optionOf(row, "-s"), QString("(absent)"));
        QCOMPARE(optionOf(row, "-ac"), QString("2"));
        QCOMPARE(scriptOf(row), scriptWith("1920", "1080", "2", optionOf(row, "-ar")));
    }

    // "added" says whether the typed value is appended as the new last item of the row's list.
    // Texts already in the list are not added. Forms are normalised: "X" becomes "x", "k" becomes
    // "K", and a bare number gains "K".
    void typedSizeAndBitrate_data()
    {
        QTest::addColumn<QString>("typedSize");
        QTest::addColumn<QString>("typedBitrate");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("bitrate");
        QTest::addColumn<bool>("added");
        QTest::newRow("accepted forms") << "1000x562" << "1800" << "1000x562" << "1800K" << true;
        QTest::newRow("bit rate with K") << "800x600" << "900K" << "800x600" << "900K" << true;
        QTest::newRow("usual spellings") << "1000X562" << "1800k" << "1000x562" << "1800K" << true;
        QTest::newRow("items of the lists") << "640x480" << "1000K" << "640x480" << "1000K" << false;
    }
    void typedSizeAndBitrate()
    {
        QFETCH(QString, typedSize);
        QFETCH(QString, typedBitrate);
        QFETCH(QString, size);
        QFETCH(QString, bitrate);
        QFETCH(bool, added);
        // Set before the rows are made, so both rows start at 320x240 and 2000K, which differ from
        // every typed value.
        f.find("VSize")->setCurrentIndex(f.find("VSize")->findText("320x240"));
        f.find("VBitrate")->setCurrentIndex(f.find("VBitrate")->findText("2000K"));
        QTreeWidgetItem *row = videoRow();
        QTreeWidgetItem *other = videoRow("other");
        f.list()->setCurrentItem(row);
        runSettings([&] {
            // Typing alone, without Enter, is enough for OK to take the text.
            box("VSize")->setEditText(typedSize); // typed, Enter not pressed
            box("VBitrate")->setEditText(typedBitrate);
            pressOk();
        });
        QCOMPARE(optionOf(row, "-s"), size);
        QCOMPARE(optionOf(row, "-b"), bitrate);
        QCOMPARE(WindowFixture::text(row, TargetSizeRole), size);
        const QStringList sizes = row->data(NameColumn, VSizeItemsRole).toStringList();
        const QStringList bitrates = row->data(NameColumn, VBitrateItemsRole).toStringList();
        // The stored index must point at the typed value in the row's own item list.
        QCOMPARE(sizes.at(indexesOf(row).at(VSizeIndex).toInt()), size);
        QCOMPARE(bitrates.at(indexesOf(row).at(VBitrateIndex).toInt()), bitrate);
        QCOMPARE(sizes.last() == size, added);
        // Width and height come from the expected size split at 'x', so "1000x562" gives 1000 and
        // 562. Channels and rate are expected to be 2 and 44100 in every case.
        QCOMPARE(scriptOf(row), scriptWith(size.section('x', 0, 0), size.section('x', 1, 1), "2", "44100"));

        // The row keeps its typed choice when it is shown again, in the window and in the dialog.
        f.list()->setCurrentItem(other);
        f.list()->setCurrentItem(row);
        QCOMPARE(f.find("VSize")->currentText(), size);
        QCOMPARE(f.find("VBitrate")->currentText(), bitrate);
        const QStringList indexes = indexesOf(row);
        dialog().loadFromItem(row);
        QCOMPARE(box("VSize")->currentText(), size);
        QCOMPARE(box("VBitrate")->currentText(), bitrate);
        QCOMPARE(indexesOf(row), indexes);
    }

    // A size or bit rate the encoder cannot take keeps the dialog open with a message;
    // the row is never given its former value (or the profile's) in its place.
    void unusableTypedValuesAreRefused_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QString>("says");
        QTest::newRow("size past 32 bits") << "VSize" << "4294967297x240" << false << "2 to 16384";
        QTest::newRow("size too many pixels, Enter") << "VSize" << "16384x16384" << true << "more pixels";
        QTest::newRow("size of no form, Enter") << "VSize" << "huge" << true << "width x height";
        QTest::newRow("no size") << "VSize" << "" << false << "Choose or type a video size";
        QTest::newRow("bit rate too high") << "VBitrate" << "2147483648K" << false << "1K to 2147483647K";
        QTest::newRow("bit rate of no form, Enter") << "VBitrate" << "fast" << true << "kbit/s";
    }
    void unusableTypedValuesAreRefused()
    {
        QFETCH(QString, list);
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        QFETCH(QString, says);
        // findChild and box take the object name as bytes.
        const QByteArray name = list.toLatin1();
        QTreeWidgetItem *row = videoRow();
        bool openAfterOk = false;
        QString message;
        int items = -1;
        runSettings([&] {
            QComboBox *edited = box(name);
            const int itemsBefore = edited->count();
            // Focus is given so the Return key in the Enter cases goes to the list's editor.
            edited->setFocus();
            edited->setEditText(typed);
            if (enter)
                QTest::keyClick(edited->lineEdit(), Qt::Key_Return);
            // Compares the item counts before and after, so a refused text must leave the count as
            // it was.
            items = edited->count() - itemsBefore; // Enter adds no item for such a text
            pressOk();
            openAfterOk = dialog().isVisible();
            message = dialog().findChild<QLabel *>("valueMessage")->text();
            // A usable text then is taken.
            edited->setEditText(list == "VSize" ? "800X600" : "900k");
            pressOk();
            // Ends the dialog if the second OK left it open, so runSettings does not wait on it.
            if (dialog().isVisible())
                dialog().reject();
        });
        QVERIFY(openAfterOk);
        QVERIFY2(message.contains(says), qPrintable(message));
        QCOMPARE(items, 0);
        QCOMPARE(optionOf(row, list == "VSize" ? "-s" : "-b"), list == "VSize" ? "800x600" : "900K");
        // Accepting the usable text also leaves no refusal message in the dialog.
        QVERIFY(dialog().findChild<QLabel *>("valueMessage")->text().isEmpty());
    }

    // Every refusal shows whole under the video settings, at the program's own font
    // and at larger ones.
    void refusalsShowWhole_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::newRow("program's font") << QFont("DejaVu Sans Condensed", 8);
        QTest::newRow("default font") << QApplication::font();
        QTest::newRow("large font") << QFont("DejaVu Sans", 14);
    }
    void refusalsShowWhole()
    {
        QFETCH(QFont, font);
        const QFont before = QApplication::font();
        // The guard puts the program's font back even when a QVERIFY leaves the test early.
        const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
        QApplication::setFont(font);
        dialog().loadFromItem(videoRow());
        auto *message = dialog().findChild<QLabel *>("valueMessage");
        // The label's room is measured once, before any message is shown.
        const QRect room = message->contentsRect();
        const std::pair<const char *, QString> typed[] = {
            {"VSize", "huge"},  {"VSize", "4294967297x240"}, {"VSize", "16384x16384"},
            {"VSize", ""},      {"VBitrate", "fast"},        {"VBitrate", "2147483648K"}};
        for (const auto &[list, text] : typed) {
            box(list)->setEditText(text);
            pressOk();
            const QString says = message->text();
            QVERIFY2(!says.isEmpty(), list);
            // The space the message needs, wrapped at word boundaries within the label's width.
            const QRect needed = message->fontMetrics().boundingRect(room, Qt::TextWordWrap, says);
            // Passes when the wrapped text fits the label's height and no word is wider than its
            // room.
            QVERIFY2(message->heightForWidth(message->width()) <= message->height()
                         && needed.width() <= room.width(),
                     qPrintable(says));
            // A usable text changes the list, which clears the refusal before the next case.
            box(list)->setEditText(list == QByteArray("VSize") ? "640x480" : "900K");
        }
    }

    // A refusal goes once the refused list's text changes, not with the other list's.
    void refusalClearsWhenItsListChanges_data()
    {
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("otherText"); // a text the other list takes
        QTest::newRow("size") << "VSize" << "VBitrate" << "900K";
        QTest::newRow("bit rate") << "VBitrate" << "VSize" << "800x600";
    }
    void refusalClearsWhenItsListChanges()
    {
        QFETCH(QString, refused);
        QFETCH(QString, other);
        QFETCH(QString, otherText);
        dialog().loadFromItem(videoRow());
        QComboBox *list = box(refused.toLatin1());
        auto *message = dialog().findChild<QLabel *>("valueMessage");
        const auto refuse = [&] {
            // "x" is a text the list refuses.
            list->setEditText("x");
            pressOk();
            QVERIFY(!message->text().isEmpty());
        };
        refuse();
        // A change to the other list leaves the refusal shown.
        box(other.toLatin1())->setEditText(otherText);
        QVERIFY(!message->text().isEmpty());
        list->setEditText("1x"); // still no value, but changed
        QVERIFY2(message->text().isEmpty(), qPrintable(message->text()));
        refuse();
        // A pick from the list also clears it.
        pick(refused.toLatin1(), 0);
        QVERIFY2(message->text().isEmpty(), qPrintable(message->text()));
    }
};

// Creates the application object and runs every test slot. The moc include is needed because the
// Q_OBJECT class is defined in this file.
QTEST_MAIN(ProfileSelectionTest)
#include "test_settings_dialog.moc"
