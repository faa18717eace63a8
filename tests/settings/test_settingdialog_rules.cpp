// The settings dialog's rules: stored indices, the replay order of an accepted
// dialog and how a typed size or bit rate is read, refused or becomes a list item.
#include "settings/settingdialog_rules.h"

#include <QtTest>

using namespace settingdialogrules;

// Registering the two enum types lets QTest data columns carry them; addColumn<T> and QFETCH need
// them as metatypes.
Q_DECLARE_METATYPE(TextChoice::Kind)
Q_DECLARE_METATYPE(TypedValue)

class TestSettingDialogRules final : public QObject
{
    Q_OBJECT

private slots:
    // storedIndex reads the entry for an element of the saved list as an int and gives -1 for
    // anything it cannot use. This test covers each way an entry can fail.
    void storedIndexes()
    {
        const QStringList indexes{"3", "-1", "x", "", "12", "-7"};
        // Traced entry by entry: "3" and "12" read as written and "-1" stays -1. "x" and the empty
        // entry cannot be read, so they give -1. "-7" also becomes -1, so every negative number
        // falls back to the same "none" value.
        const QVector<int> expected{3, -1, -1, -1, 12, -1};
        for (int element = 0; element < expected.size(); ++element)
            QCOMPARE(storedIndex(indexes, element), expected.at(element));
        // Element 10 lies past the end of the six entries, so it gives -1 and is never read out of
        // range.
        QCOMPARE(storedIndex(indexes, 10), -1); // a short list
    }

