#pragma once
// Puts a complete output under its final name, never over a file that someone else
// saved there while the run was writing.
//
// Rule: the temporary file takes the output's name when nothing is there. With "-y" it
// replaces the file that was at that name when the run began (the same file: device
// and inode) and nothing else. Any other file there stays as it is, and the output
// takes the next free numbered name: the number goes just before the last "." of the
// file name (clip.mp4 -> clip1.mp4, clip2.mp4, ...), as the program numbers output
// names, the name shortened before the number when it would be longer than the file
// system takes. Each step is a rename that cannot replace, or an exchange that is
// checked and undone, so a file that appears at any moment is never lost. Where the file
// system has neither the no-replace rename nor hard links, the name is first reserved
// (created exclusively, so it was free) and the output moved onto that reservation with
// a plain rename once the name is seen to hold it still; only a file put there in the
// instant between that check and the move could be replaced.
#include <string>

namespace zumo {

// What was at the output's name when the run began, unless that is a link. It is held
// open while the run lasts, so its device and inode cannot pass to a file saved there
// later (a file removed and saved anew often gets the inode number back).
class StartFile
{
public:
    explicit StartFile(const std::string &path);
    ~StartFile();
    StartFile(const StartFile &) = delete;
    StartFile &operator=(const StartFile &) = delete;

    bool exists() const { return m_fd >= 0; }
    // True when the path itself (a link is not followed) is this very file.
    bool isAt(const std::string &path) const;

private:
    int m_fd = -1;
};

// The path with the number inserted just before the last "." of its file name, or at
// its end when the file name has none (pure). When the file name would take more than
// nameMax bytes, the part before the number is shortened by whole UTF-8 characters (not
// when not even one character of it would stay).
std::string numberedPath(const std::string &path, int number, size_t nameMax = std::string::npos);

struct Placement
{
    bool ok = false;
    std::string path;        // where the output is now
    std::string keptAs;      // a file found at the output's name that had to move (rare)
    std::string error;       // why it failed (the output's own path is not repeated)
    int errorCode = 0;       // the system's error number of that failure, when it has one
    bool partHoldsOther = false;   // failed, and the temporary name now holds that file
};

// The calls of the placement that a file system may refuse; tests put stand-ins in their
// place to play a file system that has neither the no-replace rename nor hard links.
struct PlacementCalls
{
    int (*renameat2)(int, const char *, int, const char *, unsigned int);
    int (*link)(const char *, const char *);
    int (*rename)(const char *, const char *);
};
PlacementCalls &placementCalls();

// Moves `part` to `output` by the rule; `atStart` is what was at `output` when the run
// began.
Placement placeOutput(const std::string &part, const std::string &output, bool overwrite,
                      const StartFile &atStart);

} // namespace zumo
