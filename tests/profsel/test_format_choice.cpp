// Category and format choices of the main window, with and without rows, and the
// summary labels they refresh.
#include "window_fixture.h"

#include "profiles/catalogue.h"
#include "rows/sizeestimate.h"
#include "settings/codectables.h"

#include <QLabel>
#include <QtTest>

// Each test function gets a fresh main window from the fixture, because init starts it and cleanup
// stops it. The output folder is set to "/out/" before every test, so all expected output paths
// below share that prefix.
class ProfileSelectionTest final : public QObject
{
    Q_OBJECT

    WindowFixture f;

    // Returns the text of the label with that object name in the fixture's window.
    QString label(const char *name) const { return f.find<QLabel>(name)->text(); }

    // Picks a category the way the user does: the list's index, then its slot.
    void pickCategory(int category)
    {
        // Setting the index alone does not run the slot, because QComboBox emits activated only on
        // user interaction. The slot is therefore called by hand, with the text the list now
        // shows; the category is looked up by that text.
        f.find("ProfileDevice")->setCurrentIndex(category);
        f.window->on_ProfileDevice_activated(f.find("ProfileDevice")->currentText());
    }
    // Same as pickCategory, for the format list, whose slot takes the index instead of the text.
    void pickFormat(int detail)
    {
        f.find("ProfileDetails")->setCurrentIndex(detail);
        f.window->on_ProfileDetails_activated(detail);
    }
    // Adds a row for /media/clip.avi with destination "/out/" and makes it current, so the slots
    // below edit it. The name is the path after its first five characters, so "/out/clip.avi"
    // gives "clip.avi"; callers must pass a path in a five-character folder.
    QTreeWidgetItem *currentVideoRow(const QString &output = "/out/clip.avi")
    {
        QTreeWidgetItem *row = f.addRow({"/media/clip.avi"}, "/out/", output.mid(5));
        f.list()->setCurrentItem(row);
        return row;
    }
    // The format choice is kept as a decimal string in the row's combo-index list at
    // ProfileDetailsIndex. The list is read, changed and written back because toStringList returns
    // a copy, and editing it alone would leave the row unchanged.
    static void setStoredDetail(QTreeWidgetItem *row, int detail)
    {
        QStringList indexes = row->data(NameColumn, ComboIndexesRole).toStringList();
        indexes[ProfileDetailsIndex] = QString::number(detail);
        row->setData(NameColumn, ComboIndexesRole, indexes);
    }

private slots:
    // Runs before every test function, after the fixture has built a new window.
    void init()
    {
        f.start();
        f.window->probe.outputFolder = "/out/";
    }
    // Runs after every test function, so no window or row carries over to the next test.
    void cleanup() { f.stop(); }

    // The start state: the first category's ten formats with the first chosen, its AVI profile
    // loaded, the three aspect choices and the working directory set to the program folder.
    void startsOnFirstGeneralVideoFormat()
    {
        QCOMPARE(f.find("ProfileDetails")->count(), 10);
        QCOMPARE(f.find("ProfileDetails")->currentIndex(), 0);
        QCOMPARE(f.window->profileXmlFile, QStringLiteral("avi.format.xml"));
        QCOMPARE(f.window->probe.formatLabel, QStringLiteral("AVI"));
        QVERIFY(f.find("Vcodec")->count() > 0);
        QCOMPARE(f.find("Vaspect")->count(), 3);
        QCOMPARE(QDir::currentPath(), QDir(ZV_PROGRAM_DIR).absolutePath());
    }

