#include "queue/outputnames.h"

#include <QDir>
#include <QFileInfo>

namespace outputnames {

namespace {
QString normalPath(const QString &path)
{
    return QDir::cleanPath(path);
}
} // namespace

QString withNumber(const QString &name, int number)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString digits = QString::number(number);
    return dot < 0 ? name + digits : name.left(dot) + digits + name.mid(dot);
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
                                     const QStringList &rowSourcePaths, ExistsTest existsTest)
    : exists(std::move(existsTest))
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

QString UniqueOutputNames::claim(const QString &wantedName, const QString &outputFolder,
                                 const QString &sourcePath, int firstNumber)
{
    sources.insert(normalPath(sourcePath));
    QString name = wantedName;
    if (isTaken(outputFolder + name)) {
        // Every number before the one a claim of this name last took was taken
        // then, and what is taken stays taken until a release, which forgets these.
        const QString key = outputFolder + QLatin1Char('/') + wantedName + QLatin1Char('/')
                            + QString::number(firstNumber);
        int number = qMax(firstNumber, nextNumber.value(key, firstNumber));
        for (name = withNumber(wantedName, number); isTaken(outputFolder + name);
             name = withNumber(wantedName, number))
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
