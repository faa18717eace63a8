#pragma once
// The temporary file a conversion writes before its output is complete.
//
// Rule: the output "DIR/NAME.EXT" is written as "DIR/.NAME.zvpart-PID.EXT" (PID: the
// helper's process id; an output without extension gives "DIR/.NAME.zvpart-PID").
// The extension stays last because ffmpeg picks the container by it. Only a complete
// output is renamed onto the final name; a failed or stopped run removes its file, and
// a run that starts writing into DIR removes the files of this rule whose process is
// gone (left by a killed run).
#include <string>
#include <sys/types.h>

namespace zumo {

// The temporary path for an output (pure). The part of the name before the marker is
// shortened, by whole UTF-8 characters, so that the name takes at most nameMax bytes.
std::string partPath(const std::string &output, pid_t pid, size_t nameMax);

// True when a file name (no folder) follows the rule; pid receives its process id (pure).
bool parsePartName(const std::string &name, pid_t &pid);

// Removes DIR's regular files of the rule that belong to this user and whose process
// no longer exists (a file of this very process id is an earlier process's: call it
// before making this run's file). Returns how many were removed.
int removeStaleParts(const std::string &dir);

// The folder part of a path ("." when it has none).
std::string folderOf(const std::string &path);

} // namespace zumo
