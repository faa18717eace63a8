#include "helpers/zumo-08/name_limit.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <unistd.h>

namespace zumo {

size_t fileNameMax(const std::string &folder)
{
    errno = 0;
    const long max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (max > 0)
        return size_t(max);
    return max < 0 && errno == 0 ? SIZE_MAX : NAME_MAX;   // no limit, or it cannot tell
}

std::string utf8Prefix(const std::string &text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    size_t cut = maxBytes;
    // A byte 10xxxxxx continues the character before it.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut);
}

} // namespace zumo
