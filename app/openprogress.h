#pragma once

#include <QDialog>
#include <QPoint>

namespace Ui {
class openProgress;
}

// The progress dialog: files being added, and the countdown before a shutdown.
class openProgress : public QDialog
{
    Q_OBJECT

public:
    explicit openProgress(QWidget *parent = nullptr);
    ~openProgress() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Ui::openProgress *ui;
};
