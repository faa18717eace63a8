#pragma once
// Many files probed in one run: "zumo-08 -i A -i B -i C ..." (no output file).
//
// Everything goes to standard error:
//   [zumo-08 probe-set TOKEN N]                 once, first: N inputs follow
// then for each input k = 1..N, in order, in one write as soon as it is probed:
//   [zumo-08 probe TOKEN begin k]
//   ...exactly what "zumo-08 -i" writes for that file alone...
//   [zumo-08 probe TOKEN end k STATUS]
// The end line starts on a line of its own (a line feed is added only when the text
// does not end with one); STATUS is the exit code "zumo-08 -i" gives for that file.
// TOKEN is 32 lowercase hex digits from getrandom(), new in every run, so no file name
// or file content can forge a delimiter line. A damaged input gives its own block and
// the run goes on; the run's exit code is 0.
#include <string>

namespace zumo {

// 32 lowercase hex digits of fresh randomness.
std::string probeSetToken();

std::string probeSetHeader(const std::string &token, size_t count);
// One input's block; text is the single probe's standard error, status its exit code.
std::string probeSetBlock(const std::string &token, size_t k, const std::string &text, int status);

} // namespace zumo
