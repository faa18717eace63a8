// Each row keeps and shows its own choices: row selection, the nine settings
// slots that edit the current row, and the file properties dialog.
#include "window_fixture.h"

#include "app/videoinfo.h"
#include "profiles/catalogue.h"
#include "queue/batch_arguments.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QPushButton>
#include <QtTest>

namespace {

// The base list for the slot tests: a trim, the source, a crop, -y, the video and audio codecs, a
// sample rate and the output. Expected lists are built by editing copies of it.
const QStringList trimmedAndCropped{"-ss", "12", "-t", "30", "-i", "/media/src.avi",
                                    "-cropleft", "8", "-croptop", "0", "-cropright", "8",
                                    "-cropbottom", "0", "-y", "-vcodec", "mpeg4", "-acodec",
                                    "libfaac", "-ar", "44100", "/out/src.mp4"};
// The several arguments that follow -vcodec for H.264.
const QStringList h264Block{"libx264", "-fpre", "x264/libx264-veryfast.ffpreset", "-threads", "0"};

// The base list with `pair` right after "-y".
QStringList afterY(const QStringList &pair, QStringList base = trimmedAndCropped)
{
    // Inserting in reverse at the same place keeps the pair's order: {"-s", "320x240"} gives "-y
    // -s 320x240 -vcodec ...". The base is taken by value, so the shared list stays unchanged.
    const int y = base.indexOf("-y");
    for (int i = pair.size() - 1; i >= 0; --i)
        base.insert(y + 1, pair.at(i));
    return base;
}

QStringList replaced(const QString &option, const QString &value, QStringList base = trimmedAndCropped)
{
    // Replaces the value after the option: replaced("-ar", "48000") turns 44100 into 48000.
    base[base.indexOf(option) + 1] = value;
    return base;
}

// Drops the single value after -vcodec and inserts the given arguments there, in order: h264Block
// gives "-vcodec libx264 -fpre ... -threads 0".
QStringList withVideoCodec(const QStringList &codecArgs)
{
    QStringList base = trimmedAndCropped;
    base.removeAt(base.indexOf("-vcodec") + 1);
    for (int i = codecArgs.size() - 1; i >= 0; --i)
        base.insert(base.indexOf("-vcodec") + 1, codecArgs.at(i));
    return base;
}

} // namespace

class ProfileSelectionTest final : public QObject
{
    Q_OBJECT

    WindowFixture f;

    // Builds a row directly, with every combo index "0", the given arguments, a 640x480 source at
    // 25 fps and 1411 kbit/s lasting 600 s, and targets of 1000 and 128. It is added and made
    // current while the list's signals are blocked, so the selection slot does not refill the
    // lists the test sets up.
    QTreeWidgetItem *slotRow(const QStringList &args)
    {
        auto *row = new ConversionJob("src.avi", "00:10:00", "src.mp4");
        row->setComboIndexes(QStringList(QVector<QString>(ComboIndexCount, "0").toList()));
        row->setEncoderArgs(args);
        row->setOriginal(SourceFrameSizeRole, "640x480");
        row->setOriginal(SourceFrameRateRole, "25");
        row->setOriginal(SourceBitrateRole, "1411");
        row->setOriginal(DurationSecondsRole, "600");
        row->setOriginal(TargetVideoBitrateRole, "1000");
        row->setOriginal(TargetAudioBitrateRole, "128");
        QSignalBlocker quiet(f.list());
        f.list()->addTopLevelItem(row);
        f.list()->setCurrentItem(row);
        return row;
    }

    // Fills the named list, makes `index` current and runs its slot.
    void choose(const QString &combo, const QStringList &items, int index)
    {
        // Refills the named list with the test's items and runs that list's slot. Most slots take
        // the index, but VBitrate and Vaspect take the text; an unknown name fails the test.
        QComboBox *box = f.find(combo.toLatin1().constData());
        box->clear();
        box->addItems(items);
        box->setCurrentIndex(index);
        MainWindow &w = *f.window;
        if (combo == "Vcodec") w.on_Vcodec_activated(index);
        else if (combo == "VSize") w.on_VSize_activated(index);
        else if (combo == "VBitrate") w.on_VBitrate_activated(box->currentText());
        else if (combo == "VframeRate") w.on_VframeRate_activated(index);
        else if (combo == "Vaspect") w.on_Vaspect_activated(box->currentText());
        else if (combo == "Acodec") w.on_Acodec_activated(index);
        else if (combo == "ASamplerate") w.on_ASamplerate_activated(index);
        else if (combo == "ABitrate") w.on_ABitrate_activated(index);
        else if (combo == "AChannels") w.on_AChannels_activated(index);
        else QFAIL("no such list");
    }

