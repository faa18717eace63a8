#pragma once

#include "settings/settingssnapshot.h"

#include <QString>
#include <QStringList>

class ConversionJob;
struct ProbeRecord;

// The pure steps of adding files to the list: choosing, splitting, refusing and
// describing a file before and after it is probed.
namespace addingfiles {

// The open-files dialog's filter: 19 entries separated by "\n", "All Files (*.*)" first.
QString openFilesFilter();
// The filter the dialog preselects.
QString preselectedFilter();

// Extensions that are never probed (compared with the lower-case extension;
// "" = no extension or a name ending in ".").
bool isRefusedExtension(const QString &lowerExt);

// A source path taken apart: name after the last "/", its extension after the
// last "." ("" when none) in lower case, and the folder with its trailing "/".
struct SourceParts
{
    QString fileName;
    QString fileExt;
    QString sourceFolder;
};
// A path without any "/" keeps previousFolder as its folder.
SourceParts splitSourcePath(const QString &path, const QString &previousFolder);

// The output folder from the output-folder box, ending in "/"; a relative or empty
// text is taken against the home folder, so the folder is always absolute.
QString outputFolderFromBox(const QString &boxText);

// Bytes as megabytes with three decimals ("1.500").
QString megabytesOfBytes(qint64 bytes);

// Writes a new row's source facts and target values (OriginalColumn roles 33 to
// 51 and the size column) from the probe record and the settings as they stand,
// and records the target values in the probe record. "Auto" takes the source's
// frame size, frame rate or overall bit rate.
void fillNewRow(ConversionJob &job, ProbeRecord &probe, const SettingsSnapshot &settings);

} // namespace addingfiles
