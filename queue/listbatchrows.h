#pragma once

#include "queue/batchrows.h"

class QTreeWidget;

// The batch's view of the file list's rows.
class ListBatchRows final : public BatchRows
{
public:
    explicit ListBatchRows(QTreeWidget &list);

    int rowCount() const override;
    bool isChecked(int row) const override;
    int durationSeconds(int row) const override;
    QString name(int row) const override;
    QStringList encoderArgs(int row) const override;
    QStringList editList(int row) const override;
    QStringList outputPaths() const override;
    QStringList sourcePaths() const override;
    // The last argument becomes the path; the output column shows its file name.
    void setOutputPath(int row, const QString &path) override;

private:
    QTreeWidget &list;
};
