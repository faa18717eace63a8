/*
 * Tests SingleInstanceChannel, in which channels that share a key share a segment: the first
 * channel with a key attaches and reports no running instance, a later one reports isRunning and
 * can write a message, and the first one's checkForMessage emits messageAvailable once for each
 * waiting message. Keys include the test's pid so that separate runs never share a segment. For
 * the case of a first instance killed with SIGKILL, the binary starts a copy of itself with
 * --hold-channel, which claims the channel, prints "ready" and waits to be killed.
 */
#include "app/singleinstance.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <unistd.h>

// Run as "--hold-channel KEY", this program owns the channel until it is killed.
static int holdChannel(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SingleInstanceChannel channel(QString::fromLocal8Bit(argv[2]));
    // Exits with 2 if another channel with this key already runs or the segment could not be
    // attached, so the parent never sees "ready" from a holder that does not own the channel.
    if (channel.isRunning() || !channel.isAttached())
        return 2;
    fputs("ready\n", stdout);
    fflush(stdout);
    // 600 sleeps of 100 ms give a cap of about 60 seconds if the parent never kills it.
    for (int i = 0; i < 600; ++i) // bounded: the test kills it long before
        usleep(100 * 1000);
    return 0;
}

class TestSingleInstance final : public QObject
{
    Q_OBJECT

    static QString uniqueKey(const char *name)
    {
        return QStringLiteral("zv-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(name);
    }

private slots:
    void messagePassesBetweenChannels_data()
    {
        QTest::addColumn<QString>("message");
        QTest::newRow("program's message") << QStringLiteral("message from other instance.");
        QTest::newRow("non-ASCII") << QStringLiteral("Grüße, 你好, Привет");
        QTest::newRow("empty") << QString();
    }
    void messagePassesBetweenChannels()
    {
        QFETCH(QString, message);
        // The data tag gives every row its own key, so one row's leftover message cannot reach the
        // next row.
        const QString key = uniqueKey(QTest::currentDataTag());
        SingleInstanceChannel first(key);
        QVERIFY(first.isAttached());
        QVERIFY(!first.isRunning());
        // With no other instance running there is no one to send to, and the send reports failure.
        QVERIFY(!first.sendMessage(QStringLiteral("to nobody")));
        QSignalSpy received(&first, &SingleInstanceChannel::messageAvailable);

        first.checkForMessage();
        QCOMPARE(received.count(), 0); // nothing waiting

        {
            // The second channel is destroyed before the read, so the message must outlive its
            // sender.
            SingleInstanceChannel second(key);
            QVERIFY(second.isRunning());
            QVERIFY(second.sendMessage(message));
        }
        first.checkForMessage();
        QCOMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toString(), message);
        first.checkForMessage();
        QCOMPARE(received.count(), 1); // the flag was reset with the read
    }

    // A shorter later message ends at its own NUL: no tail of the longer one shows.
    void laterShorterMessage()
    {
        const QString key = uniqueKey("shorter");
        SingleInstanceChannel first(key);
        QSignalSpy received(&first, &SingleInstanceChannel::messageAvailable);
        SingleInstanceChannel second(key);
        // Two sends before a single check give one signal that carries only the later text.
        QVERIFY(second.sendMessage(QStringLiteral("a rather long message")));
        QVERIFY(second.sendMessage(QStringLiteral("short")));
        first.checkForMessage();
        QCOMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toString(), QStringLiteral("short"));
    }

    void longMessageIsClipped()
    {
        const QString key = uniqueKey("long");
        SingleInstanceChannel first(key);
        QSignalSpy received(&first, &SingleInstanceChannel::messageAvailable);
        SingleInstanceChannel second(key);
        QVERIFY(second.sendMessage(QString(1000, QLatin1Char('x'))));
        first.checkForMessage();
        QCOMPARE(received.count(), 1);
        // 1000 characters arrive clipped to segmentSize - 1, one short of the segment size, with
        // the last place kept for the terminating NUL.
        QCOMPARE(received.at(0).at(0).toString(),
                 QString(SingleInstanceChannel::segmentSize - 1, QLatin1Char('x')));
    }

    // A first instance killed with SIGKILL leaves its segment behind; the next
    // start must run as the first instance, not send into the void.
    void staleSegmentDoesNotBlock()
    {
        const QString key = uniqueKey("stale");
        QProcess holder;
        holder.start(QCoreApplication::applicationFilePath(), {"--hold-channel", key});
        QVERIFY(holder.waitForStarted(5000));
        // Waiting for "ready" ensures the child already owns the channel before the isRunning
        // check below.
        QVERIFY(holder.waitForReadyRead(5000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("ready"));
        {
            // Scoped so that this channel is released before the holder is killed, leaving only
            // the killed holder's segment behind.
            SingleInstanceChannel whileAlive(key);
            QVERIFY(whileAlive.isRunning());
        }
        holder.kill(); // SIGKILL to our own child
        QVERIFY(holder.waitForFinished(5000));

        // The first channel after the kill must take over as the first instance, and a channel
        // opened after it must then see it running.
        SingleInstanceChannel next(key);
        QVERIFY(!next.isRunning());
        QVERIFY(next.isAttached());
        SingleInstanceChannel later(key);
        QVERIFY(later.isRunning());
    }
};

int main(int argc, char **argv)
{
    // Only exactly "--hold-channel KEY" selects the holder role; any other arguments go to QTest.
    if (argc == 3 && qstrcmp(argv[1], "--hold-channel") == 0)
        return holdChannel(argc, argv);
    QCoreApplication app(argc, argv);
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_singleinstance.moc"