    // Signals are not blocked here, so the selection slot loads the row's choices into the lists.
    void select(QTreeWidgetItem *row)
    {
        f.list()->setCurrentItem(row); // runs the selection slot through the list's signal
    }

    // Picks a category and a format as the user does, for the current row.
    void chooseFormat(int category, int detail)
    {
        f.find("ProfileDevice")->setCurrentIndex(category);
        f.window->on_ProfileDevice_activated(f.find("ProfileDevice")->currentText());
        f.find("ProfileDetails")->setCurrentIndex(detail);
        f.window->on_ProfileDetails_activated(detail);
    }

    // Adds a file through the open-files dialog and the real encoder helper.
    QTreeWidgetItem *addFile(const QString &path)
    {
        // The dialog is replaced by a function that returns the given path. The spy then waits for
        // filesAdded, and the last row is taken as the new one.
        f.window->setOpenFilesChooser([path] { return QStringList{path}; });
        QSignalSpy added(f.window.get(), &MainWindow::filesAdded);
        f.window->on_actionOpen_triggered();
        added.wait(60000); // the window is blocked until the file has been probed
        return f.list()->topLevelItem(f.list()->topLevelItemCount() - 1);
    }

    // The row's argument list with its source and output file names left out.
    QStringList settingsOf(QTreeWidgetItem *row) const
    {
        // Drops the source after -i and the last argument, the output, so rows for different files
        // can be compared.
        QStringList args = f.args(row);
        args.removeAt(args.indexOf("-i") + 1);
        args.removeLast();
        return args;
    }

    QTemporaryDir media;

private slots:
    // Makes a one-second clip and copies it twice, giving three distinct source files with the
    // same content.
    void initTestCase()
    {
        QVERIFY(media.isValid());
        QProcess ffmpeg;
        ffmpeg.start("ffmpeg", {"-hide_banner", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                                "testsrc=size=320x240:rate=25:duration=1", "-f", "lavfi", "-i",
                                "sine=duration=1", "-c:v", "mpeg4", "-c:a", "libmp3lame",
                                media.filePath("a.mkv")});
        QVERIFY(ffmpeg.waitForFinished(60000));
        QCOMPARE(ffmpeg.exitCode(), 0);
        for (const char *copy : {"b.mkv", "c.mkv"})
            QVERIFY(QFile::copy(media.filePath("a.mkv"), media.filePath(copy)));
    }

    void init()
    {
        f.start();
        f.window->probe.outputFolder = "/out/";
    }
    void cleanup() { f.stop(); }

