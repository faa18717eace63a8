/*
 * Builds the default folder paths under the user's Documents and Desktop folders and wraps a
 * single INI-format QSettings for each Access. The QSettings is created only when isUsableFile
 * allows it; without it, value returns the default and setValue does nothing.
 */
#include "app/settingsfile.h"

#include "app/version.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace settingsfile {

QString productFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Joined with "/" and then turned into the platform's separators, so the folders built from
    // this one are joined the same way.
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

bool isUsableFile(const QString &path)
{
    const QFileInfo info(path);
    // A missing path counts as usable, because the INI file can be created when it is first
    // written.
    return !info.exists() || info.isFile();
}

Access::Access(const QString &path)
{
    if (isUsableFile(path))
        settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
}

Access::~Access() = default;

QVariant Access::value(const QString &key, const QVariant &defaultValue) const
{
    return settings ? settings->value(key, defaultValue) : defaultValue;
}

void Access::setValue(const QString &key, const QVariant &value)
{
    if (settings)
        settings->setValue(key, value);
}

QString withTrailingSeparator(const QString &folder)
{
    // "C:/snap" becomes "C:/snap/", while a text written with backslashes only, such as "C:\snap",
    // is returned unchanged.
    if (folder.contains(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('/')))
        return folder + QLatin1Char('/');
    return folder;
}

} // namespace settingsfile
