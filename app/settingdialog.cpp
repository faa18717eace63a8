/*
 * Binds the settings dialog to one file-list row and keeps the row's stored list indices in step
 * with each choice made in the lists. loadFromItem saves the row's indices, replays the category
 * and format steps, which fill the lists from a profile and write its defaults, and then restores
 * each stored index through the same activated slots that user choices reach. Every one of those
 * slots ends in writeIndex. accept checks the typed size and bit rate of enabled lists and, on a
 * refusal, keeps the dialog open with the reason fitted into a label. done puts the saved indices
 * back for any result but Accepted.
 */
#include "app/settingdialog.h"

#include "app/skinstyles.h"
#include "profiles/catalogue.h"
#include "profiles/profile_combos.h"
#include "rows/jobrow.h"
#include "settings/codectables.h"
#include "settings/settingdialog_rules.h"
#include "ui_settingdialog.h"

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidgetItem>
#include <QValidator>

#include <utility>

namespace {
// The picture SkinnedDialog loads to paint and shape this dialog.
const char skinPicture[] = "skins/default/settingsback.png";

using settingdialogrules::TypedValue;

// An editable list takes a typed text as a new item (Enter) only when it is one of
// its items or a value the encoder takes; any other text can still be typed.
class TypedValueValidator final : public QValidator
{
public:
    // Parented to the list, so the validator is deleted together with the list it checks.
    TypedValueValidator(QComboBox *list, TypedValue rule)
        : QValidator(list)
        , list(list)
        , rule(rule)
    {
    }
    State validate(QString &input, int &) const override
    {
        // Never returns Invalid, so every keystroke stays in the line edit and only the Enter
        // behaviour depends on the result; the item match is exact and case sensitive, so an item
        // "720x480" typed as "720X480" counts only if the rule reads it.
        return list->findText(input, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0
                       || !settingdialogrules::readTypedValue(input, rule).text.isEmpty()
                   ? Acceptable
                   : Intermediate;
    }

private:
    QComboBox *list;
    TypedValue rule;
};

// The smallest text size a refusal is shrunk to.
constexpr int smallestMessagePixels = 8;

// Measures the text word-wrapped inside the label's contents rectangle with the label's own
// alignment; the text counts as shown only when both its width and its height fit.
bool showsWholeText(const QLabel &label)
{
    const QRect room = label.contentsRect();
    const QRect needed = label.fontMetrics().boundingRect(room, Qt::TextWordWrap | label.alignment(),
                                                          label.text());
    return needed.width() <= room.width() && needed.height() <= room.height();
}

// The label's own font, made smaller a pixel at a time while its text needs more
// room than the label has.
void fitTextInto(QLabel &label)
{
    label.setFont(QFont()); // back to the font it has by itself
    QFont font = label.font();
    // QFontInfo gives the pixel size actually in use, which also covers a font given in points.
    // Each pass drops one pixel and sets the font again, so the next check measures with the
    // smaller font. Starting from 13 pixels with text that first fits at 11, the loop sets 12,
    // then 11, and stops. Text that still does not fit stops at 8 pixels.
    for (int pixels = QFontInfo(font).pixelSize();
         !showsWholeText(label) && pixels > smallestMessagePixels;) {
        font.setPixelSize(--pixels);
        label.setFont(font);
    }
}
} // namespace

using settingdialogrules::storedIndex;

settingDialog::settingDialog(QWidget *parent)
    : SkinnedDialog(WindowKind::Settings, QLatin1String(skinPicture), parent)
    , ui(new Ui::settingDialog)
{
    // The form must exist before the lists are styled, given validators and connected.
    ui->setupUi(this);
    for (QComboBox *box : findChildren<QComboBox *>())
        box->setStyleSheet(comboSkinStyleSheet());
    setWindowTitle(tr("Settings"));
    // OK and Cancel come from pushButtonOk and pushButtonCancel instead, which call accept and
    // reject.
    ui->buttonBoxOKCANCEL->hide();
    ui->VSize->setValidator(new TypedValueValidator(ui->VSize, TypedValue::FrameSize));
    ui->VBitrate->setValidator(new TypedValueValidator(ui->VBitrate, TypedValue::VideoBitrate));
    for (QComboBox *list : {ui->VSize, ui->VBitrate})
        connect(list, &QComboBox::currentTextChanged, this, [this, list] {
            // Only a change of text in the list the shown refusal is about removes it; typing in
            // the other list leaves it in place.
            if (list == refusedList)
                clearRefusal();
        });
    finishSkinnedForm();
    // Categories are filled once here, and the format list starts with the general video
    // category's formats; no slot runs, so no row is written to.
    fillDeviceList();
}

settingDialog::~settingDialog()
{
    delete ui;
}

void settingDialog::loadFromItem(QTreeWidgetItem *item)
{
    // The row is bound before anything else, because the slots below write into boundItem and do
    // nothing while it is null. A null item unbinds the dialog, so later choices change no row and
    // done restores nothing.
    boundItem = item;
    clearRefusal();
    indexesBeforeBinding = item ? item->data(NameColumn, ComboIndexesRole) : QVariant();
    if (!item)
        return;
    // The category and format steps overwrite the row's indices with profile defaults.
    const QStringList stored = indexesBeforeBinding.toStringList();

    // The category step refills the formats and applies one of them; the stored format is then
    // selected and its step run again, so that format's profile fills the lists.
    ui->ProfileDevice->setCurrentIndex(storedIndex(stored, ProfileDeviceIndex));
    on_ProfileDevice_activated(ui->ProfileDevice->currentText());
    const int format = storedIndex(stored, ProfileDetailsIndex);
    ui->ProfileDetails->setCurrentIndex(format);
    on_ProfileDetails_activated(format);

    // Sizes and bit rates typed for this row stand after the profile's own items.
    ui->VSize->addItems(settingdialogrules::missingItems(
        profiles::itemTexts(ui->VSize), item->data(NameColumn, VSizeItemsRole).toStringList()));
    // Added after the format step has refilled the lists, so that a stored index past the
    // profile's own items can point at a typed value; missingItems leaves out texts that are
    // already items.
    ui->VBitrate->addItems(settingdialogrules::missingItems(
        profiles::itemTexts(ui->VBitrate), item->data(NameColumn, VBitrateItemsRole).toStringList()));

    // Pairs a list in the form with the slot that writes that list's index, so one loop can
    // restore all of them.
    struct Restore
    {
        QComboBox *Ui::settingDialog::*box;
        void (settingDialog::*slot)(int);
    };
    // The order must match settingsOrder, since entry i of this table restores element
    // settingsOrder[i]. With the codec first, a codec that forces 4:3 sets the aspect, and the
    // aspect's own stored index, restored later, then wins.
    static const Restore lists[] = {
        {&Ui::settingDialog::Vcodec, &settingDialog::on_Vcodec_activated},
        {&Ui::settingDialog::VSize, &settingDialog::on_VSize_activated},
        {&Ui::settingDialog::VBitrate, &settingDialog::on_VBitrate_activated},
        {&Ui::settingDialog::VframeRate, &settingDialog::on_VframeRate_activated},
        {&Ui::settingDialog::Vaspect, &settingDialog::on_Vaspect_activated},
        {&Ui::settingDialog::Acodec, &settingDialog::on_Acodec_activated},
        {&Ui::settingDialog::ASamplerate, &settingDialog::on_ASamplerate_activated},
        {&Ui::settingDialog::ABitrate, &settingDialog::on_ABitrate_activated},
        {&Ui::settingDialog::AChannels, &settingDialog::on_AChannels_activated},
    };
    // Nine is the number of entries in the table above.
    for (int i = 0; i < 9; ++i) {
        // An index past a list's end leaves the list without a current item but
        // keeps the stored number.
        const int index = storedIndex(stored, settingdialogrules::settingsOrder[i]);
        (ui->*lists[i].box)->setCurrentIndex(index);
        (this->*lists[i].slot)(index);
    }
}

QTreeWidgetItem *settingDialog::currentItem() const
{
    return boundItem;
}

QString settingDialog::videoSizeText() const
{
    // For an editable list this is whatever the line edit holds, typed or chosen.
    return ui->VSize->currentText();
}

QString settingDialog::videoBitrateText() const
{
    return ui->VBitrate->currentText();
}

void settingDialog::accept()
{
    // A disabled list, which is what an audio-only category leaves, is not checked. The size is
    // checked before the bit rate, and the first refusal ends the check.
    for (auto [list, rule] : {std::pair{ui->VSize, TypedValue::FrameSize},
                              std::pair{ui->VBitrate, TypedValue::VideoBitrate}}) {
        if (!list->isEnabled())
            continue;
        const QString refusal =
            settingdialogrules::refusalOf(profiles::itemTexts(list), list->currentText(), rule);
        if (!refusal.isEmpty()) {
            showRefusal(list, refusal);
            list->setFocus(Qt::OtherFocusReason);
            // Selecting the whole text lets the next keystroke replace the refused value.
            list->lineEdit()->selectAll();
            return;
        }
    }
    clearRefusal();
    // Reached only when neither enabled list has a refusal.
    SkinnedDialog::accept();
}

void settingDialog::showRefusal(QComboBox *list, const QString &refusal)
{
    // Recorded so that only a text change in this list clears the message.
    refusedList = list;
    ui->valueMessage->setText(refusal);
    // Two lines fit at the program's font; a larger font is made to fit as well.
    fitTextInto(*ui->valueMessage);
}

void settingDialog::clearRefusal()
{
    refusedList = nullptr;
    ui->valueMessage->clear();
}

void settingDialog::done(int result)
{
    // Writing back the value saved at binding undoes every writeIndex made while bound, including
    // an invalid QVariant when the row had no indices.
    if (result != QDialog::Accepted && boundItem)
        boundItem->setData(NameColumn, ComboIndexesRole, indexesBeforeBinding);
    SkinnedDialog::done(result);
}

void settingDialog::on_pushButtonCancel_clicked()
{
    reject();
}

void settingDialog::on_pushButtonOk_clicked()
{
    accept();
}

void settingDialog::on_closeButton_clicked()
{
    close();
}

void settingDialog::writeIndex(int element, int index)
{
    if (!boundItem)
        return;
    // A row with fewer stored entries than ComboIndexCount is padded with "-1", so any element can
    // be set. For an empty row, setting element 3 to 2 stores "-1", "-1", "-1", "2" and "-1" for
    // the rest.
    QStringList indexes = boundItem->data(NameColumn, ComboIndexesRole).toStringList();
    while (indexes.size() < ComboIndexCount)
        indexes << QStringLiteral("-1");
    indexes[element] = QString::number(index, 10);
    boundItem->setData(NameColumn, ComboIndexesRole, indexes);
}

void settingDialog::on_AChannels_activated(int index)
{
    writeIndex(AChannelsIndex, index);
}

void settingDialog::on_ABitrate_activated(int index)
{
    writeIndex(ABitrateIndex, index);
}

void settingDialog::on_ASamplerate_activated(int index)
{
    writeIndex(ASamplerateIndex, index);
}

void settingDialog::on_Acodec_activated(int index)
{
    writeIndex(AcodecIndex, index);
}

void settingDialog::on_Vaspect_activated(int index)
{
    writeIndex(VaspectIndex, index);
}

void settingDialog::on_VframeRate_activated(int index)
{
    writeIndex(VframeRateIndex, index);
}

void settingDialog::on_VBitrate_activated(int index)
{
    writeIndex(VBitrateIndex, index);
}

void settingDialog::on_VSize_activated(int index)
{
    writeIndex(VSizeIndex, index);
}

void settingDialog::on_Vcodec_activated(int index)
{
    writeIndex(VcodecIndex, index);
    // Item 1 of the aspect list is the "4:3" entry that the format step adds for video categories.
    // It is written to the row as if the user had chosen it.
    if (boundItem && codectables::videoCodecForcesFourThree(ui->Vcodec->currentText())) {
        ui->Vaspect->setCurrentIndex(1);
        on_Vaspect_activated(1);
    }
}

// The category step: the chosen category's formats, its first format applied.
void settingDialog::on_ProfileDevice_activated(const QString &text)
{
    if (!boundItem)
        return;
    // An unknown category keeps the current format list, but its index is still written and the
    // format step still runs.
    const int category = catalogue::categoryIndex(text);
    if (category >= 0) {
        ui->ProfileDetails->clear();
        ui->ProfileDetails->addItems(catalogue::formatItemTexts(category));
    }
    writeIndex(ProfileDeviceIndex, ui->ProfileDevice->currentIndex());
    on_ProfileDetails_activated(ui->ProfileDetails->currentIndex());
}

// The format step: the format's profile fills the settings lists, and its
// defaults become the row's choices.
void settingDialog::on_ProfileDetails_activated(int index)
{
    if (!boundItem)
        return;
    const int category = ui->ProfileDevice->currentIndex();
    // A format is looked up only for a category index of 0 or more and a format index from 0 to
    // 99. Otherwise, or when no format is found, the lists keep what they hold.
    const catalogue::Format *format =
        category >= 0 && index >= 0 && index < 100
            ? catalogue::findFormat(catalogue::formatKey(category, index))
            : nullptr;
    if (format) {
        profileXmlFile = QString::fromUtf8(format->profileFile);
        loadProfile(profileXmlFile);
    }

    // Refilled on each format step: an audio-only category leaves the aspect list empty and
    // disables all five video lists, which accept then skips.
    ui->Vaspect->clear();
    const bool video = category != catalogue::audioOnlyCategory;
    if (video)
        ui->Vaspect->addItems({QStringLiteral("default"), QStringLiteral("4:3"), QStringLiteral("16:9")});
    for (QWidget *box : {static_cast<QWidget *>(ui->Vaspect), static_cast<QWidget *>(ui->VBitrate),
                         static_cast<QWidget *>(ui->Vcodec), static_cast<QWidget *>(ui->VframeRate),
                         static_cast<QWidget *>(ui->VSize)})
        box->setEnabled(video);

    // Each list's current index is then written, so the row takes the profile's defaults. The
    // codec comes last so that a codec forcing 4:3 overrides the aspect that was just written.
    writeIndex(ProfileDetailsIndex, ui->ProfileDetails->currentIndex());
    on_AChannels_activated(ui->AChannels->currentIndex());
    on_ABitrate_activated(ui->ABitrate->currentIndex());
    on_ASamplerate_activated(ui->ASamplerate->currentIndex());
    on_Acodec_activated(ui->Acodec->currentIndex());
    on_Vaspect_activated(ui->Vaspect->currentIndex());
    on_VframeRate_activated(ui->VframeRate->currentIndex());
    on_VBitrate_activated(ui->VBitrate->currentIndex());
    on_VSize_activated(ui->VSize->currentIndex());
    on_Vcodec_activated(ui->Vcodec->currentIndex());
}

void settingDialog::fillDeviceList()
{
    ui->ProfileDevice->addItems(catalogue::categoryNames());
    ui->ProfileDetails->addItems(catalogue::formatItemTexts(catalogue::generalVideoCategory));
}

void settingDialog::loadProfile(QString fileName)
{
    // The eight lists the profile file fills, handed over as one bundle.
    const profiles::ProfileCombos combos{ui->Vcodec,  ui->VSize,       ui->VBitrate, ui->VframeRate,
                                         ui->Acodec,  ui->ASamplerate, ui->ABitrate, ui->AChannels};
    profiles::loadProfileInto(fileName, combos, videoEntryIndex, audioEntryIndex);
}
