#include "helpers/zumo-08/media_process.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zumo {

namespace {

std::string folderOfThisProgram()
{
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return ".";
    const std::string exe(buf, size_t(n));
    const size_t slash = exe.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : exe.substr(0, slash);
}

MediaReading failed(const std::string &reason)
{
    MediaReading r;
    r.reason = reason;
    return r;
}

std::string endedHow(int status)
{
    if (WIFSIGNALED(status))
        return "the media reader stopped (" + std::string(::strsignal(WTERMSIG(status))) + ")";
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
        return "cannot run the media reader " + mediaReaderPath();
    return "the media reader stopped (exit code " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1)
        + ")";
}

// One run of the reader over paths[first..]; returns how many records it delivered and
// whether `each` asked to stop. `ended` tells how the run ended.
struct Run
{
    size_t delivered = 0;
    bool stopped = false;
    bool couldNotRun = false;   // not started, or its loader gave up (exit code 127)
    std::string ended;
};

Run runReader(const std::vector<std::string> &paths, size_t first,
              const std::function<bool(size_t, const MediaReading &)> &each)
{
    Run run;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        run.ended = "cannot run the media reader: " + std::string(std::strerror(errno));
        run.couldNotRun = true;
        return run;
    }
    const std::string program = mediaReaderPath();
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.c_str()));
    for (size_t k = first; k < paths.size(); ++k)
        argv.push_back(const_cast<char *>(paths[k].c_str()));
    argv.push_back(nullptr);

    // The reader ends with this process: the death signal is set in the child before the
    // reader starts (it holds across exec), and a helper already gone by then is noticed.
    // A reader that cannot be started says why on a pipe that its start closes.
    const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    int started[2];
    if (::pipe2(started, O_CLOEXEC) != 0)
        started[0] = started[1] = -1;
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            _exit(127);
        ::dup2(out[1], STDOUT_FILENO);
        // The helper's standard error carries its own answer; the reader's never mixes in.
        if (devNull >= 0)
            ::dup2(devNull, STDERR_FILENO);
        ::execv(program.c_str(), argv.data());
        const int error = errno;
        if (started[1] >= 0) {
            const ssize_t ignored = ::write(started[1], &error, sizeof error);
            (void)ignored;
        }
        _exit(127);
    }
    int spawnError = pid < 0 ? errno : 0;
    if (devNull >= 0)
        ::close(devNull);
    ::close(out[1]);
    if (started[1] >= 0)
        ::close(started[1]);
    if (pid > 0 && started[0] >= 0) {
        int error = 0;
        ssize_t got;
        while ((got = ::read(started[0], &error, sizeof error)) < 0 && errno == EINTR) {
        }
        if (got == ssize_t(sizeof error)) {
            spawnError = error;
            while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
    }
    if (started[0] >= 0)
        ::close(started[0]);
    if (spawnError != 0) {
        ::close(out[0]);
        run.ended = "cannot run the media reader " + program + ": " + std::strerror(spawnError);
        run.couldNotRun = true;
        return run;
    }

    FILE *in = ::fdopen(out[0], "r");
    std::string record;
    char *line = nullptr;
    size_t capacity = 0;
    ssize_t got;
    while (in && !run.stopped && (got = ::getline(&line, &capacity, in)) > 0) {
        if (std::strcmp(line, "end\n") != 0) {
            record.append(line, size_t(got));
            continue;
        }
        MediaReading reading;
        if (!decodeMediaRecord(record, reading))
            reading = failed("the media reader gave an answer that cannot be read");
        record.clear();
        const size_t k = first + run.delivered++;
        if (k >= paths.size())
            break;
        run.stopped = !each(k, reading);
    }
    std::free(line);
    if (in)
        std::fclose(in);
    else
        ::close(out[0]);
    if (run.stopped || first + run.delivered < paths.size())
        ::kill(pid, SIGKILL);   // stopped by the caller, or it stopped answering
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.ended = endedHow(status);
    run.couldNotRun = WIFEXITED(status) && WEXITSTATUS(status) == 127;
    return run;
}

} // namespace

std::string mediaReaderPath()
{
    return folderOfThisProgram() + "/zumo-08-media";
}

void readMedia(const std::vector<std::string> &paths,
               const std::function<bool(size_t, const MediaReading &)> &each)
{
    size_t next = 0;
    while (next < paths.size()) {
        const Run run = runReader(paths, next, each);
        if (run.stopped)
            return;
        next += run.delivered;
        if (next >= paths.size())
            return;
        // The reader ended before answering for paths[next]: that file fails. A reader
        // that cannot run at all fails every file the same way.
        do {
            if (!each(next, failed(run.ended)))
                return;
            ++next;
        } while (run.couldNotRun && next < paths.size());
    }
}

MediaReading readMedia(const std::string &path)
{
    MediaReading result = failed("no answer");
    readMedia({path}, [&](size_t, const MediaReading &r) {
        result = r;
        return true;
    });
    return result;
}

} // namespace zumo
