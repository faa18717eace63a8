/*
 * Runs one ffmpeg conversion as a forked child and reports it on standard error through emit.
 * becomeGroupLeader installs onStopSignal, which records the signal in g_stopSignal and sends
 * SIGTERM to the child stored in g_child. runEncoder checks the final name and opens the AMR
 * output or reserves the part file. It then forks ffmpeg with pipes for its log, its progress and,
 * for AMR, its PCM, and polls them until all close, feeding LogWatcher, ProgressReader and
 * AmrEncoder. After reaping the child it picks one outcome (stopped, disk full, failed, empty or
 * done), discards what a failed run wrote and places a part file under its final name.
 */
#include "helpers/zumo-08/encoder_run.h"

#include "helpers/zumo-08/amr_encoder.h"
#include "helpers/zumo-08/final_name.h"
#include "helpers/zumo-08/output_guard.h"
#include "helpers/zumo-08/part_file.h"
#include "helpers/zumo-08/progress.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <memory>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Read by execFfmpeg to copy this process's environment for ffmpeg.
extern char **environ;

namespace zumo {

namespace {

// Pid of the running ffmpeg, 0 when there is none; read by the signal handler and by emit.
volatile sig_atomic_t g_child = 0;
// The stop signal number, 0 until a stop; emit also sets SIGPIPE. runEncoder returns 128 plus this
// value.
volatile sig_atomic_t g_stopSignal = 0;

// Only assigns a sig_atomic_t and calls kill, both usable inside a signal handler.
void onStopSignal(int sig)
{
    g_stopSignal = sig;
    if (g_child > 0)
        ::kill(g_child, SIGTERM);
}

// Monotonic, so a change of the wall clock cannot shift report times or the kill deadline.
double nowSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// Retries after EINTR and after short writes. Any other error stores errno and returns false,
// possibly after part of the data was written.
bool writeAll(int fd, const char *data, size_t size, int &error)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

// The child side of the fork: ffmpeg with its standard error, progress and (for AMR) PCM pipes.
[[noreturn]] void execFfmpeg(const std::vector<std::string> &args, pid_t parent, int outFd, int errFd, int progFd)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have died before PR_SET_PDEATHSIG took effect. A changed parent pid shows it
    // did, so the child quits instead of running orphaned.
    if (::getppid() != parent)
        _exit(127);
    // The parent ignores SIGPIPE and forked with the stop signals blocked. Ignored dispositions
    // and the mask both survive exec, so both are reset here for ffmpeg.
    struct sigaction dfl = {};
    dfl.sa_handler = SIG_DFL;
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGPIPE})
        ::sigaction(sig, &dfl, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);

    // Serves as standard input, and as standard output when there is no PCM pipe (outFd is -1).
    const int nullFd = ::open("/dev/null", O_RDWR);
    // Move the pipes above 3 first so the dup2 calls below cannot overwrite one another.
    const int out = ::fcntl(outFd >= 0 ? outFd : nullFd, F_DUPFD, 10);
    const int err = ::fcntl(errFd, F_DUPFD, 10);
    const int prog = ::fcntl(progFd, F_DUPFD, 10);
    ::dup2(nullFd, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::dup2(prog, 3);
    // Leaves ffmpeg only descriptors 0 to 3, with the progress pipe on 3 for "pipe:3"; the
    // originals and the copies from 10 up are closed.
    for (int fd = 4; fd < 1024; ++fd)
        ::close(fd);

    // LC_ALL is replaced by C and LANGUAGE is dropped, so ffmpeg's log text does not depend on the
    // user's locale. AV_LOG_FORCE_NOCOLOR keeps color escapes out of the log.
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e)
        if (std::strncmp(*e, "LC_ALL=", 7) != 0 && std::strncmp(*e, "LANGUAGE=", 9) != 0)
            env.push_back(*e);
    env.push_back("LC_ALL=C");
    env.push_back("AV_LOG_FORCE_NOCOLOR=1");
    std::vector<char *> envp;
    for (std::string &e : env)
        envp.push_back(&e[0]);
    envp.push_back(nullptr);

    // execvpe searches PATH for "ffmpeg".
    std::vector<std::string> argv = {"ffmpeg"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char *> argp;
    for (std::string &a : argv)
        argp.push_back(&a[0]);
    argp.push_back(nullptr);
    ::execvpe("ffmpeg", argp.data(), envp.data());
    // Only reached when exec fails; the message goes to the log pipe, and 127 becomes the exit
    // code.
    const char msg[] = "cannot start ffmpeg\n";
    ssize_t ignored = ::write(2, msg, sizeof msg - 1);
    (void)ignored;
    _exit(127);
}

} // namespace

