#pragma once

#include <QDialog>
#include <QString>

namespace Ui {
class startdlg;
}

// The splash shown while the program checks its files. It cannot be dragged.
class startdlg : public QDialog
{
    Q_OBJECT

public:
    explicit startdlg(QWidget *parent = nullptr);
    ~startdlg() override;

    // Shows "Initializing: " and the name of the item being checked.
    void setMessage(const QString &name);
    QString message() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Ui::startdlg *ui;
};
