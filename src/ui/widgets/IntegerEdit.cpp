/*
 * Holds an optional signed whole number in a line edit. keyPressEvent screens typed characters
 * through AcceptsChar. Depending on the Validate flags, the focus handlers run CheckEntry through
 * CheckQuietly. CheckEntry first tests the trimmed text for an integer and then for the
 * LowerLimit..UpperLimit range. OnInvalidEntry and OnInvalidRange get a chance to correct the text
 * before Reject selects the offending part. An empty field is valid and reads as 0, and SetValue
 * writes 0 back as an empty field.
 */
#include "IntegerEdit.h"

#include <QKeyEvent>

#include "ui/dialogs/MessageTools.h"

using namespace Qt::StringLiterals;

namespace sv {

TIntegerEdit::TIntegerEdit(QWidget* parent) : QLineEdit(parent) {}

bool TIntegerEdit::IsInteger() const
{
    const QString value = text().trimmed();
    // Empty text counts as an integer, so ok starts true and toInt is skipped.
    bool ok = value.isEmpty();
    if (!ok)
        value.toInt(&ok);
    return ok;
}

int TIntegerEdit::Value() const
{
    const QString value = text().trimmed();
    if (value.isEmpty())
        return 0;
    bool ok = false;
    const int number = value.toInt(&ok);
    // Text such as "abc" gives LowerLimit rather than 0.
    return ok ? number : LowerLimit;
}

void TIntegerEdit::SetValue(int value)
{
    // Zero is shown as an empty field, which Value reads back as 0.
    setText(value == 0 ? QString() : QString::number(value));
}

bool TIntegerEdit::AcceptsChar(QChar c) const
{
    if (!(Validate & veOnKeyPress))
        return true;
    return c == u'\b' || c == u'+' || c == u'-' || c.isDigit();
}

void TIntegerEdit::Reject(int badFrom)
{
    if (InvalidAction & vaFocusBack) {
        setFocus();
        // Selects from badFrom to the end of the text, so Reject(0) selects all of it.
        setSelection(badFrom, int(text().size()) - badFrom);
    }
}

bool TIntegerEdit::CheckEntry()
{
    if (!IsInteger()) {
        if (InvalidAction & vaMsgBox)
            ShowMessageCentered(u"Ungültiger Integer-Wert \""_s + text() + u"\""_s);
        // With no action flags at all, or with vaIgnore, the entry is refused without handler,
        // focus change or exception.
        if (InvalidAction == TInvalidAction() || (InvalidAction & vaIgnore))
            return false;
        if (OnInvalidEntry)
            OnInvalidEntry(*this);
        // Tested again because OnInvalidEntry may have corrected the text.
        if (!IsInteger()) {
            int bad = 0;
            // Finds the first character AcceptsChar refuses: for "12a4" bad is 2 and "a4" gets
            // selected; without veOnKeyPress every character passes and the selection is empty.
            while (bad < text().size() && AcceptsChar(text().at(bad)))
                ++bad;
            Reject(bad);
            if (InvalidAction & vaFocusException)
                throw EValidation(u"Invalid entry %1 in field %2"_s.arg(text(), objectName()));
            return false;
        }
    }
    // The range applies only when LowerLimit < UpperLimit, so the default 0..0 turns it off; with
    // 1..10 an empty field (0) is out of range too.
    if (LowerLimit < UpperLimit && (Value() < LowerLimit || Value() > UpperLimit)) {
        if (OnInvalidRange)
            OnInvalidRange(*this);
        if (Value() < LowerLimit || Value() > UpperLimit) {
            Reject(0);
            if (InvalidAction & vaOutOfRangeException)
                throw EValidation(u"Value %1 out of range %2..%3 in field %4"_s.arg(text())
                                      .arg(LowerLimit)
                                      .arg(UpperLimit)
                                      .arg(objectName()));
            return false;
        }
    }
    // Rewrites " +007 " as "7", and "0" as an empty field.
    if (InvalidAction & vaNormalize)
        SetValue(Value());
    return true;
}

void TIntegerEdit::CheckQuietly()
{
    // Errors cannot travel through the event loop: the message box stands for them.
    try {
        CheckEntry();
    } catch (const EValidation& error) {
        ShowMessageCentered(error.Message());
    }
}

void TIntegerEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    // Only one printable character is screened, so control and navigation keys always reach
    // QLineEdit.
    if (typed.size() == 1 && typed.at(0).isPrint() && !AcceptsChar(typed.at(0))) {
        if (OnInvalidChar)
            OnInvalidChar(*this, typed.at(0));
        if (InvalidAction & vaInvalidCharException)
            ShowMessageCentered(u"Invalid character %1 in input!"_s.arg(typed));
        // Without vaIgnoreChar the refused character is still inserted after the handler and
        // message.
        if (InvalidAction & vaIgnoreChar)
            return;
    }
    QLineEdit::keyPressEvent(event);
}

void TIntegerEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (Validate & veOnEnter)
        CheckQuietly();
}

void TIntegerEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (Validate & veOnExit)
        CheckQuietly();
}

} // namespace sv