// On the first EPIPE outside a stop, the run is stopped as if by a signal: g_stopSignal becomes
// SIGPIPE and ffmpeg gets SIGTERM.
bool emit(const std::string &text)
{
    int error = 0;
    if (writeAll(2, text.data(), text.size(), error))
        return true;
    if (error == EPIPE && !g_stopSignal) {
        // No one reads the progress any more: the program is gone.
        g_stopSignal = SIGPIPE;
        if (g_child > 0)
            ::kill(g_child, SIGTERM);
    }
    return false;
}

// SIGPIPE is ignored so a write to a closed standard error returns EPIPE, which emit relies on,
// instead of killing the helper. The handlers set no SA_RESTART, so blocking calls can fail with
// EINTR, which the callers retry.
void becomeGroupLeader()
{
    ::setpgid(0, 0);
    struct sigaction sa = {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &sa, nullptr);
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, nullptr);
}

// If the parent died between getppid and prctl, raise SIGTERM so the run takes the same stop path.
void stopWithParent()
{
    const pid_t parent = ::getppid();
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent)
        ::raise(SIGTERM);
}

int runEncoder(const EncoderRun &run)
{
    const OutputGuard guard(run.output);
    const StartFile atStart(run.output);
    // An empty writeTo means the output is written directly under its final name.
    const bool viaPart = !run.writeTo.empty();
    // Whatever a failed or stopped run wrote goes; the final name is never touched.
    auto discard = [&]() {
        // With a part file only that file is removed; otherwise the guard removes the leftovers at
        // the output.
        if (viaPart)
            ::unlink(run.writeTo.c_str());
        else
            guard.removeLeftovers();
    };
    if (viaPart) {
        // Anything at the final name counts, a link to a missing file too: without "-y"
        // it fails the run, and such a link is neither replaced nor written through.
        struct stat there;
        if (::lstat(run.output.c_str(), &there) == 0) {
            if (!run.overwrite) {
                emit(failureLine("File '" + run.output + "' already exists"));
                return 1;
            }
            // With "-y", a file that is not a link is accepted here and handled by placeOutput at
            // the end.
            if (S_ISLNK(there.st_mode)) {
                emit(failureLine("File '" + run.output + "' is a link to a missing file"));
                return 1;
            }
        }
        removeStaleParts(folderOf(run.writeTo));
    }

    std::unique_ptr<AmrEncoder> amr;
    if (run.amr)
        amr = std::make_unique<AmrEncoder>(run.amrMode);
    // The library is checked before any file is created, so this failure leaves nothing to
    // discard.
    if (amr && !amr->valid()) {
        emit(failureLine("cannot load the AMR-NB encoder library libopencore-amrnb.so.0"));
        return 1;
    }
    int amrFd = -1;
    // A file is opened only when the helper writes the AMR bytes itself, or to reserve the part
    // file. A part file is always created with O_EXCL; a direct AMR output is truncated with "-y"
    // and otherwise also needs O_EXCL.
    if (run.amr || viaPart) {
        // The temporary file is this run's own from the start: no other file is ever written.
        const int flags = O_WRONLY | O_CREAT | O_CLOEXEC
            | (viaPart ? O_EXCL : (run.overwrite ? O_TRUNC : O_EXCL));
        const std::string path = viaPart ? run.writeTo : run.output;
        const int fd = ::open(path.c_str(), flags, 0666);
        if (fd < 0) {
            const int e = errno;
            // No space or quota left is reported as a full disk; every other error is reported
            // with the output's name.
            emit(e == ENOSPC || e == EDQUOT ? diskFullLine(std::strerror(e))
                                            : failureLine(run.output + ": " + std::strerror(e)));
            return 1;
        }
        if (run.amr)
            amrFd = fd;
        else
            ::close(fd);
    }

    // pcmPipe stays {-1, -1} without AMR, so the later checks skip it.
    int errPipe[2], progPipe[2], pcmPipe[2] = {-1, -1};
    if (::pipe2(errPipe, O_CLOEXEC) != 0 || ::pipe2(progPipe, O_CLOEXEC) != 0
        || (run.amr && ::pipe2(pcmPipe, O_CLOEXEC) != 0)) {
        emit(failureLine(std::string("cannot create pipes: ") + std::strerror(errno)));
        discard();
        return 1;
    }

    // Blocking the stop signals around fork keeps the handler from running before g_child is set.
    // A signal in that window stays pending and is delivered on unblock, when the handler can
    // already reach the child.
    sigset_t block, old;
    sigemptyset(&block);
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&block, sig);
    ::sigprocmask(SIG_BLOCK, &block, &old);
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0)
        execFfmpeg(run.ffmpegArgs, parent, pcmPipe[1], errPipe[1], progPipe[1]);
    if (child < 0) {
        ::sigprocmask(SIG_SETMASK, &old, nullptr);
        emit(failureLine(std::string("cannot start ffmpeg: ") + std::strerror(errno)));
        discard();
        return 1;
    }
    g_child = child;
    ::sigprocmask(SIG_SETMASK, &old, nullptr);
    // Forwards a stop that came before the signals were blocked, while g_child was still 0.
    if (g_stopSignal)
        ::kill(child, SIGTERM);

    ::close(errPipe[1]);
    ::close(progPipe[1]);
    // Once the parent's write ends are closed, each pipe reports end of file when ffmpeg exits.
    if (pcmPipe[1] >= 0)
        ::close(pcmPipe[1]);

    ProgressReader progress;
    LogWatcher log;
    std::string amrBuffer;
    long long amrBytes = 0;
    bool amrDiskFull = false;
    std::string amrWriteError;
    // The buffer starts with the AMR file header, so the header is written first and counted in
    // amrBytes.
    if (run.amr)
        amrBuffer = AmrEncoder::fileHeader();
    // Writes once the buffer holds 64 KiB, or at once when all is set. The first failure records a
    // full disk or an error and terminates ffmpeg; after that no more is written.
    auto flushAmr = [&](bool all) {
        if (amrFd < 0 || amrBuffer.empty() || (!all && amrBuffer.size() < 65536) || amrDiskFull
            || !amrWriteError.empty())
            return;
        int error = 0;
        if (!writeAll(amrFd, amrBuffer.data(), amrBuffer.size(), error)) {
            if (error == ENOSPC || error == EDQUOT)
                amrDiskFull = true;
            else
                amrWriteError = run.output + ": " + std::strerror(error);
            ::kill(child, SIGTERM);
        }
        amrBytes += (long long)amrBuffer.size();
        amrBuffer.clear();
    };

    // Index 0 is the log, 1 the progress and 2 the PCM. A closed pipe is -1 and left out of poll;
    // the loop ends when all three are closed.
    int fds[3] = {errPipe[0], progPipe[0], pcmPipe[0]};
    double lastReport = nowSeconds();
    double killAt = 0;
    bool reportedEnd = false;
    char buf[65536];
    while (fds[0] >= 0 || fds[1] >= 0 || fds[2] >= 0) {
        pollfd pfd[3];
        int n = 0;
        int which[3];
        for (int i = 0; i < 3; ++i)
            if (fds[i] >= 0) {
                pfd[n] = {fds[i], POLLIN, 0};
                which[n++] = i;
            }
        // The 200 ms timeout lets the kill deadline and the timed reports run while ffmpeg is
        // silent.
        const int ready = ::poll(pfd, nfds_t(n), 200);
        // EINTR from a stop signal just reruns the loop (ready < 0 skips the reads); any other
        // poll error leaves it.
        if (ready < 0 && errno != EINTR)
            break;
        for (int k = 0; ready > 0 && k < n; ++k) {
            // POLLHUP and POLLERR are read too, so the read returns 0 or an error and that pipe is
            // closed.
            if (!(pfd[k].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const int i = which[k];
            const ssize_t got = ::read(fds[i], buf, sizeof buf);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                ::close(fds[i]);
                fds[i] = -1;
                continue;
            }
            const std::string bytes(buf, size_t(got));
            if (i == 0) {
                log.feed(bytes);
                std::string line;
                if (log.takeDecodeError(line))
                    emit(line + "\n");
            } else if (i == 1) {
                // Reports only when a progress block completes before the end block; reportedEnd
                // then stops the timed reports.
                if (progress.feed(bytes) && !progress.ended()) {
                    emit(progressLine(progress.seconds(), progress.kbitsPerSecond()));
                    lastReport = nowSeconds();
                }
                reportedEnd = progress.ended();
            } else if (amrWriteError.empty() && !amrDiskFull) {
                amrBuffer += amr->encode(bytes);
                flushAmr(false);
            }
        }
        const double now = nowSeconds();
        // Grants 5 seconds after a stop is first seen, then sends SIGKILL. Moving killAt an hour
        // ahead keeps SIGKILL from being repeated on every pass.
        if (g_stopSignal && killAt == 0)
            killAt = now + 5;
        if (killAt > 0 && now > killAt) {
            ::kill(child, SIGKILL);
            killAt = now + 3600;
        }
        // Sends a report at least every 0.9 s even without new progress, unless the end block came
        // or a stop is under way.
        if (!reportedEnd && !g_stopSignal && now - lastReport >= 0.9) {
            emit(progressLine(progress.seconds(), progress.kbitsPerSecond()));
            lastReport = now;
        }
    }
    log.finish();
    int status = 0;
    // Retried on EINTR; a signal can interrupt the wait.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Cleared so a later stop signal is not sent to the reaped pid.
    g_child = 0;

    // The encoder's tail is encoded and flushed only if no write failed and no stop came.
    if (run.amr && amrWriteError.empty() && !amrDiskFull && !g_stopSignal) {
        amrBuffer += amr->finish();
        flushAmr(true);
    }
    // An error on close, such as a late ENOSPC, counts like a write error.
    if (amrFd >= 0 && ::close(amrFd) != 0 && amrWriteError.empty() && !amrDiskFull) {
        if (errno == ENOSPC || errno == EDQUOT)
            amrDiskFull = true;
        else
            amrWriteError = run.output + ": " + std::strerror(errno);
    }

    // Outcomes are checked in order: stop (exit 128 plus the signal; SIGTERM 15 gives 143), full
    // disk, failure, empty output.
    const bool ffmpegOk = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (g_stopSignal) {
        discard();
        return 128 + int(g_stopSignal);
    }
    if (log.diskFull() || amrDiskFull) {
        emit(diskFullLine(std::strerror(ENOSPC)));
        discard();
        return 1;
    }
    // The first reason found wins: the AMR write error, an empty crop, an unknown encoder, the
    // log's reason, then the exit status.
    if (!amrWriteError.empty() || !ffmpegOk) {
        std::string reason = amrWriteError;
        if (reason.empty() && log.emptyCrop())
            reason = "the crop leaves an empty picture";
        if (reason.empty() && !log.unknownEncoder().empty()) {
            const std::string &name = log.unknownEncoder();
            // A name that does not match the requested video encoder is called audio.
            reason = std::string("no encoder for ") + (name == run.videoCodec ? "video" : "audio") + " codec \""
                + name + "\"";
        }
        if (reason.empty())
            reason = log.reason();
        if (reason.empty())
            reason = WIFSIGNALED(status) ? "ffmpeg ended by signal " + std::to_string(WTERMSIG(status))
                                         : "ffmpeg exited with code " + std::to_string(WEXITSTATUS(status));
        emit(failureLine(reason));
        discard();
        return 1;
    }
    // An AMR output counts as empty when no bytes beyond the header were flushed; otherwise
    // LogWatcher decides.
    const bool empty = run.amr ? amrBytes <= (long long)std::strlen(AmrEncoder::fileHeader()) : log.emptyOutput();
    if (empty) {
        emit(failureLine("nothing was encoded: the output would hold no frame and no sound"));
        discard();
        return 1;
    }
    struct stat st;
    // st's size feeds the fallback statistics below.
    if (::stat(viaPart ? run.writeTo.c_str() : run.output.c_str(), &st) != 0) {
        emit(failureLine("no output was written"));
        return 1;
    }
    if (viaPart) {
        // On failure the part file is removed unless placed.partHoldsOther is set.
        const Placement placed = placeOutput(run.writeTo, run.output, run.overwrite, atStart);
        if (!placed.ok) {
            emit(placementFailureLine(run.output, placed.error, placed.errorCode));
            if (!placed.partHoldsOther)
                discard();
            return 1;
        }
        if (placed.path != run.output)
            emit("The output is saved as '" + placed.path + "': the file '" + run.output
                 + "' appeared during the conversion and is kept as it is.\n");
        if (!placed.keptAs.empty())
            emit("The file found at '" + run.output + "' is kept as '" + placed.keptAs + "'.\n");
    }
    std::string stats = run.amr ? statisticsLine(0, amrBytes - 6, amrBytes) : log.statistics();
    // Falls back to a line built from the output file's size when there are no statistics.
    if (stats.empty())
        stats = statisticsLine(0, 0, st.st_size);
    if (stats.back() != '\n')
        stats += '\n';
    // The final progress line and the statistics go out in a single write.
    emit(progressLine(progress.seconds(), progress.kbitsPerSecond()) + stats);
    return 0;
}

} // namespace zumo
