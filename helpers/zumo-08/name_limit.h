#pragma once
// File names within what the output's file system takes.
#include <cstddef>
#include <string>

namespace zumo {

// The longest file name in bytes that the folder's file system takes (pathconf; 255 when
// it does not tell).
size_t fileNameMax(const std::string &folder);

// The longest start of a UTF-8 text that takes at most maxBytes bytes and cuts no
// character in two (pure).
std::string utf8Prefix(const std::string &text, size_t maxBytes);

} // namespace zumo
