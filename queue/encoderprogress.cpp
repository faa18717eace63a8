#include "queue/encoderprogress.h"

#include <QRegularExpression>

#include <limits>

namespace {

const QString timeMarker = QStringLiteral("time=");
const QString decodeErrorMarker = QStringLiteral("Error while decoding stream");
const QString notPermittedMarker = QStringLiteral("Operation not permitted");
// The encoder helper's line when a file appeared at the output name during the run:
// "The output is saved as 'PATH': the file 'NAME' appeared during the conversion ...".
const QString savedAsStart = QStringLiteral("The output is saved as '");
const QString savedAsMiddle = QStringLiteral("': the file '");
const QString savedAsEnd = QStringLiteral("' appeared during the conversion and is kept as it is.");
// Its line when the file it was to replace had to be moved aside:
// "The file found at 'PATH' is kept as 'PATH'.".
const QString keptAtStart = QStringLiteral("The file found at '");
const QString keptAtEnd = QStringLiteral("'.");
// The four words that together mark the final statistics line.
const char *const statisticsMarkers[] = {"overhead", "audio:", "headers:", "video:"};

// "time=12.34" (seconds) or "time=00:01:02.50" (clock).
const QRegularExpression timePattern(QStringLiteral("time=\\s*([0-9:.]+)"));

int secondsOfTime(const QString &value)
{
    double total = 0.0;
    for (const QString &part : value.split(QLatin1Char(':')))
        total = total * 60.0 + part.toDouble();
    // A time beyond what an int holds (a damaged timestamp) counts as the most it holds.
    if (!(total > 0.0))
        return 0;
    return total < double(std::numeric_limits<int>::max()) ? int(total)
                                                          : std::numeric_limits<int>::max();
}

bool isStatisticsLine(const QString &line)
{
    for (const char *marker : statisticsMarkers) {
        if (!line.contains(QLatin1String(marker)))
            return false;
    }
    return true;
}

} // namespace

QVector<EncoderEvent> EncoderProgressParser::parseLine(const QString &line)
{
    QVector<EncoderEvent> events;
    // The helper's lines about where files went quote paths, which may hold any of the
    // words below ("time=", the error texts): they are known by their form alone.
    if (line.startsWith(savedAsStart) && line.endsWith(savedAsEnd)) {
        events.append({EncoderEvent::SavedAs, 0, line});
        return events;
    }
    if (line.startsWith(keptAtStart) && line.endsWith(keptAtEnd))
        return events;
    const int timeAt = line.lastIndexOf(timeMarker);
    if (timeAt >= 0) {
        const QRegularExpressionMatch match = timePattern.match(line, timeAt);
        if (match.hasMatch())
            events.append({EncoderEvent::Progress, secondsOfTime(match.captured(1)), line});
    }
    if (isStatisticsLine(line))
        events.append({EncoderEvent::Statistics, 0, line});
    else if (line.contains(decodeErrorMarker))
        events.append({EncoderEvent::DecodeError, 0, line});
    else if (line.contains(notPermittedMarker))
        events.append({EncoderEvent::OperationNotPermitted, 0, line});
    return events;
}

QString EncoderProgressParser::savedOutputPath(const QString &line, const QString &askedOutput)
{
    // Both paths may hold the line's own words: the asked one, known here, is matched
    // whole at the end, and the saved one is all that is left between.
    const QString tail = savedAsMiddle + askedOutput + savedAsEnd;
    if (!line.startsWith(savedAsStart) || !line.endsWith(tail))
        return QString();
    const int length = line.size() - savedAsStart.size() - tail.size();
    return length > 0 ? line.mid(savedAsStart.size(), length) : QString();
}

QString EncoderProgressParser::logMark(const QString &piece, bool lastRowOfList)
{
    if (piece.contains(timeMarker) || piece.contains(decodeErrorMarker)
        || piece.contains(notPermittedMarker))
        return QString();
    if (piece.contains(QLatin1String("overhead")))
        return QStringLiteral("small");
    return lastRowOfList ? QStringLiteral("ALLend") : QString();
}

void EncoderProgressParser::takeLine(const QByteArray &bytes, QVector<EncoderEvent> &events)
{
    const QString line = QString::fromLocal8Bit(bytes);
    if (line.trimmed().isEmpty())
        return;
    const QVector<EncoderEvent> lineEvents = parseLine(line);
    if (lineEvents.isEmpty())
        lastOther = line;
    events += lineEvents;
}

QVector<EncoderEvent> EncoderProgressParser::feed(const QByteArray &chunk)
{
    QVector<EncoderEvent> events;
    pending += chunk;
    int start = 0;
    for (int i = 0; i < pending.size(); ++i) {
        const char c = pending.at(i);
        if (c == '\n' || c == '\r') {
            takeLine(pending.mid(start, i - start), events);
            start = i + 1;
        }
    }
    pending.remove(0, start);
    if (pending.size() > maxPendingBytes) {
        takeLine(pending, events);
        pending.clear();
    }
    return events;
}

QVector<EncoderEvent> EncoderProgressParser::finish()
{
    QVector<EncoderEvent> events;
    takeLine(pending, events);
    pending.clear();
    return events;
}
