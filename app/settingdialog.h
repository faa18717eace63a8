#pragma once

#include "app/skinneddialog.h"

#include <QString>
#include <QVariant>

class QComboBox;
class QTreeWidgetItem;
namespace Ui {
class settingDialog;
}

// The settings dialog: one file-list row's category, format, video and audio
// choices in visible lists. The dialog works on the bound row's list indices
// only: every choice is written into the row at once; the main window turns the
// indices into the row's arguments when the dialog is accepted. A rejected
// dialog (Cancel, the close button, Escape) gives the row back the indices it
// had before it was bound.
class settingDialog : public SkinnedDialog
{
    Q_OBJECT

public:
    explicit settingDialog(QWidget *parent = nullptr);
    ~settingDialog() override;

    // Binds the dialog to a row and shows the row's stored choices.
    void loadFromItem(QTreeWidgetItem *item);
    // The bound row (nullptr before the first binding).
    QTreeWidgetItem *currentItem() const;

    // What the editable size and bit-rate lists show: a chosen item or typed text.
    QString videoSizeText() const;
    QString videoBitrateText() const;

public slots:
    // Takes the dialog's choices; a typed size or bit rate that cannot be used
    // keeps the dialog open and says why.
    void accept() override;
    void done(int result) override;

private slots:
    void on_pushButtonCancel_clicked();
    void on_pushButtonOk_clicked();
    void on_closeButton_clicked();
    void on_AChannels_activated(int index);
    void on_ABitrate_activated(int index);
    void on_ASamplerate_activated(int index);
    void on_Acodec_activated(int index);
    void on_Vaspect_activated(int index);
    void on_VframeRate_activated(int index);
    void on_VBitrate_activated(int index);
    void on_VSize_activated(int index);
    void on_Vcodec_activated(int index);
    void on_ProfileDetails_activated(int index);
    void on_ProfileDevice_activated(const QString &text);

private:
    void fillDeviceList();
    void loadProfile(QString fileName);
    // Writes one element of the bound row's list indices.
    void writeIndex(int element, int index);
    // Shows why the list's text cannot be used, under the video settings, until the
    // list's text changes or the dialog is bound again.
    void showRefusal(QComboBox *list, const QString &refusal);
    void clearRefusal();

    QTreeWidgetItem *boundItem = nullptr;
    QString profileXmlFile;
    int videoEntryIndex = 0;
    int audioEntryIndex = 0;
    Ui::settingDialog *ui;
    QVariant indexesBeforeBinding; // the bound row's indices as they were before binding
    QComboBox *refusedList = nullptr; // the list whose text the shown refusal is about
};
