#include "helpers/zumo-08/part_file.h"

#include "helpers/zumo-08/name_limit.h"

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zumo {

namespace {

const char marker[] = ".zvpart-";

} // namespace

std::string folderOf(const std::string &path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string partPath(const std::string &output, pid_t pid, size_t nameMax)
{
    const size_t slash = output.find_last_of('/');
    const std::string head = slash == std::string::npos ? std::string() : output.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? output : output.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    // A leading dot starts a hidden name, not an extension.
    const bool hasExt = dot != std::string::npos && dot > 0;
    std::string stem = hasExt ? name.substr(0, dot) : name;
    const std::string ext = hasExt ? name.substr(dot) : std::string();
    const std::string tail = marker + std::to_string(pid) + ext;
    stem = utf8Prefix(stem, tail.size() + 1 < nameMax ? nameMax - tail.size() - 1 : 0);
    return head + "." + stem + tail;
}

bool parsePartName(const std::string &name, pid_t &pid)
{
    if (name.size() < 2 || name[0] != '.')
        return false;
    const size_t at = name.rfind(marker);
    if (at == std::string::npos || at == 0)
        return false;
    size_t i = at + sizeof marker - 1;
    const size_t digits = i;
    long long value = 0;
    while (i < name.size() && name[i] >= '0' && name[i] <= '9' && i - digits < 10)
        value = value * 10 + (name[i++] - '0');
    if (i == digits || value <= 0 || value > 0x7fffffff)
        return false;
    // What follows the number is the extension: a dot and no further dot, or nothing.
    if (i < name.size() && (name[i] != '.' || name.find('.', i + 1) != std::string::npos))
        return false;
    pid = pid_t(value);
    return true;
}

int removeStaleParts(const std::string &dir)
{
    DIR *d = ::opendir(dir.c_str());
    if (!d)
        return 0;
    int removed = 0;
    const uid_t me = ::getuid();
    const pid_t self = ::getpid();
    while (dirent *e = ::readdir(d)) {
        pid_t pid = 0;
        if (!parsePartName(e->d_name, pid))
            continue;
        struct stat st;
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
            || st.st_uid != me)
            continue;
        // Another live run may still be writing its file; one of this process id is
        // an earlier process's (called before this run makes its own).
        if (pid != self && (::kill(pid, 0) == 0 || errno != ESRCH))
            continue;
        if (::unlinkat(::dirfd(d), e->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(d);
    return removed;
}

} // namespace zumo
