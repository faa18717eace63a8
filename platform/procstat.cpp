/*
 * Reads process facts from /proc. It parses a stat line into state, parent and group, reads that
 * line for one pid, and scans the numeric /proc entries for the live members of a group.
 */
#include "platform/procstat.h"

#include <QDir>
#include <QFile>

bool parseProcStat(const QByteArray &text, ProcStat *stat)
{
    // The command name can hold ')'. For "42 (a) b) S 1 42 …" the last ')' follows b, so the
    // fields start at "S".
    const int nameEnd = text.lastIndexOf(')');
    if (nameEnd < 0)
        return false;
    // simplified trims the text and collapses runs of whitespace, so split(' ') yields no empty
    // fields.
    const QList<QByteArray> fields = text.mid(nameEnd + 1).simplified().split(' ');
    // state, ppid, pgrp
    if (fields.size() < 3 || fields.at(0).size() != 1)
        return false;
    bool parentOk = false;
    bool groupOk = false;
    const qint64 parent = fields.at(1).toLongLong(&parentOk);
    const qint64 group = fields.at(2).toLongLong(&groupOk);
    if (!parentOk || !groupOk)
        return false;
    stat->state = fields.at(0).at(0);
    stat->parentPid = parent;
    stat->groupId = group;
    return true;
}

bool readProcStat(qint64 pid, ProcStat *stat)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return parseProcStat(file.readAll(), stat);
}

QVector<qint64> liveGroupMembers(qint64 groupId)
{
    QVector<qint64> members;
    // Entries such as "self" fail toLongLong and are skipped. A process that vanishes between
    // listing and reading fails readProcStat and is left out.
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isNumber = false;
        const qint64 pid = entry.toLongLong(&isNumber);
        ProcStat stat;
        if (isNumber && readProcStat(pid, &stat) && stat.groupId == groupId && stat.state != 'Z')
            members.append(pid);
    }
    return members;
}
