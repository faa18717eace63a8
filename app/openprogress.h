#pragma once

#include "app/skinneddialog.h"

#include <QTimer>

namespace Ui {
class openProgress;
}

// The progress dialog. As built it shows the files being added: a bar with the
// count of files and the name of the file being added, without blocking the
// window. startShutdownCountdown() turns it into the 30-second countdown before a
// shutdown, with the buttons "ShutDown" (accept) and "Cancel" (reject).
class openProgress : public SkinnedDialog
{
    Q_OBJECT

public:
    explicit openProgress(QWidget *parent = nullptr);
    ~openProgress() override;

    void setRange(int minimum, int maximum);
    void setValue(int value);
    int value() const;
    int maximum() const;
    // Shows "Add file: " followed by the name.
    void setFileName(const QString &name);

    // Countdown mode: hides the bar, shows the buttons and counts down from 30.
    void startShutdownCountdown();

private slots:
    void sdTimerSD();
    void on_pushButtonShutDown_clicked();
    void on_pushButtonCancel_clicked();
    void on_closeButton_clicked();

private:
    void showProgressLook();
    void showSecondsLeft();

    QTimer countdownTimer;
    int secondsLeft = 30;
    Ui::openProgress *ui;
};