    // Each slot sets or inserts exactly its option and writes its target value.
    void settingsSlot_data()
    {
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("element");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("sizeText");
        QTest::addColumn<QString>("summaryLabel"); // the label that shows the new target
        QTest::addColumn<QString>("summary");
        const QStringList sizes{"320x240", "Auto"};
        const QStringList rates{"29.97fps", "Auto"};
        const QStringList bitrates{"1000K", "Auto"};
        const QStringList abitrates{"128K", "Auto"};
        const QStringList aspects{"default", "4:3", "16:9"};
        const QStringList none;
        // A role of 0 means the row has no target to check.
        const int noRole = 0;
        // The element numbers are each slot's place in the combo-index list: VSize 3, VBitrate 4,
        // VframeRate 5, Vaspect 6, Acodec 7, ASamplerate 8, ABitrate 9, AChannels 10.
        QTest::newRow("size inserted after -y") << "VSize" << sizes << 0 << trimmedAndCropped
            << afterY({"-s", "320x240"}) << 3 << int(TargetSizeRole) << "320x240" << ""
            << "lab_VideoSize" << "320x240";
        // With Auto, no -s is inserted, but the target becomes the source's 640x480.
        QTest::newRow("size Auto inserts nothing") << "VSize" << sizes << 1 << trimmedAndCropped
            << trimmedAndCropped << 3 << int(TargetSizeRole) << "640x480" << ""
            << "lab_VideoSize" << "640x480";
        // An -s already present gets the source size rather than being removed.
        QTest::newRow("size Auto replaces with the source's") << "VSize" << sizes << 1
            << afterY({"-s", "320x240"}) << afterY({"-s", "640x480"}) << 3 << int(TargetSizeRole) << "640x480" << ""
            << "lab_VideoSize" << "640x480";
        // (1000 + 128) × 600 / 8192 = 82.6 MB with the row's 600 seconds.
        QTest::newRow("video bit rate") << "VBitrate" << bitrates << 0 << trimmedAndCropped
            << afterY({"-b", "1000K"}) << 4 << int(TargetVideoBitrateRole) << "1000" << "82.6MB"
            << "lab_VodecBitrate" << "1000kbps";
        // The -b value becomes the text Auto, and the target becomes the source's 1411: (1411 +
        // 128) × 600 / 8192 = 112.7 MB.
        QTest::newRow("video bit rate Auto") << "VBitrate" << bitrates << 1 << afterY({"-b", "900K"})
            << afterY({"-b", "Auto"}) << 4 << int(TargetVideoBitrateRole) << "1411" << "112.7MB"
            << "lab_VodecBitrate" << "1411kbps";
        QTest::newRow("frame rate") << "VframeRate" << rates << 0 << trimmedAndCropped
            << afterY({"-r", "29.97"}) << 5 << int(TargetFrameRateRole) << "29.97" << ""
            << "lab_FrameRate" << "29.97fps";
        // An Auto frame rate writes the source's 25 into -r.
        QTest::newRow("frame rate Auto") << "VframeRate" << rates << 1 << trimmedAndCropped
            << afterY({"-r", "25"}) << 5 << int(TargetFrameRateRole) << "25" << ""
            << "lab_FrameRate" << "25fps";
        QTest::newRow("aspect 4:3") << "Vaspect" << aspects << 1 << trimmedAndCropped
            << afterY({"-aspect", "4:3"}) << 6 << noRole << "" << "" << "" << "";
        // Choosing "default" leaves an existing -aspect as it was.
        QTest::newRow("aspect default keeps the old value") << "Vaspect" << aspects << 0
            << afterY({"-aspect", "4:3"}) << afterY({"-aspect", "4:3"}) << 6 << noRole << "" << "" << "" << "";
        // The shown MP3 maps to libmp3lame, which replaces libfaac; the summary shows mp3.
        QTest::newRow("audio codec") << "Acodec" << QStringList{"MP3"} << 0 << trimmedAndCropped
            << replaced("-acodec", "libmp3lame") << 7 << int(TargetAudioCodecRole) << "libmp3lame" << ""
            << "lab_AudioCodec" << "mp3";
        QTest::newRow("sample rate replaced") << "ASamplerate" << QStringList{"22050", "48000"} << 1
            << trimmedAndCropped << replaced("-ar", "48000") << 8 << noRole << "" << "" << "" << "";
        // The expected -ab goes right after the value of -acodec.
        QStringList withAb = trimmedAndCropped;
        withAb.insert(withAb.indexOf("-acodec") + 2, "-ab");
        withAb.insert(withAb.indexOf("-ab") + 1, "128K");
        QTest::newRow("audio bit rate after -acodec") << "ABitrate" << abitrates << 0 << trimmedAndCropped
            << withAb << 9 << int(TargetAudioBitrateRole) << "128" << "82.6MB" << "" << "";
        // An Auto audio bit rate counts as 64: (1000 + 64) × 600 / 8192 = 77.9 MB.
        QTest::newRow("audio bit rate Auto counts 64") << "ABitrate" << abitrates << 1 << withAb
            << replaced("-ab", "Auto", withAb) << 9 << int(TargetAudioBitrateRole) << "64" << "77.9MB" << "" << "";
        QStringList noAcodec = trimmedAndCropped;
        noAcodec.removeAt(noAcodec.indexOf("-acodec") + 1);
        noAcodec.removeAll("-acodec");
        // Without -acodec, no -ab is inserted, yet the target and the estimate are still updated.
        QTest::newRow("no -acodec: -ab lands nowhere") << "ABitrate" << abitrates << 0 << noAcodec
            << noAcodec << 9 << int(TargetAudioBitrateRole) << "128" << "82.6MB" << "" << "";
        // "5.1" is written as six channels.
        QTest::newRow("channels 5.1") << "AChannels" << QStringList{"Mono", "Stereo", "5.1"} << 2
            << trimmedAndCropped << afterY({"-ac", "6"}) << 10 << noRole << "" << "" << "" << "";
        QTest::newRow("channels bare count") << "AChannels" << QStringList{"2"} << 0
            << afterY({"-ac", "1"}) << afterY({"-ac", ""}) << 10 << noRole << "" << "" << "" << "";
    }
    void settingsSlot()
    {
        QFETCH(QString, combo);
        QFETCH(QStringList, items);
        QFETCH(int, index);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(int, element);
        QFETCH(int, role);
        QFETCH(QString, value);
        QFETCH(QString, sizeText);
        QFETCH(QString, summaryLabel);
        QFETCH(QString, summary);
        QTreeWidgetItem *row = slotRow(before);
        choose(combo, items, index);
        QCOMPARE(f.args(row), after);
        // Whatever the list, the chosen index is stored as text at the slot's element.
        QCOMPARE(row->data(NameColumn, ComboIndexesRole).toStringList().value(element), QString::number(index));
        if (role)
            QCOMPARE(f.text(row, OriginalColumnRole(role)), value);
        if (!sizeText.isEmpty())
            QCOMPARE(row->text(SizeColumn), sizeText);
        if (!summaryLabel.isEmpty())
            QCOMPARE(f.find<QLabel>(summaryLabel.toLatin1().constData())->text(), summary);
    }

