#pragma once

#include <QDialog>
#include <QPoint>

namespace Ui {
class maxDriverDialog;
}

// The notice shown when a batch stops because the output disk is full: one
// sentence and OK. OK, the caption's close button and Escape end it.
class maxDriverDialog : public QDialog
{
    Q_OBJECT

public:
    explicit maxDriverDialog(QWidget *parent = nullptr);
    ~maxDriverDialog() override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void on_pushButton_clicked();
    void on_closeButton_clicked();

private:
    QPoint dragOrigin;
    Ui::maxDriverDialog *ui;
};
