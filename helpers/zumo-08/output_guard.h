#pragma once
// Keeps a conversion from writing over one of its own inputs, and removes what a
// failed conversion left behind.
#include <string>
#include <sys/types.h>
#include <vector>

namespace zumo {

// True when both paths name one existing file (same device and inode, links followed).
bool sameFile(const std::string &a, const std::string &b);

class OutputGuard
{
public:
    explicit OutputGuard(std::string output);
    bool overwritesAny(const std::vector<std::string> &inputs) const;
    // After a failed run: removes the output when it is a regular file that this run
    // created or changed. Devices, pipes and untouched files stay.
    void removeLeftovers() const;

private:
    std::string m_output;
    bool m_existed = false;
    bool m_regular = false;
    dev_t m_dev = 0;
    ino_t m_ino = 0;
    long long m_size = 0;
    long long m_mtimeNs = 0;
};

} // namespace zumo
