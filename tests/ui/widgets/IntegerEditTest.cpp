/*
 * Tests for TIntegerEdit. Keystrokes sent through QTest show which characters the field takes. A
 * table of texts set directly checks what CheckEntry reports, how it rewrites the shown text and
 * what Value returns. A second test covers the limits, the OnInvalidRange callback and the
 * exception flag.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "ui/widgets/IntegerEdit.h"

using namespace Qt::StringLiterals;

using namespace sv;

TEST(IntegerEdit, TypingDropsLettersAndLeavingNormalises)
{
    sv::TIntegerEdit edit;
    edit.show();
    QTest::keyClicks(&edit, u"1a2"_s);
    EXPECT_EQ(edit.text(), u"12"_s) << "letters are dropped";

    struct Case
    {
        QString typed;
        QString shown;
        int value;
        bool valid;
    };
    // A sign or leading zeros are removed, so "007" shows as "7". Zero and blank both end as empty
    // text with value 0. "1-2" stays as typed, fails the check and gives 0.
    const Case cases[] = {
        {u"+12"_s, u"12"_s, 12, true}, {u"007"_s, u"7"_s, 7, true},    {u"0"_s, QString(), 0, true},
        {u" "_s, QString(), 0, true},  {u"1-2"_s, u"1-2"_s, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        edit.setText(c.typed);
        EXPECT_EQ(edit.CheckEntry(), c.valid);
        EXPECT_EQ(edit.text(), c.shown);
        EXPECT_EQ(edit.Value(), c.value);
    }
}

TEST(IntegerEdit, RangeIsCheckedOnlyWithDifferentLimits)
{
    sv::TIntegerEdit edit;
    edit.setText(u"500"_s);
    EXPECT_TRUE(edit.CheckEntry()) << "limits 0 and 0: no range";
    // Once the two limits differ the range check is on, so 500 against 1..100 now fails.
    edit.LowerLimit = 1;
    edit.UpperLimit = 100;
    EXPECT_FALSE(edit.CheckEntry());
    edit.OnInvalidRange = [](sv::TIntegerEdit& field) { field.SetValue(100); };
    EXPECT_TRUE(edit.CheckEntry()) << "the event may correct the value";
    EXPECT_EQ(edit.Value(), 100);
    edit.OnInvalidRange = {};
    // With the callback cleared and the exception flag added, an out-of-range value makes
    // CheckEntry throw instead of returning false.
    edit.InvalidAction |= sv::TIntegerEdit::vaOutOfRangeException;
    edit.setText(u"101"_s);
    EXPECT_THROW(edit.CheckEntry(), EValidation);
}
