#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// What one line of the encoder's output during a conversion reports.
struct EncoderEvent
{
    enum Kind {
        Progress,              // "time=SECONDS": seconds of the source converted so far
        Statistics,            // the final statistics line: the row is done
        DecodeError,           // "Error while decoding stream"
        OperationNotPermitted, // "Operation not permitted" (as from a full disk)
        SavedAs                // the output went to another name: a file appeared at its own
    };
    Kind kind = Progress;
    int seconds = 0;           // Progress: whole seconds, truncated
    QString line;              // the line that gave the event

    bool operator==(const EncoderEvent &o) const
    {
        return kind == o.kind && seconds == o.seconds && line == o.line;
    }
};

// Reads the encoder's output during a conversion. Output arrives in pieces that
// need not end at a line end: feed() splits complete lines at "\r" and "\n",
// keeps an unfinished line for the next piece, and returns the events of the
// complete lines in order. A line may give two events (progress and statistics).
// Bytes are decoded with the locale's codec once a line is whole, so a
// character split between two pieces is read correctly.
class EncoderProgressParser
{
public:
    QVector<EncoderEvent> feed(const QByteArray &chunk);
    // Ends the stream: the unfinished line, if any, is read as a whole line.
    QVector<EncoderEvent> finish();
    // The last line that gave no event (a failing encoder's last words).
    QString lastOtherLine() const { return lastOther; }

    // The events of one complete line.
    static QVector<EncoderEvent> parseLine(const QString &line);
    // The path a SavedAs line names for the output asked for ("" for any other line,
    // or one about another output).
    static QString savedOutputPath(const QString &line, const QString &askedOutput);

    // The hidden log's word for one piece of output as it was read, when the piece
    // has no "time=" and reports no error: "small" when it carries the final
    // statistics ("overhead"), else "ALLend" when it comes from the list's last row;
    // "" in every other case.
    static QString logMark(const QString &piece, bool lastRowOfList);

    // Longest unfinished line kept between pieces; longer ones are read as they are.
    static constexpr int maxPendingBytes = 64 * 1024;

private:
    void takeLine(const QByteArray &bytes, QVector<EncoderEvent> &events);

    QByteArray pending;
    QString lastOther;
};
