#pragma once
// A main window run from the program folder, and rows made the way the adding of
// files makes them (arguments from the settings lists as they stand).
#include "app/mainwindow.h"
#include "rows/conversionjob.h"
#include "rows/rowtargets.h"
#include "settings/encoderarguments.h"

#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>

struct SourceFacts
{
    QString path;              // absolute source path
    QString frameSize = "640x480";
    QString frameRate = "25";
    QString bitrate = "1411";
    QString duration = "600";
};

class WindowFixture
{
public:
    // Runs from the program folder (profiles and pictures resolve there) with a
    // scratch home for the window's default folders.
    void start()
    {
        qputenv("HOME", home.path().toLocal8Bit());
        QDir::setCurrent(QStringLiteral(ZV_PROGRAM_DIR));
        window = std::make_unique<MainWindow>(nullptr, ShellServices{&folders, &urls, &starts});
    }
    void stop() { window.reset(); }

    template<typename T = QComboBox>
    T *find(const char *name) const
    {
        return window->findChild<T *>(QLatin1String(name));
    }
    QTreeWidget *list() const { return find<QTreeWidget>("treeWidget"); }

    static ComboState state(const QComboBox *combo)
    {
        ComboState s;
        s.text = combo->currentText();
        s.index = combo->currentIndex();
        for (int i = 0; i < combo->count(); ++i)
            s.items << combo->itemText(i);
        return s;
    }

    SettingsSnapshot snapshot() const
    {
        return {state(find("ProfileDevice")), state(find("ProfileDetails")), state(find("Vcodec")),
                state(find("VSize")),         state(find("VBitrate")),       state(find("VframeRate")),
                state(find("Vaspect")),       state(find("Acodec")),         state(find("ASamplerate")),
                state(find("ABitrate")),      state(find("AChannels"))};
    }

    // Appends a row for `source`, output in `outputFolder` under `outputName`, built
    // from the settings lists as they stand, with target values and estimate.
    QTreeWidgetItem *addRow(const SourceFacts &source, const QString &outputFolder,
                            const QString &outputName, const QString &formatLabel = "AVI")
    {
        auto *job = new ConversionJob(source.path.mid(source.path.lastIndexOf('/') + 1), "00:10:00",
                                      outputName);
        job->setOriginal(SourceFrameSizeRole, source.frameSize);
        job->setOriginal(SourceFrameRateRole, source.frameRate);
        job->setOriginal(SourceBitrateRole, source.bitrate);
        job->setOriginal(DurationSecondsRole, source.duration);
        QSignalBlocker quiet(list());
        list()->addTopLevelItem(job);
        storeBuiltArguments(*job, buildEncoderArguments(snapshot(), {source.path, source.frameSize,
                                                                     outputFolder + outputName, {}}));
        rowtargets::stampFormatTargets(
            *job, {formatLabel, find("Vcodec")->currentText(), find("Acodec")->currentText(),
                   find("VframeRate")->currentText(), find("VSize")->currentText(),
                   find("VBitrate")->currentText(), find("ABitrate")->currentText()});
        return job;
    }

    // Whether the widget itself is enabled (its group box may be disabled as a whole).
    static bool ownEnabled(const QWidget *w) { return !w->testAttribute(Qt::WA_ForceDisabled); }

    static QString text(const QTreeWidgetItem *row, OriginalColumnRole role)
    {
        return row->data(OriginalColumn, role).toString();
    }
    static QStringList args(const QTreeWidgetItem *row)
    {
        return row->data(NameColumn, EncoderArgsRole).toStringList();
    }

    QTemporaryDir home;
    RecordingFolderOpener folders;
    RecordingUrlOpener urls;
    RecordingDetachedStarter starts;
    std::unique_ptr<MainWindow> window;
};
