#pragma once

#include <QSize>
#include <QString>

#include "helpers/tiroMsg/editrequest.h"

namespace tiromsg {

// Finishes an accepted edit: first the watermark picture (a transparent picture of
// `frameSize` at `imagePath`, or that file removed when there is no watermark),
// then the answer, last, as one write of the prefix, `body` and a line feed on
// `fd`. False with `error` set when the picture cannot be written or removed (then
// no answer is written) or when the answer cannot be written.
bool finishEdit(const QString &body, const Watermark &watermark, const QSize &frameSize,
                const QString &imagePath, int fd, QString &error);

} // namespace tiromsg
