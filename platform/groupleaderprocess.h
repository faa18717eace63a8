#pragma once

#include <QProcess>

// A QProcess whose child leads a new process group (not a new session), so that the
// child and everything it starts can be paused, continued and ended together, and
// nothing else. The group's id is the child's processId().
class GroupLeaderProcess : public QProcess
{
    Q_OBJECT
public:
    using QProcess::QProcess;

protected:
    void setupChildProcess() override;
};
