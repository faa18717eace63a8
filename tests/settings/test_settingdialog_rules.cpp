// The settings dialog's rules: stored indices, the replay order of an accepted
// dialog and how a typed size or bit rate becomes a list item.
#include "settings/settingdialog_rules.h"

#include <QtTest>

using namespace settingdialogrules;

Q_DECLARE_METATYPE(TextChoice::Kind)
Q_DECLARE_METATYPE(TypedValue)

class TestSettingDialogRules final : public QObject
{
    Q_OBJECT

private slots:
    void storedIndexes()
    {
        const QStringList indexes{"3", "-1", "x", "", "12", "-7"};
        const QVector<int> expected{3, -1, -1, -1, 12, -1};
        for (int element = 0; element < expected.size(); ++element)
            QCOMPARE(storedIndex(indexes, element), expected.at(element));
        QCOMPARE(storedIndex(indexes, 10), -1); // a short list
    }

    void replayOrder()
    {
        // Category and format first, then the nine settings in list order; "-1"
        // by-index elements are left out, size and bit rate always replay.
        const QStringList indexes{"1", "2", "-1", "-1", "-1", "-1", "-1", "0", "3", "-1", "1"};
        const QVector<ReplayStep> steps = replaySteps(indexes);
        QVector<int> elements;
        QVector<int> values;
        for (const ReplayStep &step : steps) {
            elements << step.element;
            values << step.index;
            QCOMPARE(step.kind, step.element == VSizeIndex || step.element == VBitrateIndex
                                    ? ReplayKind::ByText
                                    : ReplayKind::ByIndex);
        }
        QCOMPARE(elements, (QVector<int>{0, 1, 3, 4, 7, 8, 10}));
        QCOMPARE(values, (QVector<int>{1, 2, -1, -1, 0, 3, 1}));

        const QStringList all{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
        elements.clear();
        for (const ReplayStep &step : replaySteps(all)) {
            QCOMPARE(step.index, int(step.element));
            elements << step.element;
        }
        QCOMPARE(elements, (QVector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    }

    void typedText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<TypedValue>("rule");
        QTest::addColumn<QString>("accepted");
        QTest::newRow("size") << "1000x562" << TypedValue::FrameSize << "1000x562";
        QTest::newRow("size with blanks") << "1000 x 562" << TypedValue::FrameSize << "";
        QTest::newRow("size upper X") << "1000X562" << TypedValue::FrameSize << "";
        QTest::newRow("size half") << "1000x" << TypedValue::FrameSize << "";
        QTest::newRow("size word") << "Auto" << TypedValue::FrameSize << "";
        QTest::newRow("size empty") << "" << TypedValue::FrameSize << "";
        QTest::newRow("rate digits get K") << "1800" << TypedValue::VideoBitrate << "1800K";
        QTest::newRow("rate with K") << "1800K" << TypedValue::VideoBitrate << "1800K";
        QTest::newRow("rate lower k") << "1800k" << TypedValue::VideoBitrate << "";
        QTest::newRow("rate other unit") << "2M" << TypedValue::VideoBitrate << "";
        QTest::newRow("rate K alone") << "K" << TypedValue::VideoBitrate << "";
        QTest::newRow("rate decimal") << "1.5K" << TypedValue::VideoBitrate << "";
    }
    void typedText()
    {
        QFETCH(QString, typed);
        QFETCH(TypedValue, rule);
        QFETCH(QString, accepted);
        QCOMPARE(acceptedText(typed, rule), accepted);
    }

    void choiceByText_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("previous");
        QTest::addColumn<TypedValue>("rule");
        QTest::addColumn<TextChoice::Kind>("kind");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        const auto size = TypedValue::FrameSize;
        const auto rate = TypedValue::VideoBitrate;
        QTest::newRow("list item") << "640x480" << "320x240" << size << TextChoice::Select << 1 << "640x480";
        QTest::newRow("list word") << "Auto" << "" << size << TextChoice::Select << 2 << "Auto";
        QTest::newRow("typed size added") << "1000x562" << "320x240" << size << TextChoice::Append << 3 << "1000x562";
        QTest::newRow("bad size keeps previous item") << "huge" << "640x480" << size << TextChoice::Select << 1 << "640x480";
        QTest::newRow("bad size keeps previous typed size")
            << "huge" << "800x600" << size << TextChoice::Append << 3 << "800x600";
        QTest::newRow("bad size, no previous") << "huge" << "" << size << TextChoice::Skip << -1 << "";
        QTest::newRow("empty text keeps previous") << "" << "640x480" << size << TextChoice::Select << 1 << "640x480";
        QTest::newRow("empty text, no previous") << "" << "" << size << TextChoice::Skip << -1 << "";
        QTest::newRow("typed digits become an item") << "1000" << "512K" << rate << TextChoice::Select << 0 << "1000K";
        QTest::newRow("typed rate added") << "1800" << "512K" << rate << TextChoice::Append << 3 << "1800K";
        QTest::newRow("bad rate keeps previous") << "fast" << "1000K" << rate << TextChoice::Select << 0 << "1000K";
    }
    void choiceByText()
    {
        QFETCH(QString, shown);
        QFETCH(QString, previous);
        QFETCH(TypedValue, rule);
        QFETCH(TextChoice::Kind, kind);
        QFETCH(int, index);
        QFETCH(QString, text);
        const QStringList items = rule == TypedValue::FrameSize
                                      ? QStringList{"320x240", "640x480", "Auto"}
                                      : QStringList{"1000K", "512K", "Auto"};
        const TextChoice choice = chooseByText(items, shown, previous, rule);
        QCOMPARE(choice.kind, kind);
        QCOMPARE(choice.index, index);
        QCOMPARE(choice.text, text);
    }

    void emptyListKeepsNothing()
    {
        // An audio format offers no sizes: the row's former size is not brought back.
        const auto size = TypedValue::FrameSize;
        QCOMPARE(chooseByText({}, "", "640x480", size).kind, TextChoice::Skip);
        QCOMPARE(chooseByText({}, "huge", "640x480", size).kind, TextChoice::Skip);
        const TextChoice typed = chooseByText({}, "800x600", "640x480", size);
        QCOMPARE(typed.kind, TextChoice::Append);
        QCOMPARE(typed.index, 0);
    }

    void typedItemsOfARow()
    {
        const QStringList profile{"320x240", "640x480", "Auto"};
        QCOMPARE(missingItems(profile, profile + QStringList{"1000x562", "800x600"}),
                 (QStringList{"1000x562", "800x600"}));
        QCOMPARE(missingItems(profile, {}), QStringList());
        QCOMPARE(optionValue({"-i", "a", "-s", "640x480", "out"}, "-s"), QString("640x480"));
        QCOMPARE(optionValue({"-i", "a", "out"}, "-s"), QString());
    }
};

QTEST_APPLESS_MAIN(TestSettingDialogRules)
#include "test_settingdialog_rules.moc"
