#pragma once

#include <QApplication>
#include <QString>

#include "app/singleinstance.h"

// The application object: a QApplication that knows whether another instance
// of the program runs and receives the messages that later starts send it.
class SingleApplication : public QApplication
{
    Q_OBJECT

public:
    static constexpr int pollIntervalMs = 1000;

    SingleApplication(int &argc, char **argv, const QString &key);

    bool isRunning() const { return running; }
    bool sendMessage(const QString &message);

public slots:
    void checkForMessage();

signals:
    void messageAvailable(QString message);

private:
    SingleInstanceChannel channel;
    bool running;
};