    // replaySteps turns the saved entries of an accepted dialog into the ordered steps that
    // restore it. Each step carries the element, the stored index and whether it is replayed by
    // index or by text.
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
            // Every step's kind is checked: ByText exactly for the size and bit rate elements,
            // ByIndex for every other element.
            QCOMPARE(step.kind, step.element == VSizeIndex || step.element == VBitrateIndex
                                    ? ReplayKind::ByText
                                    : ReplayKind::ByIndex);
        }
        // The seven surviving elements stay in list order, so dropped entries leave no gap that
        // would shift the later ones.
        QCOMPARE(elements, (QVector<int>{0, 1, 3, 4, 7, 8, 10}));
        // Each value is that element's own stored entry. The kept size and bit rate keep their -1
        // because they are replayed by text, not by index.
        QCOMPARE(values, (QVector<int>{1, 2, -1, -1, 0, 3, 1}));

        // With no "-1" entries nothing is dropped. Every entry here equals its element number, so
        // step.index == element shows each step reads its own entry, not its position among the
        // steps.
        const QStringList all{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
        elements.clear();
        for (const ReplayStep &step : replaySteps(all)) {
            QCOMPARE(step.index, int(step.element));
            elements << step.element;
        }
        QCOMPARE(elements, (QVector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    }

    // These rows drive readTypedValue. An accepted row gives the normalised text the dialog keeps;
    // an empty expectation means the text is refused.
    void typedText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<TypedValue>("rule");
        QTest::addColumn<QString>("accepted"); // empty: refused
        const auto size = TypedValue::FrameSize;
        const auto rate = TypedValue::VideoBitrate;
        QTest::newRow("size") << "1000x562" << size << "1000x562";
        // An upper-case X is read as the separator and written back in lower case, so "640X480"
        // and "640x480" end up as the same item.
        QTest::newRow("size upper X") << "640X480" << size << "640x480";
        // Leading zeros are dropped from each side: "0640x0480" becomes "640x480".
        QTest::newRow("size leading zeros") << "0640x0480" << size << "640x480";
        QTest::newRow("size smallest") << "2x2" << size << "2x2";
        // Each side may run from 2 to 16384, and one side at the top bound with the other at the
        // bottom is still taken.
        QTest::newRow("size widest") << "16384x2" << size << "16384x2";
        // The whole picture is also capped. 16384x16128 (264,241,152 pixels) passes, while one
        // more row in the next case adds 16384 pixels and is refused.
        QTest::newRow("size largest picture") << "16384x16128" << size << "16384x16128";
        QTest::newRow("size one pixel more") << "16384x16129" << size << "";
        QTest::newRow("size side too long") << "16385x240" << size << "";
        QTest::newRow("size width too short") << "1x240" << size << "";
        QTest::newRow("size height too short") << "240x1" << size << "";
        QTest::newRow("size zero") << "0x240" << size << "";
        // A width past 32 bits is refused by the side bound rather than read as some smaller
        // number.
        QTest::newRow("size past 32 bits") << "4294967297x240" << size << "";
        // This is 640x480 with fifteen digits in the width. It is refused although its value is
        // valid, so the length of a side's digits is limited as well as its value.
        QTest::newRow("size many digits") << "000000000000640x480" << size << "";
        // Blanks around the separator are not trimmed; any character outside the digits-x-digits
        // form refuses the whole text.
        QTest::newRow("size with blanks") << "1000 x 562" << size << "";
        QTest::newRow("size half") << "1000x" << size << "";
        QTest::newRow("size negative") << "-640x480" << size << "";
        QTest::newRow("size word") << "Auto" << size << "";
        QTest::newRow("size empty") << "" << size << "";
        // Bare digits are taken as kbit/s and get a K appended, so "1800" and "1800K" give the
        // same item.
        QTest::newRow("rate digits get K") << "1800" << rate << "1800K";
        QTest::newRow("rate with K") << "1800K" << rate << "1800K";
        QTest::newRow("rate lower k") << "1800k" << rate << "1800K";
        QTest::newRow("rate lowest") << "1K" << rate << "1K";
        // The largest rate taken is the largest 32-bit signed int. One more, and a number past 64
        // bits, are both refused rather than wrapped.
        QTest::newRow("rate highest") << "2147483647K" << rate << "2147483647K";
        QTest::newRow("rate past the highest") << "2147483648K" << rate << "";
        QTest::newRow("rate past 64 bits") << "99999999999999999999K" << rate << "";
        // Zero, another unit, a lone K and a decimal point are each refused; only a positive whole
        // number of K is taken.
        QTest::newRow("rate zero") << "0K" << rate << "";
        QTest::newRow("rate other unit") << "2M" << rate << "";
        QTest::newRow("rate K alone") << "K" << rate << "";
        QTest::newRow("rate decimal") << "1.5K" << rate << "";
        QTest::newRow("rate word") << "Auto" << rate << "";
    }
    // A reading has either the accepted text or a refusal, never both. The second check holds each
    // row to that.
    void typedText()
    {
        QFETCH(QString, typed);
        QFETCH(TypedValue, rule);
        QFETCH(QString, accepted);
        const TypedReading reading = readTypedValue(typed, rule);
        QCOMPARE(reading.text, accepted);
        // Exactly one of the two: a value or the reason there is none.
        QCOMPARE(reading.refusal.isEmpty(), !accepted.isEmpty());
    }

    // refusalOf judges the text shown in a size or bit rate box against that box's list. An empty
    // refusal means the text is taken; otherwise the message names what is wrong.
    void refusalsName_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<TypedValue>("rule");
        QTest::addColumn<QString>("says"); // empty: taken
        const auto size = TypedValue::FrameSize;
        const auto rate = TypedValue::VideoBitrate;
        // "Auto" is taken because it is a list item, even though it is not a size.
        QTest::newRow("list item") << "Auto" << size << "";
        QTest::newRow("typed size") << "800X600" << size << "";
        QTest::newRow("form of a size") << "huge" << size << "width x height";
        QTest::newRow("size bounds") << "4294967297x240" << size << "2 to 16384";
        // Each side is within 2 to 16384, but 16384x16384 is over the pixel cap, so the refusal
        // names the picture rather than the bounds.
        QTest::newRow("size picture") << "16384x16384" << size << "16384x16384 has more pixels";
        // An empty text is refused while the list has items to choose from.
        QTest::newRow("no size") << "" << size << "Choose or type a video size";
        QTest::newRow("typed rate") << "1800k" << rate << "";
        QTest::newRow("form of a rate") << "fast" << rate << "in kbit/s";
        QTest::newRow("rate bounds") << "2147483648K" << rate << "1K to 2147483647K";
        QTest::newRow("no rate") << "" << rate << "Choose or type a video bit rate";
    }
    void refusalsName()
    {
        QFETCH(QString, shown);
        QFETCH(TypedValue, rule);
        QFETCH(QString, says);
        const QStringList items{"320x240", "1000K", "Auto"};
        const QString refusal = refusalOf(items, shown, rule);
        // contains lets the full message say more than the quoted part, and QVERIFY2 prints the
        // whole refusal when a row fails.
        QVERIFY2(says.isEmpty() ? refusal.isEmpty() : refusal.contains(says), qPrintable(refusal));
        // A list without items has nothing to choose: an empty text is taken.
        QCOMPARE(refusalOf({}, "", rule), QString());
    }

    // chooseByText decides what a by-text replay step does. Select points at an existing item,
    // Append adds the normalised text at the end (index equals the list size), and Skip (-1, no
    // text) leaves the row alone.
    void choiceByText_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<TypedValue>("rule");
        QTest::addColumn<TextChoice::Kind>("kind");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        const auto size = TypedValue::FrameSize;
        const auto rate = TypedValue::VideoBitrate;
        QTest::newRow("list item") << "640x480" << size << TextChoice::Select << 1 << "640x480";
        QTest::newRow("list word") << "Auto" << size << TextChoice::Select << 2 << "Auto";
        QTest::newRow("typed size added") << "1000x562" << size << TextChoice::Append << 3 << "1000x562";
        // The text is normalised before it is matched, so "640X480" selects item 1 instead of
        // adding a duplicate.
        QTest::newRow("typed size is an item") << "640X480" << size << TextChoice::Select << 1 << "640x480";
        // Never the row's former value in place of a text that cannot be used.
        QTest::newRow("bad size") << "huge" << size << TextChoice::Skip << -1 << "";
        QTest::newRow("size out of bounds") << "4294967297x240" << size << TextChoice::Skip << -1 << "";
        QTest::newRow("empty text") << "" << size << TextChoice::Skip << -1 << "";
        // "1000" becomes "1000K" before matching, so it selects the existing first item.
        QTest::newRow("typed digits become an item") << "1000" << rate << TextChoice::Select << 0 << "1000K";
        // "1800k" becomes "1800K", matches no item and is appended at 3, the size of the
        // three-item list.
        QTest::newRow("typed rate added") << "1800k" << rate << TextChoice::Append << 3 << "1800K";
        QTest::newRow("rate out of bounds") << "2147483648K" << rate << TextChoice::Skip << -1 << "";
    }
    void choiceByText()
    {
        QFETCH(QString, shown);
        QFETCH(TypedValue, rule);
        QFETCH(TextChoice::Kind, kind);
        QFETCH(int, index);
        QFETCH(QString, text);
        // Each rule gets a list of its own kind, so the rate rows have bit rates to match against.
        const QStringList items = rule == TypedValue::FrameSize
                                      ? QStringList{"320x240", "640x480", "Auto"}
                                      : QStringList{"1000K", "512K", "Auto"};
        const TextChoice choice = chooseByText(items, shown, rule);
        QCOMPARE(choice.kind, kind);
        QCOMPARE(choice.index, index);
        QCOMPARE(choice.text, text);
    }

    // With no items, an empty text gets no refusal from refusalOf but still gives Skip here,
    // because there is nothing to select. Only a valid typed value is appended, at index 0.
    void emptyListTakesOnlyATypedValue()
    {
        // An audio format offers no sizes.
        const auto size = TypedValue::FrameSize;
        QCOMPARE(chooseByText({}, "", size).kind, TextChoice::Skip);
        QCOMPARE(chooseByText({}, "huge", size).kind, TextChoice::Skip);
        const TextChoice typed = chooseByText({}, "800x600", size);
        QCOMPARE(typed.kind, TextChoice::Append);
        QCOMPARE(typed.index, 0);
    }

    // missingItems returns, in order, the entries of the second list that the first list lacks.
    // These are the typed items a row holds beyond its profile.
    void typedItemsOfARow()
    {
        const QStringList profile{"320x240", "640x480", "Auto"};
        QCOMPARE(missingItems(profile, profile + QStringList{"1000x562", "800x600"}),
                 (QStringList{"1000x562", "800x600"}));
        // An empty row has nothing beyond the profile, so the result is empty.
        QCOMPARE(missingItems(profile, {}), QStringList());
    }
};

// These tests need no widgets, so the runner makes no QApplication.
QTEST_APPLESS_MAIN(TestSettingDialogRules)
#include "test_settingdialog_rules.moc"
