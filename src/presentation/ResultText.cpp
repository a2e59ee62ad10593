/*
 * Turns one starter record into the result text shown on screen, and builds the SQL start-state
 * conditions. GetResultText first asks HasJumpOffResult whether the record has a jump-off result.
 * If the starter is out with a code, it shows the elimination text. Otherwise it formats by PRART:
 * faults and time, a single mark, or separately judged marks. A jump-off result gets a trailing
 * "*". Every number goes through FormatResultNumber, which rounds in decimal and always uses "."
 * and ","; FormatLocalNumber then swaps in the locale's decimal point.
 */
#include "presentation/ResultText.h"

#include "i18n/Translation.h"
#include "support/Exception.h"
#include "support/Tools.h"

#include <QLocale>
#include <cmath>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace sv {

namespace {

QString quotedState(char16_t state)
{
    // Wraps the one-character start state in single quotes so it can stand as an SQL literal in
    // the filters below.
    return u"'"_s + QChar(state) + u"'"_s;
}

// The numbers of a result are read this way: blanks count 0, the rest tolerantly.
double number(const TStarterRecord& record, const QString& field)
{
    return ReadNumber(TrimControls(record.FieldText(field)).toString());
}

bool isOut(const TStarterRecord& record)
{
    const QString state = record.FieldText(u"SBEREIT"_s);
    return !state.isEmpty() && state.at(0) == QChar(StartStateOut);
}

QString formatFaults(double value)
{
    return FormatResultNumber(value, 2, true);
}

QString singleMarkText(const TStarterRecord& record, int jumpOffCount, bool jumpOff)
{
    if (jumpOffCount > 0) {
        // The jump-off mark stands as entered; one "*" here and one for every jump-off
        // result make the "**" the audience knows from this discipline.
        if (jumpOff)
            return record.FieldText(u"DRE_C"_s) + u'*';
        return record.FieldText(u"DRE_H"_s);
    }
    // Without jump-offs the mark less the FEHLER5 deduction is shown with one decimal, e.g. DRE_H
    // 7.5 and FEHLER5 0.5 give "7.0".
    return FormatResultNumber(number(record, u"DRE_H"_s) - number(record, u"FEHLER5"_s), 1, false);
}

QString separateJudgingText(std::uint8_t disciplineKind, const TStarterRecord& record)
{
    double sum = 0;
    for (const QString& field : {u"DRE_E"_s, u"DRE_H"_s, u"DRE_C"_s, u"DRE_M"_s, u"DRE_B"_s})
        sum += number(record, field);
    // Discipline kinds 1 and 2 show the total with two decimals plus any time penalty in
    // parentheses; every other kind shows a grouped three-decimal total.
    const bool horseTest = disciplineKind == 1 || disciplineKind == 2;
    if (!horseTest)
        return FormatResultNumber(sum, 3, true);
    QString text = FormatResultNumber(sum, 2, true);
    const double timePenalty = number(record, u"ZEITFEHL1"_s);
    if (timePenalty != 0)
        text += u" ("_s + FormatResultNumber(timePenalty, 1, false) + u')';
    return text;
}

QString faultsAndTimeText(const QString& SPEZIAL, const TStarterRecord& record, bool jumpOff)
{
    double faults = 0;
    double timeFaults = 0;
    double time = 0;
    // Code "07" reads none of the main-round figures, so it shows only the mark and, in a
    // jump-off, the jump-off figures.
    if (SPEZIAL != u"07") {
        faults = number(record, u"FEHLER"_s);
        const QString timeFaultsText = TrimControls(record.FieldText(u"ZEITFEHL1"_s)).toString();
        timeFaults = ReadNumber(timeFaultsText);
        // Under code "03" a non-empty time-fault entry counts negatively; a blank one is 0 either
        // way.
        if (SPEZIAL == u"03" && !timeFaultsText.isEmpty())
            timeFaults = -timeFaults;
        time = number(record, u"ZEIT1"_s);
    }
    double faults3 = 0;
    double timeFaults3 = 0;
    double time3 = 0;
    if (jumpOff) {
        faults3 = number(record, u"FEHLER3"_s);
        timeFaults3 = number(record, u"ZEITFEHL3"_s);
        time3 = number(record, u"ZEIT3"_s);
    }

    // Code "08" adds faults, time faults and time into one number and ignores any jump-off
    // figures.
    if (SPEZIAL == u"08")
        return formatFaults(faults + timeFaults + time);

    QString text;
    if (SPEZIAL == u"05" || SPEZIAL == u"07") {
        text = u"WN:"_s + record.FieldText(u"DRE_H"_s);
        if (SPEZIAL == u"05")
            text += u" - "_s;
    }
    if (jumpOff) {
        if (SPEZIAL == u"07")
            text += u" - "_s;
        // Code "10" carries the main round's faults into the jump-off fault count.
        if (SPEZIAL == u"10")
            faults3 += faults;
        text += formatFaults(faults3 + timeFaults3) + u'/' + formatFaults(time3);
    } else if (SPEZIAL != u"07") {
        text += formatFaults(faults + timeFaults) + u'/' + formatFaults(time);
    }

    // Codes "12" and "09" prefix the mark with two decimals to the faults/time text built above.
    if (SPEZIAL == u"12" || SPEZIAL == u"09")
        text = u" WN:"_s + FormatResultNumber(number(record, u"DRE_H"_s), 2, false) + u" - "_s + text;

    // Code "13" replaces all text built so far with the mark less faults and time penalty. A
    // negative penalty shows as "+", e.g. mark 8, faults 0.5, penalty -0.3 give "7.80
    // (7.50+0.30)".
    if (SPEZIAL == u"13") {
        const double mark = number(record, u"DRE_H"_s);
        const double markFaults = number(record, u"FEHLER"_s);
        const double markTime = number(record, u"ZEITFEHL1"_s);
        text = FormatResultNumber(mark - markFaults - markTime, 2, false);
        if (markTime != 0)
            text += u" ("_s + FormatResultNumber(mark - markFaults, 2, false) + (markTime < 0 ? u'+' : u'-') +
                    FormatResultNumber(std::abs(markTime), 2, false) + u')';
    }
    return text;
}

} // namespace

