/*
 * Appends text to the log's document as plain paragraphs and caps the paragraph count so the
 * oldest lines drop out.
 */
#include "queue/encoderlog.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace encoderlog {

void append(QTextEdit &log, const QString &text)
{
    QTextDocument *document = log.document();
    document->setMaximumBlockCount(maxLogLines);
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    // The first text fills the document's initial empty block.
    if (!document->isEmpty())
        cursor.insertBlock();
    cursor.insertText(text);
}

} // namespace encoderlog
