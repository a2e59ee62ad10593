#include "FrmMannschaft.h"

#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "config/Design.h"
#include "core/DesignFont.h"
#include "ui/widgets/DesignColors.h"
#include "ui/widgets/GridTools.h"
#include "ui/widgets/SvGrid.h"
#include "ui/window/FormTranslation.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {
constexpr int minGridPoints = 8;
constexpr int textInset = 2;
} // namespace

// No title bar: it stands on the spectators' screen, and the menus switch it.
TFrmMannschaft::TFrmMannschaft(QWidget* parent)
    : TFloatingWindow(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint)
{
    setObjectName(u"FrmMannschaft"_s);
    setGeometry(627, 383, 445, 221);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    MannschaftGrid = new TSvGrid(this);
    MannschaftGrid->SetColCount(4);
    MannschaftGrid->SetDefaultColWidth(50);
    MannschaftGrid->SetDefaultRowHeight(18);
    // The fit keeps the columns within the window, also when a scroll bar takes room.
    MannschaftGrid->SetScrollBars(false, true);
    connect(MannschaftGrid, &TSvGrid::Resized, this, &TFrmMannschaft::Fit);
    MannschaftGrid->SetOnDrawCell([this](QPainter& painter, int col, int row, const QRect& rect) {
        MannschaftGridDrawCell(painter, col, row, rect);
    });
    layout->addWidget(MannschaftGrid);
    SetTextId(this, u"{Mannschaftsrangierung}"_s);
    FontChanged();
}

int TFrmMannschaft::GridFontSize(int windowPointSize)
{
    return qMax(minGridPoints, windowPointSize * 2 / 3);
}

void TFrmMannschaft::FontChanged()
{
    QFont gridFont = font();
    gridFont.setPointSize(GridFontSize(font().pointSize()));
    MannschaftGrid->setFont(gridFont);
    SetRowHeightForFont(*MannschaftGrid, 3);
    // A hidden window is sized when it is shown.
    if (isVisible())
        Place([this] { SizeToContents(); });
}

void TFrmMannschaft::SetColor(const QColor& color)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color);
    palette.setColor(QPalette::Base, color);
    setPalette(palette);
    TGridColors colors = MannschaftGrid->Colors();
    colors.NormalBack = color;
    MannschaftGrid->SetColors(colors);
}

void TFrmMannschaft::Fit()
{
    // Columns: place, team number, team name, result. The number goes first, the name is
    // narrowed (and wraps) only then.
    FitColumnWidths(*MannschaftGrid, true, FitMargin, {2}, {1}, 2);
}

void TFrmMannschaft::ShowTeamRanking(const TGrid& team, const TDesign& design)
{
    Place([&] {
        TGridColors colors;
        colors.NormalText = ToQColor(design.Font.Color);
        colors.NormalBack = ToQColor(design.BackgroundColor);
        colors.CaptionText = ToQColor(design.FontColorCaption);
        colors.CaptionBack = ToQColor(design.BackgroundColorCaption);
        MannschaftGrid->SetColors(colors);
        SetColor(colors.NormalBack);
        setFont(ToQFont(design.Font));
        CopyTableToGrid(team, *MannschaftGrid);
        show();
        SizeToContents();
    });
}

// Word-wrapped names need rows as high as their wrapped text.
void TFrmMannschaft::FitWrappedRowHeights()
{
    const QFontMetrics metrics(MannschaftGrid->font());
    for (int row = 0; row < MannschaftGrid->RowCount(); ++row) {
        int height = MannschaftGrid->RowHeight(row);
        for (int col = 0; col < MannschaftGrid->ColCount(); ++col) {
            const int width = MannschaftGrid->ColWidth(col) - textInset;
            if (width <= 0)
                continue;
            const QRect needed = metrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap,
                                                      MannschaftGrid->Cell(col, row));
            height = qMax(height, needed.height() + textInset + TSvGrid::GridLineWidth);
        }
        MannschaftGrid->SetRowHeight(row, height);
    }
}

// As large as the table with its captions needs, so that at large fonts it hides no
// more of the ranking below than it must; at most half the screen each way. The width
// comes first: the fit at that width decides which captions and names wrap, and so the
// height. The bottom right corner stays, as that is the corner that follows the main window.
void TFrmMannschaft::SizeToContents()
{
    const QSize most = screen()->availableGeometry().size() / 2;
    FitColumnWidths(*MannschaftGrid, false, FitMargin, {}, {}, -1);
    int width = 0;
    for (int col = 0; col < MannschaftGrid->ColCount(); ++col)
        width += MannschaftGrid->ColWidth(col);
    width = qMin(width, most.width());
    ResizeClient({width, MannschaftGrid->ClientHeight()});
    // Fitted at the grid's real width, which it only has once the window is laid out.
    Fit();
    FitWrappedRowHeights();
    int height = 0;
    for (int row = 0; row < MannschaftGrid->RowCount(); ++row)
        height += MannschaftGrid->RowHeight(row);
    ResizeClient({width, qMin(height, most.height())});
    MannschaftGrid->UpdateLayoutNow();
}

void TFrmMannschaft::ResizeClient(const QSize& client)
{
    const QSize size = MannschaftGrid->SizeForClient(client);
    const QPoint corner = geometry().bottomRight();
    setGeometry(QRect(corner - QPoint(size.width() - 1, size.height() - 1), size));
    layout()->activate();
}

void TFrmMannschaft::PlaceAt(const QPoint& topLeft)
{
    Place([&] {
        move(topLeft);
        Fit();
    });
}

void TFrmMannschaft::Retranslate()
{
    TranslateForm(this);
}

void TFrmMannschaft::MannschaftGridDrawCell(QPainter& painter, int col, int row, const QRect& rect) const
{
    const TGridColors& colors = MannschaftGrid->Colors();
    const bool caption = row < MannschaftGrid->FixedRows();
    painter.setFont(MannschaftGrid->font());
    painter.fillRect(rect, caption ? colors.CaptionBack : colors.NormalBack);
    painter.setPen(caption ? colors.CaptionText : colors.NormalText);
    painter.drawText(rect.adjusted(textInset, textInset, 0, 0),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, MannschaftGrid->Cell(col, row));
}

} // namespace sv
