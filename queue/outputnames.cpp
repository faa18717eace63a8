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
    taken.reserve(rowOutputPaths.size() + rowSourcePaths.size());
    for (const QString &path : rowOutputPaths)
        taken.insert(normalPath(path));
    for (const QString &path : rowSourcePaths)
        taken.insert(normalPath(path));
}

bool UniqueOutputNames::isTaken(const QString &path) const
{
    return taken.contains(normalPath(path)) || (exists && exists(path));
}

QString UniqueOutputNames::claim(const QString &wantedName, const QString &outputFolder,
                                 const QString &sourcePath, int firstNumber)
{
    taken.insert(normalPath(sourcePath));
    QString name = wantedName;
    for (int number = firstNumber; isTaken(outputFolder + name); ++number)
        name = withNumber(wantedName, number);
    taken.insert(normalPath(outputFolder + name));
    return name;
}

} // namespace outputnames
