/*
 * Turns the helper's framed standard error into Begin and End events. feed appends each chunk to
 * pending, passes every complete line to takeLine, and keeps the unfinished tail for later. finish
 * passes that tail on. takeLine steps through a state kept in token, files, open and ended: the
 * header comes first, then "begin K" for the next file in order, then "end K STATUS" for the open
 * block. Other lines are collected as text while a block is open.
 */
#include "queue/probeset.h"

#include <QList>

namespace {

const QByteArray prefix = "[zumo-08 ";

bool isToken(const QByteArray &word)
{
    // Upper-case hexadecimal digits fail, so a header with them is not taken.
    if (word.size() != 32)
        return false;
    for (char c : word) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

// A whole positive number of at most 9 digits; -1 otherwise.
int number(const QByteArray &word)
{
    // Nine digits at most stays below 2^31, so toInt cannot overflow.
    if (word.isEmpty() || word.size() > 9)
        return -1;
    for (char c : word) {
        if (c < '0' || c > '9')
            return -1;
    }
    return word.toInt();
}

// The words of a marker line "[zumo-08 w1 w2 ...]" without its brackets and
// line end; empty when the line is no marker.
QList<QByteArray> markerWords(QByteArray line)
{
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    if (!line.startsWith(prefix) || !line.endsWith(']'))
        return {};
    // Splitting on single spaces turns a double space into an empty word, so such a line fails
    // every word check and stays text.
    return line.mid(prefix.size(), line.size() - prefix.size() - 1).split(' ');
}

} // namespace

QVector<ProbeSetParser::Event> ProbeSetParser::feed(const QByteArray &chunk)
{
    QVector<Event> events;
    pending += chunk;
    int start = 0;
    // Each line is passed on with its "\n", so a block's text keeps its line ends exactly.
    for (int end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n', start)) {
        takeLine(pending.mid(start, end + 1 - start), events);
        start = end + 1;
    }
    // Only consumed lines are removed; a partial line waits for the next chunk.
    pending.remove(0, start);
    return events;
}

QVector<ProbeSetParser::Event> ProbeSetParser::finish()
{
    QVector<Event> events;
    if (!pending.isEmpty())
        takeLine(pending, events);
    pending.clear();
    return events;
}

void ProbeSetParser::takeLine(const QByteArray &line, QVector<Event> &events)
{
    const QList<QByteArray> words = markerWords(line);
    if (!hasHeader()) {
        // Only the run's first line may give its token; anything before it is ignored.
        if (words.size() == 3 && words.at(0) == "probe-set" && isToken(words.at(1))
            && number(words.at(2)) >= 0) {
            token = words.at(1);
            files = number(words.at(2));
        }
        return;
    }
    const bool ours = words.size() >= 4 && words.at(0) == "probe" && words.at(1) == token;
    if (ours && open == 0 && words.size() == 4 && words.at(2) == "begin"
        && number(words.at(3)) == ended + 1 && ended < files) {
        open = ended + 1;
        text.clear();
        events.append(Event{Event::Begin, open, 0, QByteArray()});
        return;
    }
    if (ours && open > 0 && words.size() == 5 && words.at(2) == "end"
        && number(words.at(3)) == open && number(words.at(4)) >= 0) {
        // The End event carries the collected text without the end marker itself.
        events.append(Event{Event::End, open, number(words.at(4)), text});
        ended = open;
        open = 0;
        text.clear();
        return;
    }
    // A marker that fails these checks, for example one with a wrong K, joins the open block's
    // text. Lines outside any block are dropped.
    if (open > 0)
        text += line;
}
