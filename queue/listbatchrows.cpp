/*
 * Reads batch rows from the tree widget's top-level items by index: check state, duration parsed
 * from clock text, name, and the encoder arguments and edit list kept as item data under the name
 * column. Path lists come from listedPaths over the whole list.
 */
#include "queue/listbatchrows.h"

#include "rows/clocktext.h"
#include "rows/conversionjob.h"

#include <QFileInfo>
#include <QTreeWidget>

ListBatchRows::ListBatchRows(QTreeWidget &list) : list(list) {}

int ListBatchRows::rowCount() const
{
    return list.topLevelItemCount();
}

bool ListBatchRows::isChecked(int row) const
{
    return list.topLevelItem(row)->checkState(CheckColumn) == Qt::Checked;
}

int ListBatchRows::durationSeconds(int row) const
{
    return clockToSeconds(list.topLevelItem(row)->text(OriginalColumn));
}

QString ListBatchRows::name(int row) const
{
    return list.topLevelItem(row)->text(NameColumn);
}

QStringList ListBatchRows::encoderArgs(int row) const
{
    return list.topLevelItem(row)->data(NameColumn, EncoderArgsRole).toStringList();
}

QStringList ListBatchRows::editList(int row) const
{
    return list.topLevelItem(row)->data(NameColumn, EditListRole).toStringList();
}

QStringList ListBatchRows::outputPaths() const
{
    return listedPaths(list).outputs;
}

QStringList ListBatchRows::sourcePaths() const
{
    return listedPaths(list).sources;
}

void ListBatchRows::setOutputPath(int row, const QString &path)
{
    QTreeWidgetItem *item = list.topLevelItem(row);
    QStringList args = item->data(NameColumn, EncoderArgsRole).toStringList();
    // A row without stored arguments is left unchanged.
    if (args.isEmpty())
        return;
    // The output path is taken to be the last encoder argument, so it is replaced in place and the
    // output column follows.
    args.last() = path;
    item->setData(NameColumn, EncoderArgsRole, args);
    item->setText(OutputFileColumn, QFileInfo(path).fileName());
}
