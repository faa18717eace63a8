#pragma once

#include <QByteArray>
#include <QVector>
#include <QtGlobal>

// What /proc/<pid>/stat tells about one process.
struct ProcStat
{
    char state = '?';  // 'R', 'S', 'T' (stopped), 'Z' (zombie), ...
    qint64 parentPid = -1;
    qint64 groupId = -1;
};

// Parses the text of /proc/<pid>/stat. The command name may hold blanks and
// parentheses, so the fields are read after its last ')'. False for malformed text.
bool parseProcStat(const QByteArray &text, ProcStat *stat);

// Reads /proc/<pid>/stat; false when the process does not exist (any more).
bool readProcStat(qint64 pid, ProcStat *stat);

// The processes of the group, zombies left out, in no particular order.
QVector<qint64> liveGroupMembers(qint64 groupId);
