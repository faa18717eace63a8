#include "queue/outputnames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <unistd.h>

namespace outputnames {

namespace {
QString normalPath(const QString &path)
{
    return QDir::cleanPath(path);
}

int encodedSize(const QString &text)
{
    return QFile::encodeName(text).size();
}

// The name with `digits` inserted just before its last "." (at the end when it has
// none), its stem shortened by whole characters until the result takes at most
// maxBytes bytes; unshortened when not even one character of the stem would stay.
QString fitName(const QString &name, const QString &digits, int maxBytes)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    QString stem = dot < 0 ? name : name.left(dot);
    const QString tail = digits + (dot < 0 ? QString() : name.mid(dot));
    const QString whole = stem + tail;
    if (encodedSize(whole) <= maxBytes)
        return whole;
    const int room = maxBytes - encodedSize(tail);
    while (!stem.isEmpty() && encodedSize(stem) > room) {
        // A character beyond the basic plane is two UTF-16 units: both go.
        const int last = stem.size() - 1;
        stem.chop(last > 0 && stem.at(last).isLowSurrogate() && stem.at(last - 1).isHighSurrogate() ? 2 : 1);
    }
    return stem.isEmpty() ? whole : stem + tail;
}
} // namespace

QString withNumber(const QString &name, int number)
{
    return fitName(name, QString::number(number), INT_MAX);
}

bool fits(const QString &name, int maxBytes)
{
    return encodedSize(name) <= maxBytes;
}

QString fitted(const QString &name, int maxBytes)
{
    return fitName(name, QString(), maxBytes);
}

QString withNumber(const QString &name, int number, int maxBytes)
{
    return fitName(name, QString::number(number), maxBytes);
}

int fileNameLimit(const QString &folder)
{
    QString dir = QDir::cleanPath(folder.isEmpty() ? QStringLiteral(".") : folder);
    for (;;) {
        errno = 0;
        const long max = ::pathconf(QFile::encodeName(dir).constData(), _PC_NAME_MAX);
        if (max > 0)
            return int(qMin<long>(max, INT_MAX));
        if (max < 0 && errno == 0)
            return INT_MAX; // the file system sets no limit
        const QString parent = QFileInfo(dir).path();
        if (parent == dir)
            return NAME_MAX;
        dir = parent;
    }
}

QString withFormat(const QString &path, const QString &formatLabel)
{
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return name + QLatin1Char('.') + formatLabel.toLower();
}

QString forSource(const QString &sourceName, const QString &formatLabel, int rowCount)
{
    const QString name = withFormat(sourceName, formatLabel);
    return name == sourceName ? withNumber(name, rowCount) : name;
}

bool existsOnDisk(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

UniqueOutputNames::UniqueOutputNames(const QStringList &rowOutputPaths,
                                     const QStringList &rowSourcePaths, ExistsTest existsTest,
                                     NameLimit limit)
    : exists(std::move(existsTest)), nameLimit(std::move(limit))
{
    outputs.reserve(rowOutputPaths.size());
    for (const QString &path : rowOutputPaths)
        ++outputs[normalPath(path)];
    sources.reserve(rowSourcePaths.size());
    for (const QString &path : rowSourcePaths)
        sources.insert(normalPath(path));
}

bool UniqueOutputNames::isTaken(const QString &path) const
{
    const QString normal = normalPath(path);
    return outputs.contains(normal) || sources.contains(normal) || (exists && exists(path));
}

int UniqueOutputNames::limitOf(const QString &folder)
{
    if (!nameLimit)
        return INT_MAX;
    auto known = limits.constFind(folder);
    if (known == limits.constEnd())
        known = limits.insert(folder, nameLimit(folder));
    return *known;
}

QString UniqueOutputNames::claim(const QString &wantedName, const QString &outputFolder,
                                 const QString &sourcePath, int firstNumber)
{
    sources.insert(normalPath(sourcePath));
    const int limit = limitOf(outputFolder);
    QString name = fitted(wantedName, limit);
    if (isTaken(outputFolder + name)) {
        // Every number before the one a claim of this name last took was taken
        // then, and what is taken stays taken until a release, which forgets these.
        const QString key = outputFolder + QLatin1Char('/') + wantedName + QLatin1Char('/')
                            + QString::number(firstNumber);
        int number = qMax(firstNumber, nextNumber.value(key, firstNumber));
        for (name = withNumber(wantedName, number, limit); isTaken(outputFolder + name);
             name = withNumber(wantedName, number, limit))
            ++number;
        nextNumber.insert(key, number + 1);
    }
    ++outputs[normalPath(outputFolder + name)];
    return name;
}

void UniqueOutputNames::release(const QString &outputPath)
{
    const auto held = outputs.find(normalPath(outputPath));
    if (held == outputs.end())
        return;
    if (--held.value() == 0)
        outputs.erase(held);
    // A number counted past may be free again.
    nextNumber.clear();
}

} // namespace outputnames
