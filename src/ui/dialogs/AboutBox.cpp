#include "AboutBox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QSysInfo>
#include <QTreeWidget>
#include <QVBoxLayout>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "support/ProgramInfo.h"
#include "ui/widgets/ZQLinkLabel.h"
#include "update/HttpClient.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

// Starting size only: Fill ends with adjustSize, which sizes the dialog from its layouts.
const QSize designClientSize(438, 271);
constexpr int titlePixels = 27;
// The shadow label sits this many pixels right of and below the black title. Fill adds the same
// amount to the title widget's minimum size, so the shadow is not cut off.
constexpr int shadowOffset = 2;
constexpr int entryGap = 8;

// A bold label in a pixel-sized font, coloured through the WindowText role. Its parent has no
// layout, so the label stays at its own position, and Fill sizes it with adjustSize.
QLabel* TitleLabel(QWidget* parent, const QColor& colour)
{
    auto* label = new QLabel(parent);
    QFont font(u"Tahoma"_s);
    font.setBold(true);
    font.setPixelSize(titlePixels);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

QString SystemVersionText()
{
    return u"%1 (Build %2)"_s.arg(QSysInfo::prettyProductName(), QSysInfo::kernelVersion());
}

// On Windows this is the total physical memory from GlobalMemoryStatusEx. Elsewhere it is the page
// count times the page size. Either way a failed call, or a sysconf result of -1 or 0, gives 0.
quint64 SystemMemoryKiB()
{
#ifdef Q_OS_WIN
    // GlobalMemoryStatusEx needs dwLength set to the structure's size before the call.
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    return GlobalMemoryStatusEx(&status) ? status.ullTotalPhys / 1024 : 0;
#else
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // The product is taken in quint64 so it cannot overflow long. For example, 4194304 pages ×
    // 4096 bytes / 1024 = 16777216 KiB.
    return pages > 0 && pageSize > 0 ? quint64(pages) * quint64(pageSize) / 1024 : 0;
#endif
}

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"AboutBox"_s);
    setWindowTitle(u"Info"_s);
    resize(designClientSize);

    auto* icon = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_LargeIconSize);
    icon->setPixmap(QApplication::windowIcon().pixmap(iconSize, iconSize));
    icon->setAlignment(Qt::AlignTop);

    // The black title stands over its grey shadow.
    auto* title = new QWidget(this);
    // The shadow is created first, so the black label, a later sibling, is drawn above it.
    lblTitleShadow = TitleLabel(title, Qt::gray);
    lblTitle = TitleLabel(title, Qt::black);
    lblTitleShadow->move(shadowOffset, shadowOffset);
    lblVersion = new QLabel(this);
    lblVisit = new QLabel(this);
    lblMail = new QLabel(u"Email-Kontakt:"_s, this);
    HotLink1 = new TZQLinkLabel(QString(), QString(), this);
    hotLink2 = new TZQLinkLabel(QString(), QString(), this);

    auto* head = new QGridLayout;
    // The icon spans all four header rows in column 0. Texts go in column 1 and links in column 2,
    // and only column 2 stretches.
    head->addWidget(icon, 0, 0, 4, 1);
    head->addWidget(title, 0, 1, 1, 2);
    head->addWidget(lblVersion, 1, 1, 1, 2);
    head->addWidget(lblVisit, 2, 1);
    head->addWidget(HotLink1, 2, 2);
    head->addWidget(lblMail, 3, 1);
    head->addWidget(hotLink2, 3, 2);
    head->setColumnStretch(2, 1);

    OEMPanel = new QWidget(this);
    OEMPanel->setObjectName(u"OEMPanel"_s);
    // This empty layout is what AddEntries fetches with static_cast; without it that cast would be
    // invalid.
    new QVBoxLayout(OEMPanel);
    aboutPanel = new QWidget(this);
    aboutPanel->setObjectName(u"aboutPanel"_s);
    auto* history = new QVBoxLayout(aboutPanel);
    history->setContentsMargins(0, 0, 0, 0);
    lvHistory = new QTreeWidget(aboutPanel);
    lvHistory->setObjectName(u"lvHistory"_s);
    lvHistory->setRootIsDecorated(false);
    lvHistory->setHeaderLabels({u"Version"_s, u"Datum"_s, u"Änderung"_s});
    lvHistory->setColumnWidth(0, 60);
    lvHistory->setColumnWidth(1, 65);
    lvHistory->setColumnWidth(2, 232);
    // Room for the three columns and a dozen rows.
    lvHistory->setMinimumSize(400, 220);
    QPalette menuColour = lvHistory->palette();
    // The history list takes the dialog's button colour as its background.
    menuColour.setColor(QPalette::Base, palette().color(QPalette::Button));
    lvHistory->setPalette(menuColour);
    history->addWidget(lvHistory);
    // Both panels stay hidden until Fill finds entries or history for them.
    OEMPanel->hide();
    aboutPanel->hide();
    auto* panels = new QHBoxLayout;
    panels->addWidget(OEMPanel);
    panels->addWidget(aboutPanel, 1);

    lblWindowsVersion = new QLabel(this);
    lblMemory = new QLabel(this);
    lblCopyRight = new QLabel(this);
    auto* ok = new QPushButton(u"OK"_s, this);
    ok->setObjectName(u"btOK"_s);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
