#pragma once

#include <QDialog>
#include <QPoint>

namespace Ui {
class videoInfo;
}

// The file properties dialog: the source and target facts of the current row.
class videoInfo : public QDialog
{
    Q_OBJECT

public:
    explicit videoInfo(QWidget *parent = nullptr);
    ~videoInfo() override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPoint dragOrigin;
    Ui::videoInfo *ui;
};
