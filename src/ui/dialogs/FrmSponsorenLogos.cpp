/*
 * Assigns logo picture files to the divisions of one VNR. SetDBPath and SetVaNr each trigger
 * ChangeInfos, which opens the logo table and lists the divisions with their titles in the upper
 * grid. Selecting a division filters the logo table to it through SetFilter, and FillLogoGrid
 * copies the filtered records into the lower grid. Selecting a logo row moves the table's cursor,
 * and the table's AfterScroll callback redraws the preview. The new, edit and delete buttons
 * change the table through Write. File choice, messages and questions go through the
 * ChoosePictures, Inform and Confirm members.
 */
#include "ui/dialogs/FrmSponsorenLogos.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "data/DataError.h"
#include "i18n/Translation.h"
#include "presentation/ColumnList.h"
#include "presentation/PresentationData.h"
#include "refresh/TimeTable.h"
#include "support/Tools.h"
#include "ui/window/FormTranslation.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

// Side of the square preview; larger pictures are scaled down to it.
constexpr int previewSide = 150;
constexpr int fileColumnWidth = 250;
// Lower-grid columns in order: used both for the captions and for the fields read into each
// column.
const QStringList logoColumns = {u"PRNR"_s, u"ABTLG"_s, u"BMPVIEWER"_s};

// Read-only grids with single whole-row selection, so the current row names exactly one division
// or record.
QTableWidget* NewGrid(QWidget* parent)
{
    auto* grid = new QTableWidget(parent);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    return grid;
}

// Lists every format QImageReader can read, for example "*.png *.jpg", behind the translated
// label, so only files the preview can load are offered.
QString PictureFilter()
{
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns.append(u"*."_s + QString::fromLatin1(format));
    return Translate(u"@Bilder@"_s) + u" ("_s + patterns.join(u' ') + u')';
}

} // namespace

TFrmSponsorenLogos::TFrmSponsorenLogos(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FrmSponsorenLogos"_s);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* divisions = new QGroupBox(this);
    SetTextId(divisions, u"@Prüfungen@"_s);
    StringGrid1 = NewGrid(divisions);
    (new QVBoxLayout(divisions))->addWidget(StringGrid1);
    auto* preview = new QGroupBox(this);
    SetTextId(preview, u"@Vorschau@"_s);
    Image1 = new QLabel(preview);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setFixedSize(previewSide, previewSide);
    (new QVBoxLayout(preview))->addWidget(Image1);
    top->addWidget(divisions, 1);
    top->addWidget(preview);
    layout->addLayout(top, 1);

    auto* files = new QGroupBox(this);
    SetTextId(files, u"@Dateien@"_s);
    auto* filesLayout = new QHBoxLayout(files);
    DBGrid1 = NewGrid(files);
    filesLayout->addWidget(DBGrid1, 1);
    auto* buttons = new QVBoxLayout;
    BtnNew = new QPushButton(files);
    SetTextId(BtnNew, u"@Neues Logo@"_s);
    BtnEdit = new QPushButton(files);
    SetTextId(BtnEdit, u"@Logo ändern@"_s);
    BtnDelete = new QPushButton(files);
    SetTextId(BtnDelete, u"@Logo löschen@"_s);
    for (QPushButton* button : {BtnNew, BtnEdit, BtnDelete})
        buttons->addWidget(button);
    buttons->addStretch();
    filesLayout->addLayout(buttons);
    layout->addWidget(files, 1);

    // Placed by resizeEvent, centred under the groups.
    auto* bottom = new QWidget(this);
    // Leaves room for the buttons, which resizeEvent places 5 pixels from the top.
    bottom->setMinimumHeight(40);
    BtnClose = new QPushButton(bottom);
    SetTextId(BtnClose, u"@&Schließen@"_s);
    hlpBtn = new QPushButton(bottom);
    SetTextId(hlpBtn, u"@&Hilfe@"_s);
    layout->addWidget(bottom);

    // With multiple, every chosen file is returned. Otherwise the result is one file, or an empty
    // list when the user cancels. Both start in the database folder.
    ChoosePictures = [this](bool multiple) {
        if (multiple)
            return QFileDialog::getOpenFileNames(this, QString(), m_dbPath, PictureFilter());
        const QString file = QFileDialog::getOpenFileName(this, QString(), m_dbPath, PictureFilter());
        return file.isEmpty() ? QStringList() : QStringList{file};
    };
    Inform = [this](const QString& text) { QMessageBox::information(this, windowTitle(), text); };
    Confirm = [this](const QString& question) {
        return QMessageBox::question(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };

    // currentCellChanged passes the new row first; the lambda uses only that.
    connect(StringGrid1, &QTableWidget::currentCellChanged, this,
            [this](int row) { StringGrid1SelectCell(row); });
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int row) { SelectLogo(row); });
    connect(BtnNew, &QPushButton::clicked, this, &TFrmSponsorenLogos::BtnNewClick);
    connect(BtnEdit, &QPushButton::clicked, this, &TFrmSponsorenLogos::BtnEditClick);
    connect(BtnDelete, &QPushButton::clicked, this, &TFrmSponsorenLogos::BtnDeleteClick);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(hlpBtn, &QPushButton::clicked, this,
            [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(HelpFile)); });

    // The logo table is in the OEM code page; its structural index stays as it is.
    m_table.CharacterSet = csASCII;
    m_table.IndexResetAllowed = false;
    m_divisions.CharacterSet = csASCII;
    m_titles.CharacterSet = csASCII;
    // Every cursor move of the logo table redraws the preview.
    m_table.AfterScroll = [this] { TableAfterScroll(); };
    // Translation runs after every text id is set.
    TranslateForm(this);
    resize(640, 520);
}

