#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// Reads the encoder helper's answer when it describes several files in one run
// ("-i A -i B ..." without an output). The answer is framed on standard error:
//
//   [zumo-08 probe-set TOKEN N]          first, before any block
//   [zumo-08 probe TOKEN begin K]        for K = 1 .. N, in order
//   ...what "-i" alone writes for file K...
//   [zumo-08 probe TOKEN end K STATUS]   on a line of its own; STATUS: that probe's exit code
//
// TOKEN is 32 lower-case hexadecimal digits, new for every run. Only lines with
// the run's own token are markers, so no file name or tag can forge one: any
// other line, a marker with another token included, is text of the open block.
// Output arrives in pieces that need not end at a line end: an unfinished line is
// kept for the next piece.
class ProbeSetParser
{
public:
    struct Event
    {
        enum Kind { Begin, End };
        Kind kind = Begin;
        int file = 0;     // 1-based, in the order of the run's inputs
        int status = 0;   // End: the probe's exit code
        QByteArray text;  // End: the block's text, exactly as written
        bool operator==(const Event &o) const
        {
            return kind == o.kind && file == o.file && status == o.status && text == o.text;
        }
    };

    QVector<Event> feed(const QByteArray &chunk);
    // Ends the stream: an unfinished last line is read as a whole line.
    QVector<Event> finish();

    // Whether the run's first line has been read, and what it says.
    bool hasHeader() const { return !token.isEmpty(); }
    int fileCount() const { return files; }
    // The block that has begun and not ended; 0 when none.
    int openFile() const { return open; }
    // The last file whose block has ended; 0 when none.
    int endedFile() const { return ended; }

private:
    void takeLine(const QByteArray &line, QVector<Event> &events);

    QByteArray pending;
    QByteArray token;
    int files = 0;
    int open = 0;
    int ended = 0;
    QByteArray text;
};
