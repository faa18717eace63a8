#pragma once
// A program folder of the test's own. Windows load their profiles, pictures and
// skins from the working directory and write their settings file there; they
// write scripts into the program folder's "tmp", start the helpers beside the
// program and load the preview engine from there. This folder links every item
// the program needs to the built program folder, and becomes the working
// directory and the program folder while it lives, so a test never writes into
// the build's program folder. It also gives the test a fresh home, where the
// window makes its default folders.
#include "app/startup.h"
#include "platform/programfolder.h"
#include "player/previewplayer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class TestProgramFolder
{
public:
    TestProgramFolder()
        : previousFolder(QDir::currentPath())
        , previousHome(qgetenv("HOME"))
    {
        const QDir built(QStringLiteral(ZV_PROGRAM_DIR));
        for (const RequiredItem &item : requiredItems()) {
            if (QFileInfo::exists(built.filePath(item.name)))
                QFile::link(built.filePath(item.name), folder.filePath(item.name));
        }
        const QString engine = PreviewPlayer::moduleFileName();
        QFile::link(built.filePath(engine), folder.filePath(engine));
        QDir().mkpath(home());
        qputenv("HOME", home().toLocal8Bit());
        qunsetenv("XDG_CONFIG_HOME");
        QDir::setCurrent(folder.path());
        programfolder::setPath(folder.path());
    }
    ~TestProgramFolder()
    {
        programfolder::setPath(QString());
        QDir::setCurrent(previousFolder);
        qputenv("HOME", previousHome);
    }
    TestProgramFolder(const TestProgramFolder &) = delete;
    TestProgramFolder &operator=(const TestProgramFolder &) = delete;

    QString path() const { return folder.path(); }
    QString filePath(const QString &name) const { return folder.filePath(name); }
    QString home() const { return folder.filePath(QStringLiteral("home")); }

private:
    QTemporaryDir folder;
    QString previousFolder;
    QByteArray previousHome;
};
