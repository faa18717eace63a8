/*
 * Compares file identities by device and inode, and snapshots the output before a run so that
 * removeLeftovers can tell whether the run created or changed it.
 */
#include "helpers/zumo-08/output_guard.h"

#include <sys/stat.h>
#include <unistd.h>

namespace zumo {

bool sameFile(const std::string &a, const std::string &b)
{
    struct stat sa, sb;
    // A path that cannot be stat'ed matches nothing, so a missing output never counts as one of
    // the inputs.
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

OutputGuard::OutputGuard(std::string output) : m_output(std::move(output))
{
    struct stat st;
    if (::stat(m_output.c_str(), &st) == 0) {
        m_existed = true;
        m_regular = S_ISREG(st.st_mode);
        m_dev = st.st_dev;
        m_ino = st.st_ino;
        m_size = st.st_size;
        m_mtimeNs = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    }
}

bool OutputGuard::overwritesAny(const std::vector<std::string> &inputs) const
{
    for (const std::string &in : inputs)
        if (!in.empty() && sameFile(m_output, in))
            return true;
    return false;
}

void OutputGuard::removeLeftovers() const
{
    struct stat st;
    // lstat keeps a symbolic link at the output from being followed; the link itself is not
    // regular and stays.
    if (::lstat(m_output.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    const long long mtime = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    const bool changed = !m_existed || !m_regular || st.st_dev != m_dev || st.st_ino != m_ino
        || st.st_size != m_size || mtime != m_mtimeNs;
    if (changed)
        ::unlink(m_output.c_str());
}

} // namespace zumo
