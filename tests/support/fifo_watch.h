#pragma once
// Watches a named pipe for readers. While it lives, a thread keeps opening the pipe
// for writing without blocking, which succeeds only while someone holds it open for
// reading; each such open is counted and closed at once, so a reader that blocked
// in open() goes on and reads the end of the file instead of hanging the test.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class FifoReaderWatch
{
public:
    explicit FifoReaderWatch(const QString &path)
        : pipePath(QFile::encodeName(path))
        , made(::mkfifo(pipePath.constData(), 0600) == 0)
        , watcher([this] { watch(); })
    {
    }
    ~FifoReaderWatch()
    {
        stopping = true;
        watcher.join();
        ::unlink(pipePath.constData());
    }
    FifoReaderWatch(const FifoReaderWatch &) = delete;
    FifoReaderWatch &operator=(const FifoReaderWatch &) = delete;

    bool isMade() const { return made; }
    // How many times a reader was found holding the pipe open.
    int readers() const { return readerOpens.load(); }
    // Whether the pipe is still there as a pipe (not replaced by a file).
    bool isStillPipe() const
    {
        struct stat info = {};
        return ::lstat(pipePath.constData(), &info) == 0 && S_ISFIFO(info.st_mode);
    }

private:
    void watch()
    {
        while (!stopping) {
            const int fd = ::open(pipePath.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ++readerOpens;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    const QByteArray pipePath;
    const bool made;
    std::atomic<bool> stopping{false};
    std::atomic<int> readerOpens{0};
    std::thread watcher;
};
