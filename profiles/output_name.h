#pragma once

#include <QString>

namespace profiles {

// The output file name a row gets when a format is applied: the file name of
// `outputPath` (the part after its last "/") with the part after its last "."
// replaced by `label` in lower case, or with "." and the label appended when the
// file name has no ".". Dots in folder names are never taken for a suffix.
QString outputNameForFormat(const QString &outputPath, const QString &label);

} // namespace profiles
