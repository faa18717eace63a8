/*
 * Opens addresses through QDesktopServices; an invalid URL returns false before the desktop is
 * asked.
 */
#include "platform/urlopener.h"

#include <QDesktopServices>

bool DesktopUrlOpener::openUrl(const QUrl &url)
{
    return url.isValid() && QDesktopServices::openUrl(url);
}