    // Switching to MPEG-4 collapses the H.264 block to "mpeg4". Switching back restores all five
    // arguments, not only the encoder name.
    void videoCodecSwapsRestoreTheH264Block()
    {
        QTreeWidgetItem *row = slotRow(withVideoCodec(h264Block));
        const QStringList codecs{"H.264/MPEG-4 AVC", "MPEG-4"};
        choose("Vcodec", codecs, 1);
        QCOMPARE(f.args(row), withVideoCodec({"mpeg4"}));
        QCOMPARE(f.text(row, TargetVideoCodecRole), QStringLiteral("MPEG-4"));
        choose("Vcodec", codecs, 0);
        QCOMPARE(f.args(row), withVideoCodec(h264Block));
        QCOMPARE(f.find<QLabel>("lab_VideoCodec")->text(), QStringLiteral("H.264/MPEG-4 AVC"));
    }

    void videoCodecEdgeLists_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QStringList bare = trimmedAndCropped;
        bare.removeAt(bare.indexOf("-vcodec") + 1); // an unknown codec left no arguments
        // The value is inserted after the bare -vcodec, and the following -acodec stays in place.
        QTest::newRow("-vcodec then -acodec removes nothing") << bare << trimmedAndCropped;
        QStringList audioOnly = bare;
        audioOnly.replace(audioOnly.indexOf("-vcodec"), "-vn");
        // A -vn list keeps its arguments, while the index is still stored.
        QTest::newRow("-vn list unchanged") << audioOnly << audioOnly;
    }
    void videoCodecEdgeLists()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QTreeWidgetItem *row = slotRow(before);
        choose("Vcodec", {"H.264/MPEG-4 AVC", "MPEG-4"}, 1);
        QCOMPARE(f.args(row), after);
        QCOMPARE(row->data(NameColumn, ComboIndexesRole).toStringList().value(VcodecIndex), QStringLiteral("1"));
    }

    // The aspect list must hold its items first: choosing Xvid sets libxvid, inserts -aspect 4:3
    // after -y and stores aspect index 1.
    void xvidTurnsTheAspectTo43()
    {
        QTreeWidgetItem *row = slotRow(trimmedAndCropped);
        QComboBox *aspect = f.find("Vaspect");
        aspect->clear();
        aspect->addItems({"default", "4:3", "16:9"});
        choose("Vcodec", {"Xvid"}, 0);
        QCOMPARE(f.args(row), afterY({"-aspect", "4:3"}, withVideoCodec({"libxvid"})));
        QCOMPARE(row->data(NameColumn, ComboIndexesRole).toStringList().value(VaspectIndex), QStringLiteral("1"));
    }

    // Without a current row, the slots change neither the arguments nor the stored indexes.
    void slotsWithoutCurrentRowChangeNothing()
    {
        QTreeWidgetItem *row = slotRow(trimmedAndCropped);
        f.list()->setCurrentItem(nullptr);
        choose("ASamplerate", {"48000"}, 0);
        choose("VSize", {"320x240"}, 0);
        QCOMPARE(f.args(row), trimmedAndCropped);
        QCOMPARE(row->data(NameColumn, ComboIndexesRole).toStringList(), QStringList(QVector<QString>(ComboIndexCount, "0").toList()));
    }

    // Two rows with different profiles and choices each bring back their own.
    void selectionRestoresEachRowsChoices()
    {
        QComboBox *device = f.find("ProfileDevice");
        QTreeWidgetItem *video = f.addRow({"/media/a.avi"}, "/out/", "a.avi");
        // The first row keeps category 0; then category 4 with format 7 is chosen, with the slot
        // called on the text "iPod".
        device->setCurrentIndex(4);
        f.window->on_ProfileDevice_activated("iPod");
        f.find("ProfileDetails")->setCurrentIndex(7);
        f.window->on_ProfileDetails_activated(7);
        // The last size is chosen without running the slot, so it lives only in the list until the
        // next row is added.
        f.find("VSize")->setCurrentIndex(f.find("VSize")->count() - 1);
        // The second row takes the lists as they are shown, including that size; their state is
        // saved right after.
        QTreeWidgetItem *ipod = f.addRow({"/media/b.mov"}, "/elsewhere/", "b.mp4", "MP4");
        const SettingsSnapshot ipodLists = f.snapshot();

        // Selecting the first row brings back its category, its ten formats, its codec, its folder
        // and its file name.
        select(video);
        QCOMPARE(device->currentIndex(), 0);
        QCOMPARE(f.find("ProfileDetails")->count(), 10);
        QCOMPARE(f.find("Vcodec")->currentText(), f.text(video, TargetVideoCodecRole));
        QCOMPARE(f.find<QLineEdit>("PathLine")->text(), QStringLiteral("/out/"));
        QCOMPARE(f.find<QLabel>("labelFileName")->text(), QStringLiteral("a.avi"));

        select(ipod);
        const SettingsSnapshot shown = f.snapshot();
        QCOMPARE(device->currentIndex(), 4);
        for (const auto &pair : {std::make_pair(shown.profileDetails, ipodLists.profileDetails),
                                 std::make_pair(shown.vcodec, ipodLists.vcodec),
                                 std::make_pair(shown.vsize, ipodLists.vsize),
                                 std::make_pair(shown.abitrate, ipodLists.abitrate),
                                 std::make_pair(shown.achannels, ipodLists.achannels)}) {
            QCOMPARE(pair.first.items, pair.second.items);
            QCOMPARE(pair.first.index, pair.second.index);
        }
        QCOMPARE(f.find<QLineEdit>("PathLine")->text(), QStringLiteral("/elsewhere/"));
        // The expected picture is converted to the shown pixmap's format, so that only the pixels
        // are compared.
        QCOMPARE(f.find<QLabel>("label_pic")->pixmap()->toImage(),
                 QImage(catalogue::devicePicture(4, 7)).convertToFormat(
                     f.find<QLabel>("label_pic")->pixmap()->toImage().format()));
    }

    // A slot's choice stays with its row: another row's choice leaves it, selecting
    // the row again shows it, and the encoder's run of the row gets it.
    void slotChoicesStayWithTheirRow()
    {
        QTreeWidgetItem *a = f.addRow({"/media/a.avi"}, "/out/", "a.avi");
        QTreeWidgetItem *b = f.addRow({"/media/b.avi"}, "/out/", "b.avi");
        QComboBox *size = f.find("VSize");
        select(a);
        // The size list's first item comes from the loaded profile.
        QCOMPARE(size->itemText(0), QStringLiteral("320x240"));
        size->setCurrentIndex(0);
        f.window->on_VSize_activated(0);
        select(b);
        size->setCurrentIndex(2);
        f.window->on_VSize_activated(2);

        select(a);
        QCOMPARE(size->currentIndex(), 0);
        QCOMPARE(f.find<QLabel>("lab_VideoSize")->text(), QStringLiteral("320x240"));
        // The arguments built for the run of row a keep its own size, although row b was edited
        // last.
        const QStringList run = batch::argumentsForRun(f.args(a), {}, false);
        QCOMPARE(run.value(run.indexOf("-s") + 1), QStringLiteral("320x240"));
        QCOMPARE(f.args(b).value(f.args(b).indexOf("-s") + 1), QStringLiteral("640x480"));
        select(b);
        QCOMPARE(size->currentIndex(), 2);
    }

    void selectionEnablesByRowKind_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("frameSize");
        QTest::addColumn<bool>("videoLists");
        QTest::addColumn<bool>("editButtons");
        QTest::newRow("video row") << 0 << "640x480" << true << true;
        QTest::newRow("audio format row") << 1 << "640x480" << false << true;
        QTest::newRow("source without video") << 0 << "" << true << false;
    }
    void selectionEnablesByRowKind()
    {
        QFETCH(int, category);
        QFETCH(QString, frameSize);
        QFETCH(bool, videoLists);
        QFETCH(bool, editButtons);
        f.find("ProfileDevice")->setCurrentIndex(category);
        f.window->on_ProfileDevice_activated(f.find("ProfileDevice")->currentText());
        SourceFacts facts{"/media/a.avi"};
        facts.frameSize = frameSize;
        QTreeWidgetItem *other = f.addRow({"/media/b.avi"}, "/out/", "b.avi");
        QTreeWidgetItem *row = f.addRow(facts, "/out/", "a.avi");
        // The category list is moved without its slot, so the selection must restore the category
        // from the row.
        f.find("ProfileDevice")->setCurrentIndex(category == 1 ? 0 : 1);
        // Selecting another row first makes the next selection a real change, so the selection
        // slot runs.
        select(other);
        select(row);
        for (const char *name : {"Vcodec", "VSize", "VBitrate", "VframeRate", "Vaspect"})
            QCOMPARE(f.ownEnabled(f.find(name)), videoLists);
        for (const char *name : {"editVideo", "editVideo_Trim", "editVideo_Effect"})
            QCOMPARE(f.ownEnabled(f.find<QWidget>(name)), editButtons);
    }

    // After a row is selected, a file added next takes exactly the format that the
    // lists show, also when another row's format was chosen last.
    void addedFileTakesTheSelectedRowsFormat_data()
    {
        QTest::addColumn<int>("shownCategory");
        QTest::addColumn<int>("shownDetail");
        QTest::addColumn<int>("lastCategory"); // chosen last, for the other row
        QTest::addColumn<int>("lastDetail");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("profile");
        QTest::newRow("AVI row after FLV") << 0 << 0 << 0 << 8 << "c.avi" << "AVI" << "avi.format.xml";
        QTest::newRow("MP3 row after iPod M4V")
            << 1 << 8 << 4 << 6 << "c.mp3" << "MP3" << "mp3.format.xml";
    }
    void addedFileTakesTheSelectedRowsFormat()
    {
        QFETCH(int, shownCategory);
        QFETCH(int, shownDetail);
        QFETCH(int, lastCategory);
        QFETCH(int, lastDetail);
        QFETCH(QString, label);
        // A real folder inside the program folder, since the files are added through the real
        // encoder helper.
        const QString out = f.programFolder->filePath("out");
        QVERIFY(QDir().mkpath(out));
        f.find<QLineEdit>("PathLine")->setText(out);
        QTreeWidgetItem *shown = addFile(media.filePath("a.mkv"));
        QTreeWidgetItem *other = addFile(media.filePath("b.mkv"));
        QCOMPARE(f.list()->topLevelItemCount(), 2);

        select(shown);
        chooseFormat(shownCategory, shownDetail);
        select(other);
        chooseFormat(lastCategory, lastDetail);
        // Row "shown" is selected again after the other row's format was chosen last.
        select(shown);
        QTreeWidgetItem *added = addFile(media.filePath("c.mkv"));
        QCOMPARE(f.list()->topLevelItemCount(), 3);

        // QTEST compares the value with the data column of that name.
        QTEST(added->text(OutputFileColumn), "name");
        QCOMPARE(f.text(added, FormatLabelRole), label);
        QTEST(f.window->profileXmlFile, "profile");
        QCOMPARE(f.args(added).last(), out + "/" + added->text(OutputFileColumn));
        // Apart from the file names, the new row has the same arguments, combo indexes and audio
        // target as the shown row.
        QCOMPARE(settingsOf(added), settingsOf(shown));
        QCOMPARE(added->data(NameColumn, ComboIndexesRole), shown->data(NameColumn, ComboIndexesRole));
        QCOMPARE(f.text(added, TargetAudioCodecRole), f.text(shown, TargetAudioCodecRole));
    }

    void noCurrentRowDisablesEditingAndKeepsLists()
    {
        QTreeWidgetItem *row = f.addRow({"/media/a.avi"}, "/out/", "a.avi");
        select(row);
        const SettingsSnapshot before = f.snapshot();
        // Clearing the selection disables the edit buttons but leaves the lists as they were.
        select(nullptr);
        for (const char *name : {"editVideo", "editVideo_Trim", "editVideo_Effect"})
            QVERIFY(!f.ownEnabled(f.find<QWidget>(name)));
        QCOMPARE(f.snapshot().vcodec.items, before.vcodec.items);
        QCOMPARE(f.snapshot().profileDetails.index, before.profileDetails.index);
    }

    void fileInformation()
    {
        QTreeWidgetItem *row = f.addRow({"/media/a.avi"}, "/out/", "a.avi");
        select(row);
        row->setData(OriginalColumn, SourceFileSizeRole, "1536.5");
        row->setData(OriginalColumn, TargetAudioCodecRole, "libmp3lame");
        // Element 1 is the frame size and element 13 the row's estimate.
        const QStringList info = f.window->collectItemInfo();
        QCOMPARE(info.size(), 17);
        QCOMPARE(info.at(1), QStringLiteral("640x480"));
        QCOMPARE(info.at(13), f.text(row, EstimatedSizeRole));

        videoInfo dialog;
        dialog.setInfo(info);
        // 1536.5 MB is shown as 1.5GB, libmp3lame as mp3 and the source frame rate as 25fps.
        QCOMPARE(dialog.findChild<QLabel *>("labelInputFileSize")->text(), QStringLiteral("1.5GB"));
        QCOMPARE(dialog.findChild<QLabel *>("labelOutputAudioCodec")->text(), QStringLiteral("mp3"));
        QCOMPARE(dialog.findChild<QLabel *>("labelInputVideoFrame")->text(), QStringLiteral("25fps"));

        // An audio-only row shows no frame rate, not the one of the row shown before.
        QStringList audioOnly = info;
        // Clearing elements 4 and 11 empties both frame rate labels; element 10 is the output
        // audio codec.
        audioOnly[4] = audioOnly[11] = QString();
        audioOnly[10] = "AAC";
        dialog.setInfo(audioOnly);
        QCOMPARE(dialog.findChild<QLabel *>("labelInputVideoFrame")->text(), QString());
        QCOMPARE(dialog.findChild<QLabel *>("labelOutputVideoFrame")->text(), QString());
        QCOMPARE(dialog.findChild<QLabel *>("labelOutputAudioCodec")->text(), QStringLiteral("AAC"));
    }

    void fileSizeText_data()
    {
        QTest::addColumn<QString>("megabytes");
        QTest::addColumn<QString>("shown");
        // Below 1000 MB the value is cut, not rounded, to two decimals.
        QTest::newRow("two decimals truncated") << "12.349" << "12.34MB";
        QTest::newRow("just below 1000") << "999.999" << "999.99MB";
        // From 1000 MB on, the value is divided by 1024: 1000 / 1024 = 0.976, cut to 0.97GB.
        QTest::newRow("1000 MB") << "1000" << "0.97GB";
        // 1536.5 / 1024 = 1.5005, shown as 1.5GB.
        QTest::newRow("1536.5 MB") << "1536.5" << "1.5GB";
        // Text that is not a number shows as 0MB.
        QTest::newRow("no number") << "" << "0MB";
    }
    void fileSizeText()
    {
        QFETCH(QString, megabytes);
        QFETCH(QString, shown);
        QCOMPARE(videoInfo::sizeText(megabytes), shown);
    }
};

QTEST_MAIN(ProfileSelectionTest)
#include "test_row_settings.moc"
