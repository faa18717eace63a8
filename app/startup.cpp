/*
 * Checks at start that the program's folders and files are in the working directory, and prepares
 * the application's look. checkRequiredFiles walks the list from requiredItems in order behind a
 * splash that names each item. It paces every step with waitWithEvents so the splash can repaint,
 * and stops at the first item requiredItemExists rejects, warning through the caller's hook or a
 * message box. setSkin applies a style sheet file as the single line joinStyleSheetLines makes of
 * it, and substituteFormFonts sets the default font and family substitutions.
 */
#include "app/startup.h"

#include "app/startdlg.h"
#include "app/updatecheck.h"
#include "app/version.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QMessageBox>
#include <QStyleFactory>
#include <QTextStream>
#include <QThread>
#include <QtDebug>

QVector<RequiredItem> requiredItems()
{
    using K = RequiredItem;
    // The check stops at the first missing entry, so one missing entry hides any later one.
    return {
        {K::Folder, QStringLiteral("skins")},   {K::Folder, QStringLiteral("imageformats")},
        {K::Folder, QStringLiteral("plugins")}, {K::Folder, QStringLiteral("profile")},
        {K::Folder, QStringLiteral("x264")},    {K::Folder, QStringLiteral("images")},
        {K::File, QStringLiteral("holdix")},    {K::File, QStringLiteral("zumo-08")},
        {K::File, QStringLiteral("zumo-08-media")},
        {K::File, QStringLiteral("tiroMsg")},   {K::File, QStringLiteral("upDates")},
        {K::File, QStringLiteral("HEADER.avs")}, {K::File, QStringLiteral("skin.qss")},
        {K::File, QStringLiteral("skin2.qss")},  {K::File, QLatin1String(productName)},
    };
}

bool requiredItemExists(const RequiredItem &item, const QDir &base)
{
    const QFileInfo info(base.filePath(item.name));
    if (item.kind == RequiredItem::Folder)
        return info.isDir();
    // A file item accepts any kind of entry; isSymLink also admits a link whose target is gone,
    // which exists() alone rejects because it follows the link.
    return info.exists() || info.isSymLink();
}

void waitWithEvents(int ms)
{
    QElapsedTimer clock;
    clock.start();
    // The loop runs at least once, so a wait of zero still processes pending events; each pass
    // also sleeps ms, so one pass usually covers the whole wait.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
        QThread::msleep(static_cast<unsigned long>(ms));
    } while (clock.elapsed() < ms);
}

int checkRequiredFiles(const QVector<RequiredItem> &items, const StartupCheckUi &checkUi)
{
    startdlg splash;
    splash.show();
    const QDir base(QDir::currentPath());
    for (const RequiredItem &item : items) {
        // Pacing comes before the message, so the splash keeps the previous name for at least
        // pacingMs; the wait after the loop gives the last name the same time.
        waitWithEvents(checkUi.pacingMs);
        splash.setMessage(item.name);
        if (checkUi.onMessage)
            checkUi.onMessage(splash.message());
        if (!requiredItemExists(item, base)) {
            splash.close();
            const QString title = QLatin1String(missingFilesTitle);
            const QString text = QLatin1String(missingFilesText);
            if (checkUi.warn)
                checkUi.warn(title, text);
            else
                QMessageBox::warning(nullptr, title, text, QMessageBox::Ok);
            return -1;
        }
    }
    waitWithEvents(checkUi.pacingMs);
    splash.close();
    return 0;
}

QString joinStyleSheetLines(const QString &text)
{
    QString joined;
    QString source = text;
    QTextStream in(&source);
    // readLine drops each line ending, so "a {\n color: red;\n}" becomes "a { color: red;}".
    while (!in.atEnd())
        joined += in.readLine();
    return joined;
}

bool setSkin(QApplication &app, const QString &path)
{
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug("%s: %s: File does not exist or failed to open %s", __FILE__, "setSkin",
               qPrintable(path));
        return false;
    }
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QTextStream in(&file);
    in.setCodec("UTF-8");
    const QString sheet = joinStyleSheetLines(in.readAll());
    file.close();
    app.setStyleSheet(sheet);
    return true;
}

void substituteFormFonts()
{
    // The forms place their texts for a narrow 9-pixel dialog font; a condensed face at
    // 8 points keeps every caption inside its label.
    QFont font(QStringLiteral("DejaVu Sans Condensed"), 8);
    font.setStyleStrategy(QFont::PreferAntialias);
    QApplication::setFont(font);
    // Substitutions apply when a form names a family that is not found: it is then drawn with the
    // mapped family instead.
    QFont::insertSubstitution(QString::fromUtf8("宋体"), QStringLiteral("DejaVu Sans Condensed"));
    QFont::insertSubstitution(QStringLiteral("Calibri"), QStringLiteral("Carlito"));
}

void removeUpdaterLeftovers(const QString &programFolder)
{
    const QString folder = updatecheck::downloadFolder(programFolder);
    const QString download = folder + QStringLiteral("zedirer");
    // The download file goes first because rmdir only removes an empty folder; anything else left
    // in the folder keeps the folder.
    if (QFileInfo::exists(download))
        QFile::remove(download);
    if (QFileInfo(folder).isDir())
        QDir(programFolder).rmdir(QLatin1String(updatecheck::downloadFolderName));
}
