#pragma once

#include <functional>

#include <QFlags>
#include <QLineEdit>

#include "support/Exception.h"

namespace sv {

// A rejected entry, raised only where the field's invalid actions ask for it.
SV_EXCEPTION_CLASS(EValidation, Exception);

// An edit field for a whole number: only digits and signs are typed, the text is
// checked when the field is left (and, on request, entered) and rewritten in its plain
// form; between LowerLimit and UpperLimit when these differ.
class TIntegerEdit final : public QLineEdit
{
    Q_OBJECT

public:
    enum TValidateOption
    {
        veIgnore = 0x1,
        veOnOwnerCloseQuery = 0x2,
        veOnEnter = 0x4,
        veOnExit = 0x8,
        veOnKeyPress = 0x10,
    };
    Q_DECLARE_FLAGS(TValidate, TValidateOption)
    enum TInvalidActionOption
    {
        vaIgnore = 0x1,
        vaNormalize = 0x2,
        vaIgnoreChar = 0x4,
        vaFocusBack = 0x8,
        vaFocusException = 0x10,
        vaOutOfRangeException = 0x20,
        vaInvalidCharException = 0x40,
        vaMsgBox = 0x80,
    };
    Q_DECLARE_FLAGS(TInvalidAction, TInvalidActionOption)

    explicit TIntegerEdit(QWidget* parent = nullptr);

    int UpperLimit = 0;
    int LowerLimit = 0;
    TValidate Validate = TValidate(veOnExit | veOnKeyPress);
    TInvalidAction InvalidAction = TInvalidAction(vaNormalize | vaIgnoreChar | vaFocusBack);
    // May correct the text before it is rejected.
    std::function<void(TIntegerEdit&)> OnInvalidEntry;
    std::function<void(TIntegerEdit&)> OnInvalidRange;
    std::function<void(TIntegerEdit&, QChar)> OnInvalidChar;

    // The trimmed text as a number: 0 when empty, LowerLimit when it is no integer.
    int Value() const;
    // 0 empties the field.
    void SetValue(int value);

    // The check made on leaving the field; true when the text is valid (and then
    // normalised with vaNormalize). Throws EValidation where InvalidAction asks for it.
    bool CheckEntry();
    // Whether a typed character is accepted (with veOnKeyPress: backspace, signs, digits).
    bool AcceptsChar(QChar c) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool IsInteger() const;
    void Reject(int badFrom);
    void CheckQuietly();
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TIntegerEdit::TValidate)
Q_DECLARE_OPERATORS_FOR_FLAGS(TIntegerEdit::TInvalidAction)

} // namespace sv