const QString& StartFieldFilter()
{
    // Built once on first call and reused by every later caller.
    static const QString filter = u"(SBEREIT="_s + quotedState(StartStateActive) + u" OR SBEREIT="_s +
                                  quotedState(StartStateOut) + u')';
    return filter;
}

const QString& PendingFilter()
{
    static const QString filter = u"(SBEREIT="_s + quotedState(StartStateActive) + u" AND PLATZ=''"_s + u')';
    return filter;
}

const QString& ResultFilter()
{
    static const QString filter = u"((SBEREIT="_s + quotedState(StartStateActive) + u" AND PLATZ<>''"_s +
                                  u") OR "_s + u"(SBEREIT="_s + quotedState(StartStateOut) +
                                  u" AND AUSGRUND<>''"_s + u"))"_s;
    return filter;
}

QString EliminationText(const QString& code)
{
    if (code == u"1")
        return Translate(u"{Ausgeschieden}"_s);
    if (code == u"2")
        return Translate(u"{Aufgegeben}"_s);
    if (code == u"4")
        return Translate(u"{Disqualifiziert}"_s);
    if (code == u"5")
        return Translate(u"{Ausschluß}"_s);
    // Any code other than the four known ones is returned unchanged.
    return code;
}

bool HasJumpOffResult(const QString& PRART, const TStarterRecord& record, int jumpOffCount)
{
    if (PRART == u"DSG" || jumpOffCount <= 0)
        return false;
    try {
        // DS keeps its jump-off mark in DRE_C; the other disciplines count any non-blank jump-off
        // field.
        if (PRART == u"DS")
            return !TrimControls(record.FieldText(u"DRE_C"_s)).isEmpty();
        for (const QString& field : {u"STECHEN"_s, u"FEHLER3"_s, u"ZEITFEHL3"_s, u"ZEIT3"_s})
            if (!TrimControls(record.FieldText(field)).isEmpty())
                return true;
        return false;
    } catch (const Exception&) {
        // A record without the jump-off fields has no jump-off result.
        return false;
    }
}

QString GetResultText(const QString& PRART, const QString& DIS, const QString& SPEZIAL,
                      std::uint8_t disciplineKind, const TStarterRecord& record, int jumpOffCount)
{
    Q_UNUSED(DIS);
    const bool jumpOff = HasJumpOffResult(PRART, record, jumpOffCount);
    // In a jump-off the elimination code is read from STECHEN, so a main-round AUSGRUND does not
    // mark a jump-off result as out.
    const QString code = TrimControls(record.FieldText(jumpOff ? u"STECHEN"_s : u"AUSGRUND"_s)).toString();
    QString text;
    // A PRART matched by no branch leaves the text empty, so a jump-off result then reads just
    // "*".
    if (!code.isEmpty() && isOut(record))
        text = EliminationText(code);
    else if (PRART == u"SP" || PRART == u"FAH")
        text = faultsAndTimeText(SPEZIAL, record, jumpOff);
    else if (PRART == u"DS")
        text = singleMarkText(record, jumpOffCount, jumpOff);
    else if (PRART == u"DSG")
        text = separateJudgingText(disciplineKind, record);
    if (jumpOff)
        text += u'*';
    return text;
}

QString FormatResultNumber(double value, int decimals, bool grouped)
{
    // Rounded in decimal, halves away from zero: the value is first fixed to nine
    // decimals so that 1.005 (stored as 1.00499...) still rounds up to 1.01.
    static constexpr double fixedScale = 1e9;
    double scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const double magnitude = std::abs(value);
    std::int64_t units = 0;
    // Below 1e9 the value times 1e9 still fits in 64 bits. With two decimals the step is 1e7, so
    // 1.005 gives (1005000000 + 5000000) / 1e7 = 101 units, which prints as "1.01".
    if (magnitude < 1e9) {
        const auto fixed = std::llround(magnitude * fixedScale);
        const auto step = static_cast<std::int64_t>(fixedScale / scale);
        units = (fixed + step / 2) / step;
    } else {
        units = static_cast<std::int64_t>(std::round(magnitude * scale));
    }
    const auto divisor = static_cast<std::int64_t>(scale);
    QString integral = QString::number(units / divisor);
    if (grouped)
        for (qsizetype pos = integral.size() - 3; pos > 0; pos -= 3)
            integral.insert(pos, u',');
    // The minus sign appears only when the rounded value is non-zero, so -0.004 with two decimals
    // prints "0.00".
    QString text = (value < 0 && units != 0) ? u"-"_s + integral : integral;
    if (decimals > 0)
        text += u'.' + QString::number(units % divisor).rightJustified(decimals, u'0');
    return text;
}

QString FormatLocalNumber(double value, int decimals)
{
    // Replacing "." is unambiguous here because the text is formatted without grouping.
    return FormatResultNumber(value, decimals, false).replace(u'.', QLocale().decimalPoint());
}

} // namespace sv
