#pragma once

#include <QDialog>
#include <QPoint>

namespace Ui {
class errFiledialog;
}

// The add-result dialog: how many files were added and which were not.
class errFiledialog : public QDialog
{
    Q_OBJECT

public:
    explicit errFiledialog(QWidget *parent = nullptr);
    ~errFiledialog() override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPoint dragOrigin;
    Ui::errFiledialog *ui;
};