    // The row's stored format within the new category is applied and shown.
    void categoryChoiceRetargetsRow_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("storedDetail");
        QTest::addColumn<int>("appliedDetail");
        QTest::addColumn<QString>("outputName");
        QTest::addColumn<bool>("video");
        // Category 2, stored format 2: the row's own choice is applied, and its output becomes an
        // .mp4 file.
        QTest::newRow("iPad format 2") << 2 << 2 << 2 << "clip.mp4" << true;
        QTest::newRow("XBox360 TS") << 7 << 6 << 6 << "clip.ts" << true;
        QTest::newRow("phone 3G2") << 11 << 19 << 19 << "clip.3g2" << true;
        QTest::newRow("General Audio MP3") << 1 << 8 << 8 << "clip.mp3" << false;
        // Category 10 has no format 9, so the list falls back to index 0, which is applied; the
        // row's output keeps the .avi extension.
        QTest::newRow("Wii lacks format 9: first shown and applied") << 10 << 9 << 0 << "clip.avi" << true;
        // A stored -1 counts as no choice, and the first format of the category is taken.
        QTest::newRow("stored -1: first") << 3 << -1 << 0 << "clip.mp4" << true;
    }
    void categoryChoiceRetargetsRow()
    {
        QFETCH(int, category);
        QFETCH(int, storedDetail);
        QFETCH(int, appliedDetail);
        QFETCH(QString, outputName);
        QFETCH(bool, video);
        // The row starts as an AVI output named clip.avi.
        QTreeWidgetItem *row = currentVideoRow();
        setStoredDetail(row, storedDetail);
        // A stale value proves that the audio bit rate target is rewritten from the new lists
        // rather than kept.
        row->setData(OriginalColumn, TargetAudioBitrateRole, "999"); // stale until the change
        // Loading a profile must leave the working directory as it was; this is checked at the
        // end.
        const QString cwd = QDir::currentPath();

        pickCategory(category);

        // Keys join category and format; the conversion test reads them as key / 100 and key %
        // 100, so category 7 with format 6 is key 706.
        const catalogue::Format *format = catalogue::findFormat(catalogue::formatKey(category, appliedDetail));
        QVERIFY(format);
        QCOMPARE(f.find("ProfileDetails")->currentIndex(), appliedDetail);
        QCOMPARE(f.window->profileXmlFile, QString::fromUtf8(format->profileFile));
        QCOMPARE(f.text(row, FormatLabelRole), QString::fromUtf8(format->label));
        QCOMPARE(row->text(OutputFileColumn), outputName);
        QCOMPARE(f.window->probe.outputName, outputName);
        // The last argument is the output path, made of the window's folder and the new name.
        QCOMPARE(f.args(row).last(), "/out/" + outputName);
        // Element 0 of the combo-index list is the category.
        QCOMPARE(row->data(NameColumn, ComboIndexesRole).toStringList().value(0), QString::number(category));

        // The whole list was rebuilt from the freshly loaded lists.
        const QStringList args = f.args(row);
        // The source path stays right after -i through the rebuild.
        QCOMPARE(args.value(args.indexOf("-i") + 1), QStringLiteral("/media/clip.avi"));
        // -acodec takes the encoder name that codectables maps the shown audio codec to.
        QCOMPARE(args.value(args.indexOf("-acodec") + 1),
                 codectables::audioCodecName(f.find("Acodec")->currentText()));
        if (video) {
            const QStringList codec = codectables::videoCodecArguments(f.find("Vcodec")->currentText());
            QVERIFY(!codec.isEmpty());
            // A video codec can expand to several arguments, so the slice after -vcodec is
            // compared over the length of the expected list.
            QCOMPARE(args.mid(args.indexOf("-vcodec") + 1, codec.size()), codec);
            QVERIFY(!args.contains("-vn"));
        } else {
            // Audio formats carry -vn and no -vcodec at all.
            QVERIFY(args.contains("-vn"));
            QVERIFY(!args.contains("-vcodec"));
        }

        // Target values follow the freshly loaded lists; the audio bit rate too.
        QCOMPARE(f.text(row, TargetVideoCodecRole), f.find("Vcodec")->currentText());
        QCOMPARE(f.text(row, TargetAudioCodecRole), f.find("Acodec")->currentText());
        const QString abitrate = f.find("ABitrate")->currentText();
        // The target is the text before 'K', so "128K" gives "128". When there is no 'K', indexOf
        // returns -1 and left(-1) keeps the whole text, so "Auto" stays "Auto".
        QCOMPARE(f.text(row, TargetAudioBitrateRole), abitrate.left(abitrate.indexOf('K')));
        // The estimate is recomputed from 600 seconds and the row's new video and audio targets,
        // so the stale 999 cannot survive in it.
        QCOMPARE(f.text(row, EstimatedSizeRole),
                 sizeestimate::megabytesText("600", f.text(row, TargetVideoBitrateRole),
                                             f.text(row, TargetAudioBitrateRole)));
        // The size column shows the estimate passed through sizeestimate::columnText.
        QCOMPARE(row->text(SizeColumn), sizeestimate::columnText(f.text(row, EstimatedSizeRole)));

        // Video lists are enabled only for a video format; audio formats also empty the aspect
        // list and the video codec label.
        QCOMPARE(f.ownEnabled(f.find("Vcodec")), video);
        QCOMPARE(f.ownEnabled(f.find("VSize")), video);
        QCOMPARE(f.find("Vaspect")->count(), video ? 3 : 0);
        QCOMPARE(label("lab_OutputFormat"), QString::fromUtf8(format->label));
        QCOMPARE(label("lab_VideoCodec").isEmpty(), !video);
        // The working directory must be unchanged after the category change.
        QCOMPARE(QDir::currentPath(), cwd);
    }

    // Without a current row the first format of the new category is in force,
    // so files added next get the format the list shows; no row changes.
    void categoryChoiceWithoutCurrentRow_data()
    {
        QTest::addColumn<bool>("withRow");
        QTest::newRow("empty list") << false;
        QTest::newRow("rows, none current") << true;
    }
    void categoryChoiceWithoutCurrentRow()
    {
        QFETCH(bool, withRow);
        // With withRow set, a row exists but is not current; in both cases no current row remains.
        QTreeWidgetItem *row = withRow ? f.addRow({"/media/clip.avi"}, "/out/", "clip.avi") : nullptr;
        f.list()->setCurrentItem(nullptr);
        // The row's arguments before the change, to prove afterwards that they are untouched.
        const QStringList argsBefore = row ? f.args(row) : QStringList();

        // Category 2 has four formats; its first is the iPad H.264 profile, labelled MP4.
        pickCategory(2);

        QCOMPARE(f.find("ProfileDetails")->count(), 4);
        QCOMPARE(f.find("ProfileDetails")->currentIndex(), 0);
        QCOMPARE(f.window->profileXmlFile, QStringLiteral("ipad_h264.format.xml"));
        QCOMPARE(f.window->probe.formatLabel, QStringLiteral("MP4"));
        // The window switched to MP4, but the row still has its AVI arguments, output name and
        // label.
        if (row) {
            QCOMPARE(f.args(row), argsBefore);
            QCOMPARE(row->text(OutputFileColumn), QStringLiteral("clip.avi"));
            QCOMPARE(f.text(row, FormatLabelRole), QStringLiteral("AVI"));
        }
    }

    // Texts that match no category exactly: case and a trailing blank count, and the empty text
    // matches nothing.
    void unknownCategoryTextKeepsFormatList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("lower case") << "general video";
        QTest::newRow("trailing blank") << "iPad ";
        QTest::newRow("empty") << "";
    }
    void unknownCategoryTextKeepsFormatList()
    {
        QFETCH(QString, text);
        // Category 4 is shown with format 3, then a current row is added whose stored format is 5.
        pickCategory(4);
        pickFormat(3);
        QTreeWidgetItem *row = currentVideoRow();
        setStoredDetail(row, 5);
        // The slot gets the text directly, while the category list keeps index 4.
        f.window->on_ProfileDevice_activated(text);
        // The twelve-entry format list stays, but the row's stored format 5 is still applied; key
        // 405 is category 4, format 5.
        QCOMPARE(f.find("ProfileDetails")->count(), 12);
        QCOMPARE(f.find("ProfileDetails")->currentIndex(), 5);
        QCOMPARE(f.text(row, FormatLabelRole), QString::fromUtf8(catalogue::findFormat(405)->label));
    }

    // A new output name repeats neither another row's output nor any listed source.
    void formatChoiceKeepsOutputsApart_data()
    {
        // A collision is tested against another row's output, another row's source and the row's
        // own source.
        QTest::addColumn<QString>("otherSource");
        QTest::addColumn<QString>("otherOutput");
        QTest::addColumn<QString>("ownSource");
        QTest::addColumn<QString>("expected");
        // Nothing in the list uses /out/clip.mp4, so the plain name is kept.
        QTest::newRow("free") << "/media/a.avi" << "/out/a.avi" << "/media/clip.avi" << "clip.mp4";
        // When the name is taken, a 2 is added before the extension: clip.mp4 becomes clip2.mp4.
        QTest::newRow("another row's output") << "/media/b.avi" << "/out/clip.mp4" << "/media/clip.avi"
                                              << "clip2.mp4";
        QTest::newRow("another row's source") << "/out/clip.mp4" << "/out/b.avi" << "/media/clip.avi"
                                              << "clip2.mp4";
        // The row's own source is /out/clip.mp4, so the new output may not overwrite it either.
        QTest::newRow("its own source") << "/media/b.avi" << "/out/b.avi" << "/out/clip.mp4" << "clip2.mp4";
    }
    void formatChoiceKeepsOutputsApart()
    {
        QFETCH(QString, otherSource);
        QFETCH(QString, otherOutput);
        QFETCH(QString, ownSource);
        QFETCH(QString, expected);
        // The other row's output is given as a name within "/out/", with the first five characters
        // cut.
        f.addRow({otherSource}, "/out/", otherOutput.mid(5));
        QTreeWidgetItem *row = f.addRow({ownSource}, "/out/", "clip.avi");
        f.list()->setCurrentItem(row);
        // Format 2 of the first category gives an .mp4 output; compare the "free" case above.
        pickFormat(2);
        QCOMPARE(row->text(OutputFileColumn), expected);
        QCOMPARE(f.window->probe.outputName, expected);
    }

    // The rebuilt row writes into the destination folder of the adding step, so the
    // name is kept unique there, also after the destination moved on.
    void formatChoiceKeepsOutputsApartInTheDestination()
    {
        // Another row already writes /new/clip.mp4, and the current row was added with destination
        // /old/.
        f.addRow({"/media/b.avi"}, "/new/", "clip.mp4");
        QTreeWidgetItem *row = f.addRow({"/media/clip.avi"}, "/old/", "clip.avi");
        f.list()->setCurrentItem(row);
        // The window's folder moves to /new/ only after both rows exist.
        f.window->probe.outputFolder = "/new/";
        pickFormat(2);
        // The rebuilt output goes to /new/, where clip.mp4 is taken, so the name becomes
        // clip2.mp4.
        QCOMPARE(f.args(row).last(), QStringLiteral("/new/clip2.mp4"));
    }

    // Without a current row, a format choice changes the window's label to MP4, while the row
    // keeps its output name and its AVI label.
    void formatChoiceWithoutCurrentRowTouchesNoRow()
    {
        QTreeWidgetItem *row = f.addRow({"/media/clip.avi"}, "/out/", "clip.avi");
        f.list()->setCurrentItem(nullptr);
        pickFormat(2);
        QCOMPARE(f.window->probe.formatLabel, QStringLiteral("MP4"));
        QCOMPARE(row->text(OutputFileColumn), QStringLiteral("clip.avi"));
        QCOMPARE(f.text(row, FormatLabelRole), QStringLiteral("AVI"));
    }

    // The one estimate rule as a format change applies it.
    void stampedTargets_data()
    {
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("vbitrate");
        QTest::addColumn<QString>("abitrate");
        QTest::addColumn<QString>("targetVideo");
        QTest::addColumn<QString>("estimate");
        QTest::addColumn<QString>("sizeText");
        // The rows fit megabytes = (video + audio kbit/s) × seconds / 8192. Here (1000 + 128) ×
        // 600 / 8192 = 82.617, shown as 82.6MB, since the column text cuts to one decimal.
        QTest::newRow("600 s at 1000+128") << "600" << "1000K" << "128K" << "1000" << "82.617" << "82.6MB";
        // (896 + 128) × 8000 / 8192 = 1000 MB. From 1000 MB the column shows gigabytes: 1000 /
        // 1024 = 0.976, cut to 0.9GB.
        QTest::newRow("1000 MB") << "8000" << "896K" << "128K" << "896" << "1000.000" << "0.9GB";
        // (8000 + 192) × 7200 / 8192 = 7200 MB. 7200 / 1024 = 7.03, which is shown as 7GB.
        QTest::newRow("7200 MB") << "7200" << "8000K" << "192K" << "8000" << "7200.000" << "7GB";
        // With Auto, the target is the source bit rate 1411: (1411 + 128) × 600 / 8192 = 112.720.
        QTest::newRow("Auto video is the source's") << "600" << "Auto" << "128K" << "1411" << "112.720"
                                                    << "112.7MB";
        // An Auto audio bit rate counts as 64: (1000 + 64) × 600 / 8192 = 77.930.
        QTest::newRow("Auto audio counts 64") << "600" << "1000K" << "Auto" << "1000" << "77.930" << "77.9MB";
        // Only the exact text Auto is special. "auto" stays as the target and counts as 0 in the
        // estimate: 128 × 600 / 8192 = 9.375, cut to 9.3MB.
        QTest::newRow("auto is no Auto") << "600" << "auto" << "128K" << "auto" << "9.375" << "9.3MB";
        // A zero duration gives an estimate of 0.000 and the text 0MB.
        QTest::newRow("no duration") << "0" << "1000K" << "128K" << "1000" << "0.000" << "0MB";
    }
    void stampedTargets()
    {
        QFETCH(QString, duration);
        QFETCH(QString, vbitrate);
        QFETCH(QString, abitrate);
        QFETCH(QString, targetVideo);
        QFETCH(QString, estimate);
        QFETCH(QString, sizeText);
        // A free-standing item that is not in any tree; stampFormatTargets needs only its data.
        QTreeWidgetItem row;
        row.setData(OriginalColumn, DurationSecondsRole, duration);
        row.setData(OriginalColumn, SourceBitrateRole, "1411");
        row.setData(OriginalColumn, SourceFrameRateRole, "23.976");
        row.setData(OriginalColumn, SourceFrameSizeRole, "1280x720");
        // The two Auto entries make the frame rate and size targets the source's, as the last two
        // checks show.
        rowtargets::stampFormatTargets(row, {"MP4", "MPEG-4", "AAC", "Auto", "Auto", vbitrate, abitrate});
        QCOMPARE(f.text(&row, TargetVideoBitrateRole), targetVideo);
        QCOMPARE(f.text(&row, EstimatedSizeRole), estimate);
        QCOMPARE(row.text(SizeColumn), sizeText);
        QCOMPARE(f.text(&row, TargetFrameRateRole), QStringLiteral("23.976"));
        QCOMPARE(f.text(&row, TargetSizeRole), QStringLiteral("1280x720"));
    }

    void summaryLabels_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("audioCodec");
        QTest::addColumn<QString>("shownAudio");
        QTest::addColumn<QString>("frameRate");
        QTest::addColumn<QString>("videoBitrate");
        // libmp3lame is shown as mp3 and libfaac as AAC; other codec names are shown unchanged.
        QTest::newRow("libmp3lame") << 0 << "libmp3lame" << "mp3" << "25fps" << "1200kbps";
        QTest::newRow("libfaac") << 0 << "libfaac" << "AAC" << "25fps" << "1200kbps";
        QTest::newRow("MPEG-4 AAC unchanged") << 0 << "MPEG-4 AAC" << "MPEG-4 AAC" << "25fps" << "1200kbps";
        // With an audio category shown, the frame rate and video bit rate labels are emptied.
        QTest::newRow("audio category empties video") << 1 << "libmp3lame" << "mp3" << "" << "";
    }
    void summaryLabels()
    {
        QFETCH(int, category);
        QFETCH(QString, audioCodec);
        QFETCH(QString, shownAudio);
        QFETCH(QString, frameRate);
        QFETCH(QString, videoBitrate);
        QTreeWidgetItem *row = currentVideoRow();
        row->setData(OriginalColumn, TargetAudioCodecRole, audioCodec);
        row->setData(OriginalColumn, TargetFrameRateRole, "25");
        row->setData(OriginalColumn, TargetVideoBitrateRole, "1200");
        row->setData(OriginalColumn, FormatLabelRole, "MKV");
        // Only the index is set, without the slot, so the summary reads the category straight from
        // the list.
        f.find("ProfileDevice")->setCurrentIndex(category);
        // The summary is taken from the current row's targets; the row's MKV label wins over the
        // format the window loaded.
        f.window->updateProfileSummary();
        QCOMPARE(label("lab_AudioCodec"), shownAudio);
        QCOMPARE(label("lab_OutputFormat"), QStringLiteral("MKV"));
        // The frame rate gets "fps" appended and the video bit rate "kbps".
        QCOMPARE(label("lab_FrameRate"), frameRate);
        QCOMPARE(label("lab_VodecBitrate"), videoBitrate);
    }

    void summaryWithoutCurrentRowKeepsLabels()
    {
        currentVideoRow();
        f.window->updateProfileSummary();
        const QString shown = label("lab_OutputFormat");
        QVERIFY(!shown.isEmpty());
        // The row's label changes to MOV, but the row is no longer current when the summary runs
        // again.
        f.list()->currentItem()->setData(OriginalColumn, FormatLabelRole, "MOV");
        f.list()->setCurrentItem(nullptr);
        f.window->updateProfileSummary();
        // Without a current row, the labels keep what they last showed.
        QCOMPARE(label("lab_OutputFormat"), shown);
    }
};

QTEST_MAIN(ProfileSelectionTest)
#include "test_format_choice.moc"
