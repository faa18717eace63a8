#pragma once

#include <QString>
#include <QStringList>

// The rows of the file list as the batch sees them. The window's list provides
// them; tests provide a plain table.
class BatchRows
{
public:
    virtual ~BatchRows() = default;

    virtual int rowCount() const = 0;
    // Checked rows are in the batch; a row may be unchecked while the batch runs.
    virtual bool isChecked(int row) const = 0;
    // The source's length in whole seconds (the row's duration column).
    virtual int durationSeconds(int row) const = 0;
    // The row's name for the log.
    virtual QString name(int row) const = 0;
    // The row's own encoder argument list (output path last) and edit list.
    virtual QStringList encoderArgs(int row) const = 0;
    virtual QStringList editList(int row) const = 0;
    // Every listed row's output and source paths.
    virtual QStringList outputPaths() const = 0;
    virtual QStringList sourcePaths() const = 0;
    // Gives the row another output file (its argument list and its output column).
    virtual void setOutputPath(int row, const QString &path) = 0;
};