TFrmSponsorenLogos::~TFrmSponsorenLogos()
{
    // m_table outlives this body, so the callback into the dialog is cleared first.
    m_table.AfterScroll = nullptr;
}

void TFrmSponsorenLogos::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Centres both buttons with a 10-pixel gap between them. At width 640 with two 80-pixel
    // buttons, left is (640−80−80−10)/2 = 235 and help sits at 325.
    const int left = (width() - BtnClose->width() - hlpBtn->width() - 10) / 2;
    BtnClose->move(left, 5);
    hlpBtn->move(left + BtnClose->width() + 10, 5);
}

void TFrmSponsorenLogos::SetDBPath(const QString& folder)
{
    // An unchanged folder causes no reload; SetVaNr does the same for the number.
    if (folder == m_dbPath)
        return;
    m_dbPath = folder;
    ChangeInfos();
}

void TFrmSponsorenLogos::SetVaNr(const QString& VNR)
{
    if (VNR == m_VNR)
        return;
    m_VNR = VNR;
    ChangeInfos();
}

void TFrmSponsorenLogos::ChangeInfos()
{
    // Nothing is loaded until both the folder and the number are set; text of only spaces counts
    // as unset.
    if (m_dbPath.trimmed().isEmpty() || m_VNR.trimmed().isEmpty())
        return;
    // The dialog shows what it could load; a broken table leaves it partly empty.
    try {
        for (TSelvanDataSet* dataSet :
             {static_cast<TSelvanDataSet*>(&m_table), static_cast<TSelvanDataSet*>(&m_divisions),
              static_cast<TSelvanDataSet*>(&m_titles)}) {
            // All three data sets are closed before their folder changes, so each reopens in the
            // new one.
            dataSet->Close();
            dataSet->DatabaseName = m_dbPath;
        }
        m_table.TableName = u"GRBMP.DBF"_s;
        // The table opens unfiltered; a division's filter comes with its selection.
        m_table.Filtered = false;
        m_table.Open();

        // Lists this VNR's divisions, sorted by PRNR and then ABTLG.
        const TQueryRun run(m_divisions, u"SELECT PRNR,ABTLG FROM "_s + QuotedSql(u"PR1.DBF"_s) +
                                             u" WHERE VNR="_s + QuotedSql(m_VNR) + u" ORDER BY PRNR,ABTLG"_s);
        DBGrid1->setColumnCount(int(logoColumns.size()));
        QStringList captions;
        for (const QString& column : logoColumns)
            captions.append(GetColCaption(nullptr, 0, column, QString(), 0));
        DBGrid1->setHorizontalHeaderLabels(captions);
        DBGrid1->setColumnWidth(2, fileColumnWidth);

        // The grid gets one column per query field plus one for the title.
        const int fields = m_divisions.FieldCount();
        StringGrid1->clear();
        StringGrid1->setRowCount(0);
        StringGrid1->setColumnCount(fields + 1);
        StringGrid1->setHorizontalHeaderLabels({GetColCaption(nullptr, 0, u"PRNR"_s, QString(), 0),
                                                GetColCaption(nullptr, 0, u"ABTLG"_s, QString(), 0),
                                                GetColCaption(nullptr, 0, u"PRFBEZ"_s, QString(), 0)});
        for (int col = 0; col < fields; ++col) {
            const int size = m_divisions.FieldSize(m_divisions.FieldName(col));
            // Eight pixels per character plus 5, so a 4-character field gives 37 pixels.
            StringGrid1->setColumnWidth(col, 8 * size + 5);
        }
        StringGrid1->setColumnWidth(fields, 8 * 60);
        // A row is added once all its cells are read: when a title cannot be read, the
        // grid holds the divisions before it and no row without cells.
        const QSignalBlocker blocker(StringGrid1);
        for (int row = 0; !m_divisions.Eof(); m_divisions.Next(), ++row) {
            const QString PRNR = FieldTextByIndex(m_divisions, 0);
            const QString ABTLG = FieldTextByIndex(m_divisions, 1);
            // The title is looked up by VNR and PRNR only, so divisions sharing a PRNR show the
            // same title.
            const TQueryRun title(m_titles, u"select PRFBEZ from "_s + QuotedSql(u"PR.DBF"_s) +
                                                u" WHERE VNR="_s + QuotedSql(m_VNR) + u" AND PRNR="_s +
                                                QuotedSql(PRNR));
            const QStringList cells = {PRNR, ABTLG, m_titles.FieldText(u"PRFBEZ")};
            StringGrid1->setRowCount(row + 1);
            for (int col = 0; col < cells.size(); ++col)
                StringGrid1->setItem(row, col, new QTableWidgetItem(cells[col]));
        }
        if (StringGrid1->rowCount() > 0) {
            StringGrid1->setCurrentCell(0, 0);
            // Called directly because the blocked grid emits nothing for setCurrentCell.
            StringGrid1SelectCell(0);
        }
    } catch (const std::exception&) {
    }
}

