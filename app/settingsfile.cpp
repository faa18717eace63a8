#include "app/settingsfile.h"

#include "app/version.h"

#include <QDir>
#include <QStandardPaths>

namespace settingsfile {

QString productFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir::toNativeSeparators(documents + QLatin1Char('/') + QLatin1String(productName));
}

QString defaultOutputFolder()
{
    return QDir::toNativeSeparators(productFolder() + QStringLiteral("/output"));
}

QString defaultSnapshotFolder()
{
    return QDir::toNativeSeparators(productFolder() + QStringLiteral("/snap"));
}

QString defaultOpenFolder()
{
    return QDir::toNativeSeparators(
        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

QString withTrailingSeparator(const QString &folder)
{
    if (folder.contains(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('/')))
        return folder + QLatin1Char('/');
    return folder;
}

} // namespace settingsfile
