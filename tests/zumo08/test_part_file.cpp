// The temporary output's name: the extension stays last (ffmpeg picks the container by
// it), and only names of that rule are ever taken for another run's leftovers.
#include "helpers/zumo-08/part_file.h"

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
        const std::string made = zumo::partPath(output.toStdString(), 4242);
        QCOMPARE(QString::fromStdString(made), part);
        pid_t pid = 0;
        QVERIFY(parsePartName(made.substr(made.find_last_of('/') + 1), pid));
        QCOMPARE(int(pid), 4242);
    }

    void longNameFits()
    {
        const std::string made = zumo::partPath("/o/" + std::string(255 - 4, 'x') + ".mp4", 2147483647);
        const std::string name = made.substr(3);
        QCOMPARE(int(name.size()), 255);
        QVERIFY(name.compare(name.size() - 22, 22, ".zvpart-2147483647.mp4") == 0);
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
