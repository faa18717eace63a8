#pragma once

#include <QString>

class QTextEdit;

// The hidden log of the encoder's output.
namespace encoderlog {

// Lines kept in the log; the oldest lines go first.
constexpr int maxLogLines = 5000;

// Appends text as a new paragraph of plain text: markup in a file name or tag is
// shown as it is and never loads anything. The log keeps at most maxLogLines lines.
void append(QTextEdit &log, const QString &text);

} // namespace encoderlog
