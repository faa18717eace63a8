/*
 * Runs a skinned dialog with two looks: the file-adding look, with the progress bar and a file
 * label, and the shutdown countdown, with the bar hidden and the ShutDown and Cancel buttons
 * shown. startShutdownCountdown sets secondsLeft and starts countdownTimer. Each timeout stops the
 * timer, shows the count, decrements it and restarts the timer for tickMs; once the count is below
 * zero the ShutDown path runs instead. Both buttons return to the file-adding look before accept
 * or reject, so a reused dialog opens in that look.
 */
#include "app/openprogress.h"

#include "ui_openprogress.h"

namespace {
const char skinPicture[] = "skins/default/Progress.png";
constexpr int countdownSeconds = 30;
constexpr int tickMs = 1000;
const QPoint fileLabelProgressPos(10, 90);
// Where the file label sits in each look; the two looks move the same label.
const QPoint fileLabelCountdownPos(30, 60);
} // namespace

openProgress::openProgress(QWidget *parent)
    : SkinnedDialog(WindowKind::Progress, QLatin1String(skinPicture), parent)
    , ui(new Ui::openProgress)
{
    ui->setupUi(this);
    ui->pushButtonCancel->hide();
    ui->pushButtonShutDown->hide();
    setWindowTitle(tr("Open"));
    finishSkinnedForm();
}

openProgress::~openProgress()
{
    delete ui;
}

void openProgress::setRange(int minimum, int maximum)
{
    ui->progressBarFileNum->setRange(minimum, maximum);
}

void openProgress::setValue(int value)
{
    ui->progressBarFileNum->setValue(value);
}

int openProgress::value() const
{
    return ui->progressBarFileNum->value();
}

int openProgress::maximum() const
{
    return ui->progressBarFileNum->maximum();
}

void openProgress::setFileName(const QString &name)
{
    ui->labelFileNum->setText(tr("Add file: ") + name);
}

void openProgress::startShutdownCountdown()
{
    ui->progressBarFileNum->hide();
    ui->labeltext->setText(tr("ShutDown"));
    ui->labelFileNum->move(fileLabelCountdownPos);
    ui->pushButtonCancel->show();
    ui->pushButtonShutDown->show();
    // Starting from 30, the label shows 30 down to 0 and then -1 on the tick that accepts.
    secondsLeft = countdownSeconds;
    showSecondsLeft();
    // UniqueConnection keeps a repeated countdown from connecting the slot twice, which would tick
    // twice per timeout.
    connect(&countdownTimer, &QTimer::timeout, this, &openProgress::sdTimerSD,
            Qt::UniqueConnection);
    // start() reuses the timer's interval, which is 0 before any tick, so the first count shows at
    // once; later ticks run every tickMs.
    countdownTimer.start();
}

void openProgress::showSecondsLeft()
{
    ui->labelFileNum->setText(
        tr("Your Systems will shut down in %1 seconds.").arg(secondsLeft));
}

void openProgress::sdTimerSD()
{
    countdownTimer.stop();
    showSecondsLeft();
    if (secondsLeft < 0) {
        on_pushButtonShutDown_clicked();
        return;
    }
    --secondsLeft;
    countdownTimer.start(tickMs);
}

void openProgress::showProgressLook()
{
    ui->labeltext->setText(tr("Open"));
    ui->labelFileNum->move(fileLabelProgressPos);
    ui->labelFileNum->clear();
    // Stopping here ends the countdown whichever button closed it.
    countdownTimer.stop();
    ui->pushButtonCancel->hide();
    ui->pushButtonShutDown->hide();
}

void openProgress::on_pushButtonShutDown_clicked()
{
    showProgressLook();
    accept();
}

void openProgress::on_pushButtonCancel_clicked()
{
    showProgressLook();
    reject();
}

void openProgress::on_closeButton_clicked()
{
    close();
}
