/*
 * Checks that encoderlog::append adds each line as plain text, never as markup, and caps the log
 * at maxLogLines blocks by dropping the oldest.
 */
#include "queue/encoderlog.h"

#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

class TestEncoderLog final : public QObject
{
    Q_OBJECT

private slots:
    void markupStaysText();
    void keepsNewestLines();
};

void TestEncoderLog::markupStaysText()
{
    QTextEdit log;
    // A file name holding tags: appended as HTML, the img element would show up in toHtml.
    const QString crafted = QStringLiteral("Input #0, from '<img src=\"/etc/hostname\"><b>x</b>.avi':");
    encoderlog::append(log, QStringLiteral("first"));
    encoderlog::append(log, crafted);
    QCOMPARE(log.toPlainText(), QStringLiteral("first\n") + crafted);
    QVERIFY(!log.toHtml().contains(QStringLiteral("<img")));
}

void TestEncoderLog::keepsNewestLines()
{
    QTextEdit log;
    for (int i = 0; i < encoderlog::maxLogLines + 50; ++i)
        encoderlog::append(log, QString::number(i));
    QCOMPARE(log.document()->blockCount(), encoderlog::maxLogLines);
    QCOMPARE(log.document()->lastBlock().text(), QString::number(encoderlog::maxLogLines + 49));
    QCOMPARE(log.document()->firstBlock().text(), QStringLiteral("50"));
}

QTEST_MAIN(TestEncoderLog)
#include "test_encoder_log.moc"