void TFrmSponsorenLogos::StringGrid1SelectCell(int row)
{
    // Ignores -1 and any other row outside the grid, as when the selection is cleared.
    if (row < 0 || row >= StringGrid1->rowCount())
        return;
    m_PRNR = StringGrid1->item(row, 0)->text();
    m_ABTLG = StringGrid1->item(row, 1)->text();
    SetFilter();
}

void TFrmSponsorenLogos::SetFilter()
{
    // Filters the logos to the selected division; an inactive table is only marked filtered here
    // and is not refreshed.
    m_table.Filter = u"VNR="_s + QuotedSql(m_VNR) + u" AND PRNR="_s + QuotedSql(m_PRNR) + u" AND ABTLG="_s +
                     QuotedSql(m_ABTLG);
    m_table.Filtered = true;
    if (m_table.Active())
        m_table.Refresh();
    FillLogoGrid();
}

void TFrmSponsorenLogos::FillLogoGrid()
{
    // Blocked so rebuilding the grid and setting its current cell do not call SelectLogo and move
    // the cursor.
    const QSignalBlocker blocker(DBGrid1);
    // An inactive table shows an empty grid.
    DBGrid1->setRowCount(m_table.Active() ? m_table.RecordCount() : 0);
    for (int row = 0; row < DBGrid1->rowCount(); ++row) {
        for (int col = 0; col < logoColumns.size(); ++col)
            DBGrid1->setItem(
                row, col,
                new QTableWidgetItem(m_table.FieldTextAt(row, m_table.FieldIndex(logoColumns[col]))));
    }
    // The grid's current row follows the table's cursor. TableAfterScroll is then called directly,
    // because no scroll takes place here.
    if (m_table.RowIndex() >= 0)
        DBGrid1->setCurrentCell(m_table.RowIndex(), 0);
    TableAfterScroll();
}