#ifdef Q_OS_WIN
    const QString system = u"Windows"_s;
#else
    // The kernel type is capitalised for the memory line, so "linux" becomes "Linux".
    const QString system = QSysInfo::kernelType().left(1).toUpper() + QSysInfo::kernelType().mid(1);
#endif
    auto* bottom = new QGridLayout;
    bottom->addWidget(lblWindowsVersion, 0, 0, 1, 2);
    bottom->addWidget(new QLabel(u"Memory Available to "_s + system + u':', this), 1, 0);
    bottom->addWidget(lblMemory, 1, 1);
    bottom->addWidget(lblCopyRight, 2, 0, 1, 2);
    bottom->addWidget(new QLabel(u"All rights reserved."_s, this), 3, 0, 1, 2);
    bottom->addWidget(ok, 3, 2, Qt::AlignRight);
    bottom->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(panels, 1);
    layout->addLayout(bottom);
}

void TAboutBox::Fill(const QString& productName, const QString& copyright, const QString& homePage,
                     const QString& email, const QList<TOEMFormObj>& entries,
                     const QList<THistoryRecord>& history)
{
    // The program's own name and version win over what the caller gave.
    const QString name = ProgramName().isEmpty() ? productName : ProgramName();
    // Both labels get the same text and are sized to it, because no layout sizes them.
    for (QLabel* label : {lblTitleShadow, lblTitle}) {
        label->setText(name);
        label->adjustSize();
    }
    // The title widget has no layout, so its minimum size is set by hand. A 200×33 title gives
    // 202×35, enough room for the shifted shadow.
    lblTitle->parentWidget()->setMinimumSize(lblTitle->size() + QSize(shadowOffset, shadowOffset));
    lblVersion->setText(u"Version: "_s + ProgramVersionText());
    lblVisit->setText(name + u" on the Web:"_s);
    HotLink1->SetLink(homePage, homePage);
    // The mail link gets a "mailto:" target, so clicking it starts a mail to that address.
    hotLink2->SetLink(email, u"mailto:"_s + email);
    lblCopyRight->setText(u"Copyright © %1 ZQ Turnier-Software"_s.arg(copyright));
    lblWindowsVersion->setText(SystemVersionText());
    // An unknown amount shows as "0 KB".
    lblMemory->setText(u"%1 KB"_s.arg(SystemMemoryKiB()));

    AddEntries(entries);
    for (const THistoryRecord& record : history)
        new QTreeWidgetItem(lvHistory, {record.Version, record.Date, record.Change});
    OEMPanel->setVisible(!entries.isEmpty());
    aboutPanel->setVisible(!history.isEmpty());
    // The dialog grows by 50 pixels when either panel shows, before adjustSize runs.
    if (!entries.isEmpty() || !history.isEmpty())
        resize(width(), height() + 50);
    adjustSize();
}

void TAboutBox::AddEntries(const QList<TOEMFormObj>& entries)
{
    // With no entries the panel keeps its empty layout, and Fill leaves it hidden.
    if (entries.isEmpty())
        return;
    auto* layout = static_cast<QVBoxLayout*>(OEMPanel->layout());
    layout->setSpacing(entryGap);
    auto* caption = new QLabel(u"Build with:"_s, OEMPanel);
    QFont font = caption->font();
    font.setPointSize(12);
    caption->setFont(font);
    layout->addWidget(caption);
    for (const TOEMFormObj& entry : entries) {
        // Link-kind entries get their link as the label's target, so the label opens it itself.
        // The other kinds get an empty target, and their Clicked signal goes to OpenEntry. The
        // entry is captured by value, so the lambda keeps its own copy after the list is gone.
        auto* label = new TZQLinkLabel(
            entry.Caption, entry.Kind == TOEMFormObj::okOpenLink ? entry.Link : QString(), OEMPanel);
        label->setObjectName(u"OEM_"_s + entry.Caption);
        label->setToolTip(entry.Link);
        if (entry.Kind != TOEMFormObj::okOpenLink)
            connect(label, &TZQLinkLabel::Clicked, this, [this, entry] { OpenEntry(entry); });
        layout->addWidget(label);
    }
    // The stretch keeps the entries packed at the top of the panel.
    layout->addStretch();
}

void TAboutBox::OpenEntry(const TOEMFormObj& entry)
{
    // okAboutQt shows the widget library's own about box. Every other kind that reaches here shows
    // a box with the caption as its title and HttpLibraryVersion as its text.
    if (entry.Kind == TOEMFormObj::okAboutQt)
        QMessageBox::aboutQt(this, entry.Caption);
    else
        QMessageBox::about(this, entry.Caption, HttpLibraryVersion());
}

} // namespace sv
