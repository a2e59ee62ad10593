#pragma once

#include <QString>
#include <cstdint>

namespace sv {

// One starter record of the entries table, as the list builders walk it. Field
// values come decoded and right-trimmed; a field the record lacks raises DataError.
class TStarterRecord
{
public:
    virtual ~TStarterRecord() = default;
    virtual QString FieldText(const QString& name) const = 0;
};

// Start states: the one-character SBEREIT values.
inline constexpr char16_t StartStateActive = 17; // in the start field
inline constexpr char16_t StartStateOut = 18;    // no placing (eliminated, retired, ...)

// The three SQL conditions built from the start states, used verbatim in WHERE clauses.
const QString& StartFieldFilter(); // active or out
const QString& PendingFilter();    // active and not yet placed
const QString& ResultFilter();     // placed, or out with an elimination code

// The translated text of an elimination code ("1", "2", "4", "5"); other codes
// are shown as they stand.
QString EliminationText(const QString& code);

// True when the starter has a jump-off result (never for DSG or without jump-off data).
bool HasJumpOffResult(const QString& PRART, const TStarterRecord& record, int jumpOffCount);

// The result text of one starter; "." decimals and "," grouping whatever the locale.
QString GetResultText(const QString& PRART, const QString& DIS, const QString& SPEZIAL,
                      std::uint8_t disciplineKind, const TStarterRecord& record, int jumpOffCount);

// Picture formats "#0.0", "#0.00", "#,##0.00", "#,##0.000": digits after the point,
// grouping by thousands or not, halves rounded away from zero, "." and ",".
QString FormatResultNumber(double value, int decimals, bool grouped);
// The same rounding without grouping, with the display language's decimal separator (the
// percentages and shares on screen).
QString FormatLocalNumber(double value, int decimals);

} // namespace sv