void TFrmSponsorenLogos::SelectLogo(int row)
{
    if (!m_table.Active() || row < 0 || row >= m_table.RecordCount())
        return;
    // Moves the cursor to the row-th record. This relies on the grid rows being in table order, as
    // FillLogoGrid wrote them.
    m_table.First();
    m_table.MoveBy(row);
}

QString TFrmSponsorenLogos::CurrentFile() const
{
    return m_table.Active() ? m_table.FieldText(u"BMPVIEWER") : QString();
}

void TFrmSponsorenLogos::TableAfterScroll()
{
    Image1->clear();
    // Found as the display finds it; the preview skips what it cannot show, the display
    // reports such files.
    const QString file = ResolvePicturePath(CurrentFile(), m_dbPath);
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    QPixmap picture(file);
    if (picture.isNull())
        return;
    // Only downscales, keeping the proportions: 300×150 becomes 150×75, and smaller pictures keep
    // their size.
    if (picture.width() > Image1->width() || picture.height() > Image1->height())
        picture = picture.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    Image1->setPixmap(picture);
}

bool TFrmSponsorenLogos::PathFits(const QString& path)
{
    // Longer paths are refused with a message, and the caller skips the file.
    if (path.size() <= MaxPathLength)
        return true;
    Inform(u"Dateiname "_s + path + u" hat mehr als 70 Zeichen"_s);
    return false;
}

void TFrmSponsorenLogos::BtnNewClick()
{
    // A new logo needs an open table and a selected division.
    if (!m_table.Active() || m_PRNR.isEmpty())
        return;
    // Each chosen file becomes its own record. Files whose paths are too long are skipped. The
    // first failed write stops the rest, and records already written stay.
    for (const QString& chosen : ChoosePictures(true)) {
        const QString path = QDir::toNativeSeparators(chosen);
        if (!PathFits(path))
            continue;
        const bool written = Write([&] {
            m_table.Insert();
            m_table.SetFieldText(u"VNR", m_VNR);
            m_table.SetFieldText(u"PRNR", m_PRNR);
            m_table.SetFieldText(u"ABTLG", m_ABTLG);
            m_table.SetFieldText(u"BMPVIEWER", path);
            m_table.SetFieldText(u"VIEWTIME", u"20"_s);
            m_table.Post();
        });
        if (!written)
            break;
    }
    // The grid is refilled once, after all inserts.
    FillLogoGrid();
}

void TFrmSponsorenLogos::BtnEditClick()
{
    if (!m_table.Active() || m_table.RecordCount() == 0)
        return;
    // Only the record under the cursor, the selected logo row, gets the new file.
    const QStringList chosen = ChoosePictures(false);
    if (chosen.isEmpty())
        return;
    const QString path = QDir::toNativeSeparators(chosen.first());
    if (!PathFits(path))
        return;
    Write([&] {
        m_table.SetFieldText(u"BMPVIEWER", path);
        m_table.Post();
    });
    FillLogoGrid();
}

void TFrmSponsorenLogos::BtnDeleteClick()
{
    if (!m_table.Active() || m_table.RecordCount() == 0)
        return;
    // The question names the current record's file.
    if (!Confirm(u"Zuordnung von "_s + CurrentFile() + u" löschen ?"_s))
        return;
    Write([&] { m_table.Delete(); });
    FillLogoGrid();
}

// Runs the change and reports success. Only DataError is caught; other exceptions pass to the
// caller. On failure the pending change is cancelled, the message shown and the table refreshed,
// and a failed refresh is ignored.
bool TFrmSponsorenLogos::Write(const std::function<void()>& change)
{
    try {
        change();
        return true;
    } catch (const DataError& error) {
        // The table keeps what it had: a record is counted only once it is written whole.
        m_table.Cancel();
        Inform(error.message());
        try {
            m_table.Refresh();
        } catch (const DataError&) {
        }
        return false;
    }
}

} // namespace sv
