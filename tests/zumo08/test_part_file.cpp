// The temporary output's name: the extension stays last (ffmpeg picks the container by
// it), and only names of that rule are ever taken for another run's leftovers. The
// numbered name an output takes when its own is taken is numbered, and shortened to what
// the folder takes, as the program numbers output names. No name cuts a character in two.
#include "helpers/zumo-08/final_name.h"
#include "helpers/zumo-08/part_file.h"
#include "queue/outputnames.h"

#include <QtTest>

using namespace zumo;

class TestZumo08PartFile final : public QObject
{
    Q_OBJECT
private slots:
    void partPath_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("part");
        QTest::newRow("folder and extension") << "/o/My clip.mp4" << "/o/.My clip.zvpart-4242.mp4";
        QTest::newRow("two dots") << "/o/a.b.avi" << "/o/.a.b.zvpart-4242.avi";
        QTest::newRow("no extension") << "/o/clip" << "/o/.clip.zvpart-4242";
        QTest::newRow("hidden name") << "/o/.clip" << "/o/..clip.zvpart-4242";
        QTest::newRow("dot in the folder only") << "/o.d/clip" << "/o.d/.clip.zvpart-4242";
        QTest::newRow("no folder") << "clip.mp3" << ".clip.zvpart-4242.mp3";
    }
    void partPath()
    {
        QFETCH(QString, output);
        QFETCH(QString, part);
        const std::string made = zumo::partPath(output.toStdString(), 4242, 255);
        QCOMPARE(QString::fromStdString(made), part);
        pid_t pid = 0;
        QVERIFY(parsePartName(made.substr(made.find_last_of('/') + 1), pid));
        QCOMPARE(int(pid), 4242);
    }

    // The name takes at most what the folder takes, and no character is cut in two.
    void longNameFits_data()
    {
        QTest::addColumn<QByteArray>("stem");
        QTest::addColumn<int>("nameMax");
        QTest::addColumn<int>("size");
        QTest::newRow("255 bytes") << QByteArray(251, 'x') << 255 << 255;
        // 231 bytes stay before the marker; the next "é" would take 233.
        QTest::newRow("two-byte characters") << "a" + QString(125, QChar(0xe9)).toUtf8() << 255 << 254;
        QTest::newRow("a smaller limit") << QByteArray(100, 'x') << 64 << 64;
    }
    void longNameFits()
    {
        QFETCH(QByteArray, stem);
        QFETCH(int, nameMax);
        QFETCH(int, size);
        const std::string made = zumo::partPath("/o/" + stem.toStdString() + ".mp4", 2147483647, size_t(nameMax));
        const QByteArray name = QByteArray::fromStdString(made.substr(3));
        QCOMPARE(name.size(), size);
        QVERIFY(name.endsWith(".zvpart-2147483647.mp4"));
        QCOMPARE(QString::fromUtf8(name).toUtf8(), name);
    }

    // Both implementations of the numbering give the same names, within a limit too.
    void numberedPath_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("nameMax"); // -1: none
        QTest::addColumn<QString>("numbered");
        QTest::newRow("folder and extension") << "/o/My clip.mp4" << -1 << "/o/My clip3.mp4";
        QTest::newRow("two dots") << "/o/a.b.avi" << -1 << "/o/a.b3.avi";
        QTest::newRow("no extension") << "/o/clip" << -1 << "/o/clip3";
        QTest::newRow("dot in the folder only") << "/o.d/clip" << -1 << "/o.d/clip3";
        QTest::newRow("no folder") << "clip.mp3" << -1 << "clip3.mp3";
        QTest::newRow("fits exactly") << "/o/abcd.mp4" << 9 << "/o/abcd3.mp4";
        QTest::newRow("over: the stem gives way") << "/o/abcd.mp4" << 8 << "/o/abc3.mp4";
        QTest::newRow("no extension, over") << "/o.d/abcd" << 4 << "/o.d/abc3";
        QTest::newRow("a two-byte character is not cut")
            << QString::fromUtf8("/o/aéé.mp4") << 8 << QString::fromUtf8("/o/aé3.mp4");
        QTest::newRow("not one character fits: as it is") << "/o/ab.mpeg" << 5 << "/o/ab3.mpeg";
    }
    void numberedPath()
    {
        QFETCH(QString, output);
        QFETCH(int, nameMax);
        QFETCH(QString, numbered);
        const size_t limit = nameMax < 0 ? std::string::npos : size_t(nameMax);
        QCOMPARE(QString::fromStdString(zumo::numberedPath(output.toStdString(), 3, limit)), numbered);
        const int slash = output.lastIndexOf('/');
        const QString name = output.mid(slash + 1);
        QCOMPARE(output.left(slash + 1)
                     + (nameMax < 0 ? outputnames::withNumber(name, 3) : outputnames::withNumber(name, 3, nameMax)),
                 numbered);
    }

    void otherNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("no leading dot") << "clip.zvpart-12.mp4";
        QTest::newRow("no number") << ".clip.zvpart-.mp4";
        QTest::newRow("letters after the number") << ".clip.zvpart-12x.mp4";
        QTest::newRow("a copy of a part") << ".clip.zvpart-12.mp4.bak";
        QTest::newRow("process id 0") << ".clip.zvpart-0.mp4";
        QTest::newRow("number too large") << ".clip.zvpart-99999999999.mp4";
    }
    void otherNames()
    {
        QFETCH(QString, name);
        pid_t pid = 0;
        QVERIFY(!parsePartName(name.toStdString(), pid));
    }
};

QTEST_GUILESS_MAIN(TestZumo08PartFile)
#include "test_part_file.moc"
