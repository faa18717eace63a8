/*
 * A row of the conversion list. It keeps a row's encoder arguments, combo indexes and edit list as
 * item data on the name column, and original values under roles of the original column. The source
 * and output paths are always read back out of the stored arguments. listedPaths collects the
 * source of every top-level row and the output of every row but one.
 */
#include "rows/conversionjob.h"

#include <QTreeWidget>

ConversionJob::ConversionJob(const QString &sourceName, const QString &durationText,
                             const QString &outputName)
    : QTreeWidgetItem(QStringList{QString(), sourceName, QStringLiteral("Ready"), durationText,
                                  durationText, QString(), outputName},
                      Type)
{
    // The loop assumes the columns from CheckColumn to OutputFileColumn are numbered without gaps.
    for (int column = CheckColumn; column <= OutputFileColumn; ++column)
        setTextAlignment(column, int(cellAlignment));
    setCheckState(CheckColumn, Qt::Checked);
    setFlags(rowFlags);
}

ConversionJob *ConversionJob::from(QTreeWidgetItem *item)
{
    // Checking the item type makes from() return nullptr for any other item instead of casting it
    // wrongly.
    if (item == nullptr || item->type() != Type)
        return nullptr;
    return static_cast<ConversionJob *>(item);
}

QStringList ConversionJob::encoderArgs() const
{
    return data(NameColumn, EncoderArgsRole).toStringList();
}

void ConversionJob::setEncoderArgs(const QStringList &args)
{
    setData(NameColumn, EncoderArgsRole, args);
}

QStringList ConversionJob::comboIndexes() const
{
    return data(NameColumn, ComboIndexesRole).toStringList();
}

void ConversionJob::setComboIndexes(const QStringList &indexes)
{
    setData(NameColumn, ComboIndexesRole, indexes);
}

QStringList ConversionJob::editList() const
{
    return data(NameColumn, EditListRole).toStringList();
}

void ConversionJob::setEditList(const QStringList &editList)
{
    setData(NameColumn, EditListRole, editList);
}

QString ConversionJob::original(OriginalColumnRole role) const
{
    return data(OriginalColumn, role).toString();
}

void ConversionJob::setOriginal(OriginalColumnRole role, const QString &value)
{
    setData(OriginalColumn, role, value);
}

QString ConversionJob::sourcePath() const
{
    return argumentSourcePath(encoderArgs());
}

QString ConversionJob::outputPath() const
{
    return argumentOutputPath(encoderArgs());
}

QString argumentSourcePath(const QStringList &args)
{
    const int i = args.indexOf(QStringLiteral("-i"));
    // Gives the argument after the first "-i"; empty when "-i" is absent or is the last argument.
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : QString();
}

QString argumentOutputPath(const QStringList &args)
{
    // The output is taken to be the last argument, so the stored arguments must end with the
    // output path.
    return args.isEmpty() ? QString() : args.last();
}

ListedPaths listedPaths(const QTreeWidget &list, const QTreeWidgetItem *exceptOutputOf)
{
    ListedPaths paths;
    for (int row = 0; row < list.topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = list.topLevelItem(row);
        // The data is read straight from the item, so this works for any top-level row, whatever
        // its type.
        const QStringList args = item->data(NameColumn, EncoderArgsRole).toStringList();
        paths.sources << argumentSourcePath(args);
        // The excepted row still adds its source; only its own output is left out. A row without
        // arguments adds empty paths.
        if (item != exceptOutputOf)
            paths.outputs << argumentOutputPath(args);
    }
    return paths;
}
