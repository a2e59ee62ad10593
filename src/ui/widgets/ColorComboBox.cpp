/*
 * Offers a design colour as a combo box: one entry per colour table item, each with its swatch and
 * its colour as item data, then a final custom entry. SetValue selects a named entry through
 * findData, or repaints the custom entry's swatch and stores the colour there. Chosen handles the
 * user's picks: a named entry emits at once, while the custom entry opens the colour dialog first.
 */
#include "ColorComboBox.h"

#include <QColorDialog>
#include <QPixmap>

#include "i18n/Translation.h"
#include "ui/dialogs/ModalDialog.h"
#include "ui/widgets/DesignColors.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

constexpr int SwatchSize = 14;

QIcon Swatch(TColor color)
{
    QPixmap pixmap(SwatchSize, SwatchSize);
    pixmap.fill(ToQColor(color));
    return QIcon(pixmap);
}

} // namespace

TColorComboBox::TColorComboBox(QWidget* parent) : QComboBox(parent)
{
    for (const TColorIdent& ident : ColorIdents)
        addItem(Swatch(ident.Value), QString(), ident.Value);
    // The custom entry starts with no data, so findData cannot land on it before a custom colour
    // is stored.
    addItem(QString(), QVariant());
    TranslateColorNames();
    connect(this, &QComboBox::activated, this, &TColorComboBox::Chosen);
    // Selects whichever entry matches the initial colour.
    SetValue(m_value);
}

void TColorComboBox::TranslateColorNames()
{
    for (int index = 0; index < CustomIndex(); ++index)
        setItemText(index, Translate(u"@"_s + QLatin1StringView(ColorIdents[index].Name) + u"@"_s));
    setItemText(CustomIndex(), Translate(u"@Custom@"_s));
}

void TColorComboBox::SetValue(TColor color)
{
    m_value = color;
    const int named = findData(color);
    // After a custom colour has been stored, the custom entry carries it as data. It is skipped
    // here so that the custom path below repaints its swatch.
    if (named >= 0 && named != CustomIndex()) {
        setCurrentIndex(named);
        return;
    }
    SetCustomSwatch(color);
    setCurrentIndex(CustomIndex());
}

void TColorComboBox::SetCustomSwatch(TColor color)
{
    setItemIcon(CustomIndex(), Swatch(color));
    setItemData(CustomIndex(), color);
}

void TColorComboBox::Chosen(int index)
{
    if (index != CustomIndex()) {
        // The item data holds the colour as an integer.
        m_value = itemData(index).toInt();
        emit ColorChanged(m_value);
        return;
    }
    QColorDialog dialog(ToQColor(m_value), this);
    dialog.setObjectName(u"ColorDialog"_s);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (ExecDialog(dialog) != QDialog::Accepted) {
        // Activating the custom entry already moved the selection, so a cancel puts back the
        // previous colour's entry without a signal.
        SetValue(m_value);
        return;
    }
    SetValue(FromQColor(dialog.currentColor()));
    // Emitted even when the dialog returns the colour the box already held.
    emit ColorChanged(m_value);
}

} // namespace sv
