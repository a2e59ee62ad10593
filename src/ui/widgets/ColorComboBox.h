#pragma once

#include <QComboBox>

#include "config/Colors.h"

namespace sv {

// A design colour to choose: the named colours of the colour table under translated
// names, each with its swatch, and at the end a custom colour taken from the colour
// dialog. The box holds any colour: one without a name shows as the custom entry.
class TColorComboBox final : public QComboBox
{
    Q_OBJECT

public:
    explicit TColorComboBox(QWidget* parent = nullptr);

    TColor Value() const { return m_value; }
    // Selects the named entry of color, or shows it as the custom entry; no signal.
    void SetValue(TColor color);
    // The names again in the current language ("@clRed@", custom entry "@Custom@").
    void TranslateColorNames();
    int CustomIndex() const { return count() - 1; }

signals:
    // The user chose another colour.
    void ColorChanged(sv::TColor color);

private:
    void Chosen(int index);
    void SetCustomSwatch(TColor color);

    TColor m_value = clBlack;
};

} // namespace sv
