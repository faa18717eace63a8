/*
 * Starts the program with one instance. A later start only sends a message to the running
 * instance, which raises its window, and then exits. The first instance substitutes the form fonts
 * and removes updater leftovers. It stops if required files are missing, then applies the skin and
 * shows the main window. Deferred plugins come back after the window's first paint, or after 2000
 * ms at the latest.
 */
#include "app/mainwindow.h"
#include "app/singleapplication.h"
#include "app/startup.h"
#include "app/startupqt.h"

#include <QDir>

#include <unistd.h>

namespace {
const char instanceKey[] = "some unique key string";
const char instanceMessage[] = "message from other instance.";
constexpr int pluginsAtTheLatestMs = 2000;
} // namespace

int main(int argc, char *argv[])
{
    startupqt::prepareApplication();
    // The instance key is built from the fixed string and the caller's user id.
    SingleApplication app(argc, argv, userInstanceKey(QString::fromLatin1(instanceKey), ::getuid()));
    if (app.isRunning()) {
        app.sendMessage(QString::fromLatin1(instanceMessage));
        return 0;
    }
    // Created only after the single-instance check, so a second start never touches the plugins.
    startupqt::DeferredPlugins plugins;

    substituteFormFonts();
    removeUpdaterLeftovers(QCoreApplication::applicationDirPath());
    // Any nonzero result from the check ends the program with exit code 0, before any window is
    // shown.
    if (checkRequiredFiles() != 0)
        return 0;
    setSkin(app, QStringLiteral("skin.qss"));

    // Never deleted; the connection below and the event loop both use it until exit.
    auto *window = new MainWindow; // lives until the process ends
    QObject::connect(&app, &SingleApplication::messageAvailable, window,
                     &MainWindow::receiveMessage);
    window->show();
    plugins.restoreAfterFirstPaint(window, pluginsAtTheLatestMs);
    return app.exec();
}
