#pragma once

#include "platform/processgroupcontrol.h"

#include <QList>
#include <QProcess>
#include <QString>
#include <QTimer>

#include <memory>

// Suspends and resumes through the suspend helper holdix, one run at a time,
// each run bounded by helperTimeoutMs and then killed; ends a group with
// signals, watched by a timer until it is gone or the grace time is over.
class LinuxProcessGroupControl final : public ProcessGroupControl
{
    Q_OBJECT
public:
    static constexpr int helperTimeoutMs = 30000;
    static constexpr int maxResumeRuns = 4;
    static constexpr int defaultStopGraceMs = 5000;

    // helperPath: the holdix executable (defaultHelperPath() in the program).
    explicit LinuxProcessGroupControl(const QString &helperPath,
                                      int stopGraceMs = defaultStopGraceMs,
                                      QObject *parent = nullptr);
    ~LinuxProcessGroupControl() override;

    // holdix in the program's folder.
    static QString defaultHelperPath();

    void suspend(pid_t leaderPid) override;
    // Runs "holdix PID /r" again while it reports a suspend count above 0, at most
    // maxResumeRuns times.
    void resume(pid_t leaderPid) override;
    void forceStop(pid_t leaderPid) override;
    bool busy() const override;

private:
    struct Request
    {
        bool resume = false;
        pid_t pid = 0;
        int runs = 0;
    };
    struct Stop;

    void startNext();
    void helperEnded(bool ok, const QByteArray &standardError);
    void checkStop(Stop *stop);

    QString helperPath_;
    int stopGraceMs_;
    QList<Request> queue; // the first one runs while `helper` exists
    std::unique_ptr<QProcess> helper;
    QTimer helperTimer;
    QList<Stop *> stops;
};
