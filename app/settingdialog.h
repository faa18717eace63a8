#pragma once

#include <QDialog>
#include <QPoint>

namespace Ui {
class settingDialog;
}

// The settings dialog: a row's category, format, video and audio choices.
class settingDialog : public QDialog
{
    Q_OBJECT

public:
    explicit settingDialog(QWidget *parent = nullptr);
    ~settingDialog() override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPoint dragOrigin;
    Ui::settingDialog *ui;
};
