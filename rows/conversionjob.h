#pragma once

#include "rows/jobrow.h"

#include <QStringList>
#include <QTreeWidgetItem>

class QTreeWidget;

// One row of the file list: a conversion job. The row keeps all its data in the
// columns and roles of jobrow.h; this class only creates a row in its starting
// look and offers typed access to the roles that most callers read.
// Rows found again through the list are plain QTreeWidgetItems: use from() to
// get the job back, or read the roles directly.
class ConversionJob : public QTreeWidgetItem
{
public:
    static constexpr int Type = QTreeWidgetItem::UserType + 1;

    // Item flags of every row: selectable, user-checkable, enabled (49).
    static constexpr Qt::ItemFlags rowFlags =
        Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    // Text alignment of columns 0 to 6: centred both ways (0x84).
    static constexpr Qt::Alignment cellAlignment = Qt::AlignHCenter | Qt::AlignVCenter;

    // A new row with the texts "", name, "Ready", duration, duration, "", output
    // name, centred, checked, with the row flags. Append it to the list yourself.
    ConversionJob(const QString &sourceName, const QString &durationText,
                  const QString &outputName);

    // The job of a list row, or nullptr when the item is no ConversionJob.
    static ConversionJob *from(QTreeWidgetItem *item);

    QStringList encoderArgs() const;
    void setEncoderArgs(const QStringList &args);
    QStringList comboIndexes() const;
    void setComboIndexes(const QStringList &indexes);
    QStringList editList() const;
    void setEditList(const QStringList &editList);

    // A role of OriginalColumn as text.
    QString original(OriginalColumnRole role) const;
    void setOriginal(OriginalColumnRole role, const QString &value);

    // The value after the first "-i" of the argument list ("" when none).
    QString sourcePath() const;
    // The last element of the argument list ("" when empty).
    QString outputPath() const;
};

// The element after the first "-i" of an encoder argument list ("" when none).
QString argumentSourcePath(const QStringList &args);
// The last element of an encoder argument list ("" when empty).
QString argumentOutputPath(const QStringList &args);

// The output and source paths of the list's rows, in row order. The output of
// `exceptOutputOf` (a row being renamed) is left out; its source is kept.
struct ListedPaths
{
    QStringList outputs;
    QStringList sources;
};
ListedPaths listedPaths(const QTreeWidget &list, const QTreeWidgetItem *exceptOutputOf = nullptr);
