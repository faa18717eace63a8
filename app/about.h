#pragma once

#include <QDialog>
#include <QPoint>

namespace Ui {
class about;
}

// The about box: product name, version and web site.
class about : public QDialog
{
    Q_OBJECT

public:
    explicit about(QWidget *parent = nullptr);
    ~about() override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPoint dragOrigin;
    Ui::about *ui;
};
