// The temporary output's name: the extension stays last (ffmpeg picks the container by
// it), and only names of that rule are ever taken for another run's leftovers. The
// numbered name an output takes when its own is taken is numbered as the program
// numbers output names.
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

    void numberedPath_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("numbered");
        QTest::newRow("folder and extension") << "/o/My clip.mp4" << "/o/My clip3.mp4";
        QTest::newRow("two dots") << "/o/a.b.avi" << "/o/a.b3.avi";
        QTest::newRow("no extension") << "/o/clip" << "/o/clip3";
        QTest::newRow("dot in the folder only") << "/o.d/clip" << "/o.d/clip3";
        QTest::newRow("no folder") << "clip.mp3" << "clip3.mp3";
    }
    void numberedPath()
    {
        QFETCH(QString, output);
        QFETCH(QString, numbered);
        QCOMPARE(QString::fromStdString(zumo::numberedPath(output.toStdString(), 3)), numbered);
        const int slash = output.lastIndexOf('/');
        QCOMPARE(output.left(slash + 1) + outputnames::withNumber(output.mid(slash + 1), 3), numbered);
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
