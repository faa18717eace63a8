#pragma once

#include <QDialog>
#include <QPoint>

namespace Ui {
class exitDialog;
}

// Asks whether to quit while the file list still holds files. OK accepts;
// Cancel, the caption's close button and Escape reject.
class exitDialog : public QDialog
{
    Q_OBJECT

public:
    explicit exitDialog(QWidget *parent = nullptr);
    ~exitDialog() override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void on_OKpushButton_clicked();
    void on_CancelpushButton_clicked();
    void on_closeButton_clicked();

private:
    QPoint dragOrigin;
    Ui::exitDialog *ui;
};
