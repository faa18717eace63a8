#include "helpers/zumo-08/final_name.h"

#include "helpers/zumo-08/name_limit.h"
#include "helpers/zumo-08/part_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zumo {

namespace {

const int maxNumber = 9999;

// The file system does not offer the call (rather than refusing this move).
bool notOffered(int error)
{
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// Moves `from` onto a reservation of `to`: `to` is created exclusively (so it was free)
// and replaced by the move while it is still that reservation. 0, or the error; EEXIST
// when the name is taken.
int moveOntoReservation(const std::string &from, const std::string &to)
{
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    struct stat held;
    if (::fstat(fd, &held) != 0) {
        const int e = errno;
        ::close(fd);
        ::unlink(to.c_str());
        return e;
    }
    auto stillReserved = [&] {
        struct stat there;
        return ::lstat(to.c_str(), &there) == 0 && there.st_dev == held.st_dev && there.st_ino == held.st_ino;
    };
    int e = 0;
    if (!stillReserved())
        e = EEXIST;   // someone else's file is at the name now: it stays
    else if (placementCalls().rename(from.c_str(), to.c_str()) != 0) {
        e = errno;
        if (stillReserved())
            ::unlink(to.c_str());   // the reservation goes again
    }
    ::close(fd);
    return e;
}

// 0, or the error of a move that never replaces anything.
int moveNoReplace(const std::string &from, const std::string &to)
{
    if (placementCalls().renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    const int e = errno;
    if (!notOffered(e))
        return e;
    // A file system without the no-replace rename: a hard link never replaces either.
    if (placementCalls().link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    const int linkError = errno;
    // Nor hard links (some FUSE mounts refuse both).
    if (linkError == EPERM || notOffered(linkError))
        return moveOntoReservation(from, to);
    return linkError;
}

std::string reason(const std::string &path, int error)
{
    return path + ": " + std::strerror(error);
}

// Moves `from` to the first free numbered name of `output` that its folder takes.
bool toFreeName(const std::string &from, const std::string &output, std::string &path, std::string &error,
                int &errorCode)
{
    const size_t nameMax = fileNameMax(folderOf(output));
    for (int n = 1; n <= maxNumber; ++n) {
        path = numberedPath(output, n, nameMax);
        const int e = moveNoReplace(from, path);
        if (e == 0)
            return true;
        if (e != EEXIST) {
            error = reason(path, e);
            errorCode = e;
            return false;
        }
    }
    error = output + ": no free name up to number " + std::to_string(maxNumber);
    return false;
}

enum class Replaced { Yes, OtherFile, Failed };

// Replaces the file that was at `output` when the run began, and no other.
Replaced replaceStartFile(const std::string &part, const std::string &output, const StartFile &atStart,
                          Placement &p)
{
    PlacementCalls &calls = placementCalls();
    if (calls.renameat2(AT_FDCWD, part.c_str(), AT_FDCWD, output.c_str(), RENAME_EXCHANGE) == 0) {
        // The temporary name now holds what was at the output.
        if (atStart.isAt(part)) {
            ::unlink(part.c_str());
            return Replaced::Yes;
        }
        if (calls.renameat2(AT_FDCWD, part.c_str(), AT_FDCWD, output.c_str(), RENAME_EXCHANGE) == 0)
            return Replaced::OtherFile;
        // The file found there cannot go back (its name changed meanwhile): it moves
        // to a free name, never away.
        const int e = errno;
        std::string kept, error;
        int keptError = 0;
        if (toFreeName(part, output, kept, error, keptError)) {
            p.keptAs = kept;
            return Replaced::Yes;
        }
        p.error = std::string(std::strerror(e)) + "; the file found there is " + part;
        p.errorCode = e;
        p.partHoldsOther = true;
        return Replaced::Failed;
    }
    const int e = errno;
    if (!notOffered(e)) {
        p.error = std::strerror(e);
        p.errorCode = e;
        return Replaced::Failed;
    }
    // A file system without the exchange: the file is replaced when it is still the one
    // of the start.
    if (!atStart.isAt(output))
        return Replaced::OtherFile;
    if (calls.rename(part.c_str(), output.c_str()) == 0)
        return Replaced::Yes;
    p.errorCode = errno;
    p.error = std::strerror(p.errorCode);
    return Replaced::Failed;
}

} // namespace

PlacementCalls &placementCalls()
{
    static PlacementCalls calls = {::renameat2, ::link, ::rename};
    return calls;
}

StartFile::StartFile(const std::string &path)
{
    m_fd = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    // A link is never the file that "-y" may replace.
    struct stat st;
    if (m_fd >= 0 && (::fstat(m_fd, &st) != 0 || S_ISLNK(st.st_mode))) {
        ::close(m_fd);
        m_fd = -1;
    }
}

StartFile::~StartFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool StartFile::isAt(const std::string &path) const
{
    struct stat held, there;
    return m_fd >= 0 && ::fstat(m_fd, &held) == 0 && ::lstat(path.c_str(), &there) == 0
        && held.st_dev == there.st_dev && held.st_ino == there.st_ino;
}

std::string numberedPath(const std::string &path, int number, size_t nameMax)
{
    const size_t slash = path.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < nameStart)
        dot = path.size();
    std::string stem = path.substr(nameStart, dot - nameStart);
    const std::string tail = std::to_string(number) + path.substr(dot);
    if (stem.size() + tail.size() > nameMax && tail.size() < nameMax) {
        const std::string shorter = utf8Prefix(stem, nameMax - tail.size());
        if (!shorter.empty())
            stem = shorter;
    }
    return path.substr(0, nameStart) + stem + tail;
}

Placement placeOutput(const std::string &part, const std::string &output, bool overwrite,
                      const StartFile &atStart)
{
    Placement p;
    const int e = moveNoReplace(part, output);
    if (e == 0) {
        p.ok = true;
        p.path = output;
        return p;
    }
    if (e != EEXIST) {
        p.error = std::strerror(e);
        p.errorCode = e;
        return p;
    }
    if (overwrite && atStart.exists()) {
        switch (replaceStartFile(part, output, atStart, p)) {
        case Replaced::Yes:
            p.ok = true;
            p.path = output;
            return p;
        case Replaced::Failed:
            return p;
        case Replaced::OtherFile:
            break;
        }
    }
    p.ok = toFreeName(part, output, p.path, p.error, p.errorCode);
    return p;
}

} // namespace zumo
