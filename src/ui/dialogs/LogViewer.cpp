/*
 * Builds a read-only table of time, severity, title and text with one row per log entry, in the
 * order Entries returns them, and a Close button that rejects the dialog.
 */
#include "LogViewer.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "i18n/Translation.h"
#include "support/LogFile.h"

using namespace Qt::StringLiterals;

namespace sv {

TLogViewer::TLogViewer(const LogFile& log, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Translate(u"@Log-Datei@"_s));
    resize(800, 400);
    auto* layout = new QVBoxLayout(this);
    // The row count is fixed from Entries().size() up front, so the loop fills rows 0 to size-1 by
    // its own counter.
    auto* table = new QTableWidget(int(log.Entries().size()), 4, this);
    table->setHorizontalHeaderLabels(
        {Translate(u"@Zeit@"_s), Translate(u"@Art@"_s), Translate(u"@Titel@"_s), Translate(u"@Text@"_s)});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    int row = 0;
    for (const TLogEntry& entry : log.Entries()) {
        // A fixed 24-hour format, independent of the locale.
        table->setItem(row, 0, new QTableWidgetItem(entry.Time.toString(u"yyyy-MM-dd hh:mm:ss"_s)));
        table->setItem(row, 1, new QTableWidgetItem(LogFile::SeverityName(entry.Severity)));
        table->setItem(row, 2, new QTableWidgetItem(entry.Title));
        table->setItem(row, 3, new QTableWidgetItem(entry.Text));
        ++row;
    }
    table->resizeColumnsToContents();
    // Opens on the last rows, where the newest entries stand.
    table->scrollToBottom();
    layout->addWidget(table);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

} // namespace sv
