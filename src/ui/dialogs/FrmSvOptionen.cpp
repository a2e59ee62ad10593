/*
 * Builds and runs the program's settings dialog, whose four tabs edit one TSvSettings object owned
 * by the dialog. SettingsToControls fills the widgets from that object, ControlsToSettings writes
 * them back, and OK checks the data folder, offers to save a changed design, writes the
 * configuration file and sets up the desktop autostart. The font and color controls write straight
 * into the settings' design as they change and set m_designModified, which leads to the
 * save-template question on OK or on closing. The court list floats over the page and the FTP
 * check runs on its own thread, reporting back through a queued finished signal.
 */
#include "FrmSvOptionen.h"

#include <climits>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "config/Autostart.h"
#include "config/SvSettings.h"
#include "core/DesignFont.h"
#include "i18n/HelpPage.h"
#include "i18n/Translation.h"
#include "publish/Upload.h"
#include "refresh/DataFolder.h"
#include "ui/dialogs/MessageTools.h"
#include "ui/dialogs/ModalDialog.h"
#include "ui/widgets/ColorComboBox.h"
#include "ui/widgets/DesignColors.h"
#include "ui/widgets/IntegerEdit.h"
#include "ui/window/FormTranslation.h"
#include "ui/window/Resources.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

constexpr int MsPerSecond = 1000;
// Seconds that still fit a millisecond interval.
constexpr int MaxSeconds = INT_MAX / MsPerSecond;
// Port 21 is the usual FTP control port; it stands in for a port field left at 0.
constexpr int DefaultFtpPort = 21;
const QString ExampleText = u"AAaBbYyZz"_s;
const QString StyleNames[] = {u"Neon"_s, u"Blue"_s};
constexpr int CourtListHeight = 120;
constexpr QSize PreviewSize(240, 150);
constexpr QSize FlagSize(24, 16);

// Sets the object name and hands the widget back, so that creating, naming and assigning a widget
// fits on one line; the names also identify the dialogs and widgets to code that looks them up by
// name.
template <typename T> T* Named(T* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// A label whose text comes from the translation id, so that TranslateForm can put it in another
// language later.
QLabel* Caption(const QString& id, QWidget* parent)
{
    auto* label = new QLabel(parent);
    SetTextId(label, id);
    return label;
}

// minimumSeconds 1 for a refresh timer, which must never get 0; 0 (off) for the others.
QSpinBox* SecondsBox(const QString& name, QWidget* parent, int minimumSeconds)
{
    // The upper bound is MaxSeconds, so that any value the field allows can be turned back into
    // milliseconds without overflow.
    auto* box = Named(new QSpinBox(parent), name);
    box->setRange(minimumSeconds, MaxSeconds);
    return box;
}

// The interval a seconds field stands for. A field that still shows what the setting
// showed keeps the setting's milliseconds: 1500 ms are shown as 1 s, 500 ms as the
// field's minimum, and neither may change by an OK that did not touch the field.
int IntervalOf(const QSpinBox* box, int milliseconds)
{
    // The setting's value as SettingsToControls showed it, clamped into the field's range the same
    // way the field clamps it; for 500 ms in a field with minimum 1 this is qBound(1, 0, max) = 1.
    const int shown = qBound(box->minimum(), milliseconds / MsPerSecond, box->maximum());
    // If the user left the field alone the old milliseconds come back unchanged (1500 stays 1500);
    // a changed field gives whole seconds, so 2 in the field gives 2000.
    return box->value() == shown ? milliseconds : box->value() * MsPerSecond;
}

void SetHintId(QWidget* widget, const QString& id)
{
    widget->setToolTip(Translate(id));
}

// A picture of the program's own (language flags, style previews), the "Missing"
// picture where there is none of that name; an empty name gives nothing.
QPixmap LoadPicture(QString name)
{
    // Dashes become underscores before the lookup, so a code such as "en-GB" looks for en_GB.png;
    // the empty check after it is unaffected, as replacing never empties a string.
    name.replace(u'-', u'_');
    if (name.isEmpty())
        return {};
    // A failed load leaves a null pixmap, which is what selects the fallback picture.
    QPixmap picture(u":/pictures/"_s + name + u".png"_s);
    if (picture.isNull())
        picture.load(u":/pictures/Missing.png"_s);
    return picture;
}

// A program with its arguments, started detached; an empty Program means no command is known.
struct TCommand
{
    QString Program;
    QStringList Arguments;
};

// The desktop's own display settings; none where none is found.
TCommand DisplaySettingsCommand()
{
#if defined(Q_OS_WIN)
    return {u"rundll32.exe"_s, {u"shell32.dll,Control_RunDLL desk.cpl"_s}};
#elif defined(Q_OS_MACOS)
    return {u"open"_s, {u"x-apple.systempreferences:com.apple.preference.displays"_s}};
#else
    // Tried in this order; the first program found on the search path is used, so a desktop with
    // several of them gets the first listed.
    const TCommand candidates[] = {
        {u"gnome-control-center"_s, {u"display"_s}},
        {u"systemsettings"_s, {u"kcm_kscreen"_s}},
        {u"xfce4-display-settings"_s, {}},
        {u"lxqt-config-monitor"_s, {}},
        {u"arandr"_s, {}},
    };
    for (const TCommand& candidate : candidates) {
        if (!QStandardPaths::findExecutable(candidate.Program).isEmpty())
            return candidate;
    }
    // An empty command makes the constructor hide btDisplaySettings.
    return {};
#endif
}

QStringList FileFilters(const QString& nameId, const QString& pattern)
{
    // Two filters, the given pattern first and all files second; AskFile preselects the first.
    return {Translate(nameId) + u" ("_s + pattern + u')', Translate(u"@Alle Dateien@"_s) + u" (*.*)"_s};
}

// The file a save or open dialog gives, empty when it was cancelled.
QString AskFile(QWidget* parent, const QString& objectName, QFileDialog::AcceptMode mode,
                const QStringList& filters, const QString& defaultSuffix)
{
    // Built by hand rather than through the static helpers so that it can carry an object name and
    // be run through ExecDialog.
    QFileDialog dialog(parent);
    dialog.setObjectName(objectName);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    // Opening accepts only files that exist; saving accepts any name, including a new file.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.constFirst());
    // Every file dialog starts in the data folder, whatever folder the user last browsed.
    dialog.setDirectory(GetDataFolder());
    // Qt adds this suffix when the typed name has none, so a template saved as "dark" becomes
    // dark.svclr; an empty suffix adds nothing.
    dialog.setDefaultSuffix(defaultSuffix);
    // Cancel and an empty selection both give an empty string, which the callers take as "do
    // nothing".
    if (ExecDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void SetStyle(TFont& font, TFontStyle style, bool on)
{
    // Sets or clears one style flag and leaves the other flags of the font untouched.
    font.Style.setFlag(style, on);
}

} // namespace

// The settings object is created here and lives as long as the dialog; every control and handler
// reads and writes that single instance.
TFrmSvOptionen::TFrmSvOptionen(const QString& programFolder, QWidget* parent)
    : QDialog(parent), m_programFolder(programFolder), m_settings(std::make_unique<TSvSettings>())
{
    InitResources();
    setObjectName(u"frmSvOptionen"_s);
    // A translation id rather than text, so that TranslateForm below can translate the title along
    // with the widgets.
    SetTextId(this, u"@Einstellungen@"_s);
    auto* layout = new QVBoxLayout(this);
    PageControl1 = Named(new QTabWidget(this), u"PageControl1"_s);
    layout->addWidget(PageControl1);
    // The pages must exist before CreateButtons, which appends its row to the vertical layout made
    // above, and before the fills below, which use cbLanguages and cbTemplate.
    CreateCommonPage(PageControl1);
    CreateFontAndColorPage(PageControl1);
    CreateDesignPage(PageControl1);
    CreateOnlinePage(PageControl1);
    CreateButtons();
    // Added after CreateButtons, so the status bar sits below the button row.
    OptStatusBar = Named(new QStatusBar(this), u"OptStatusBar"_s);
    OptStatusBar->setSizeGripEnabled(false);
    layout->addWidget(OptStatusBar);

    // Languages and templates are filled once here; the chosen template and language are matched
    // to these lists later, by SettingsToControls and FormShow.
    FillLanguages();
    TranslateForm(this);
    FillTemplateList();
}

TFrmSvOptionen::~TFrmSvOptionen()
{
    // A running FTP check keeps its own share of the flag, so setting it here still reaches the
    // thread after the dialog is gone and ends the check early.
    if (m_ftpCancel)
        *m_ftpCancel = true;
}

void TFrmSvOptionen::CreateCommonPage(QTabWidget* pages)
{
    // Each page creator parents its widgets to the page and keeps pointers to the ones the
    // settings code reads later.
    auto* page = Named(new QWidget(pages), u"tsCommon"_s);
    pages->addTab(page, Translate(u"@Allgemein@"_s));
    auto* grid = new QGridLayout(page);

    grid->addWidget(Caption(u"@Selvandatenpfad@"_s, page), 0, 0);
    auto* folderRow = new QHBoxLayout;
    edDBPath = Named(new QLineEdit(page), u"edDBPath"_s);
    auto* btnDBPath = Named(new QToolButton(page), u"btnDBPath"_s);
    btnDBPath->setText(u"…"_s);
    folderRow->addWidget(edDBPath);
    folderRow->addWidget(btnDBPath);
    grid->addLayout(folderRow, 0, 1, 1, 3);
    lbFolderPreview = Named(new QLabel(page), u"lbFolderPreview"_s);
    lbFolderPreview->setWordWrap(true);
    grid->addWidget(lbFolderPreview, 1, 1, 1, 3);
    // Typing a folder refreshes the preview and the client table only when editing ends, not on
    // every key.
    connect(edDBPath, &QLineEdit::editingFinished, this, &TFrmSvOptionen::ShowFolder);
    connect(btnDBPath, &QToolButton::clicked, this, &TFrmSvOptionen::edDBPathAfterDialog);

    auto* grpErgebnisClients = Named(new QGroupBox(page), u"grpErgebnisClients"_s);
    SetTextId(grpErgebnisClients, u"@Ergebnisclients@"_s);
    auto* clients = new QGridLayout(grpErgebnisClients);
    clients->addWidget(Caption(u"@Clientname@"_s, grpErgebnisClients), 0, 0);
    edCLName = Named(new QLineEdit(grpErgebnisClients), u"edCLName"_s);
    clients->addWidget(edCLName, 0, 1);
    auto* btnNetworkClients = Named(new QToolButton(grpErgebnisClients), u"btnNetworkClients"_s);
    btnNetworkClients->setText(u"…"_s);
    SetHintId(btnNetworkClients, u"@Ergebnisclient auswählen@"_s);
    auto* btnCLClear = Named(new QToolButton(grpErgebnisClients), u"btnCLClear"_s);
    btnCLClear->setText(u"×"_s);
    SetHintId(btnCLClear, u"@Ergebnisclient löschen@"_s);
    clients->addWidget(btnNetworkClients, 0, 2);
    clients->addWidget(btnCLClear, 0, 3);
    // Two read-only columns, the computer name and its login state; OpenClientTable fills them
    // from the data folder.
    ZQDBGrid1 = Named(new QTableWidget(0, 2, grpErgebnisClients), u"ZQDBGrid1"_s);
    ZQDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ZQDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ZQDBGrid1->verticalHeader()->hide();
    ZQDBGrid1->setHorizontalHeaderLabels({Translate(u"@Computer@"_s), Translate(u"@Selvan angemeldet@"_s)});
    ZQDBGrid1->setColumnWidth(0, 202);
    ZQDBGrid1->setColumnWidth(1, 181);
    ZQDBGrid1->setMinimumHeight(90);
    clients->addWidget(ZQDBGrid1, 1, 0, 1, 4);
    grid->addWidget(grpErgebnisClients, 2, 0, 1, 4);
    connect(btnNetworkClients, &QToolButton::clicked, this, &TFrmSvOptionen::btnNetworkClientsClick);
    // Clearing the name needs no handler of its own: the button empties the field directly.
    connect(btnCLClear, &QToolButton::clicked, edCLName, &QLineEdit::clear);
    connect(ZQDBGrid1, &QTableWidget::cellDoubleClicked, this, &TFrmSvOptionen::ZQDBGrid1DblClick);

    // The two update intervals drive refresh timers and so never go below 1 second; the
    // view-change and scroll intervals further down may be 0.
    spInterval = SecondsBox(u"spInterval"_s, page, 1);
    spInterval2 = SecondsBox(u"spInterval2"_s, page, 1);
    grid->addWidget(Caption(u"@Intervall@"_s, page), 3, 0);
    grid->addWidget(spInterval, 3, 1);
    grid->addWidget(Caption(u"@Intervall 2@"_s, page), 3, 2);
    grid->addWidget(spInterval2, 3, 3);

    cbChangeView = Named(new QCheckBox(page), u"cbChangeView"_s);
    SetTextId(cbChangeView, u"@Ansicht alle@"_s);
    SpChangeInterval = SecondsBox(u"SpChangeInterval"_s, page, 0);
    grid->addWidget(cbChangeView, 4, 0);
    grid->addWidget(SpChangeInterval, 4, 1);
    grid->addWidget(Caption(u"@Sekunden wechseln@"_s, page), 4, 2, 1, 2);
    cbAutoScroll = Named(new QCheckBox(page), u"cbAutoScroll"_s);
    SetTextId(cbAutoScroll, u"@Ergebnis alle@"_s);
    spAutoscrollInterval = SecondsBox(u"spAutoscrollInterval"_s, page, 0);
    grid->addWidget(cbAutoScroll, 5, 0);
    grid->addWidget(spAutoscrollInterval, 5, 1);
    grid->addWidget(Caption(u"@Sekunden scrollen@"_s, page), 5, 2, 1, 2);

    cbDeactivateScreenSaver = Named(new QCheckBox(page), u"cbDeactivateScreenSaver"_s);
    SetTextId(cbDeactivateScreenSaver, u"@Bildschirmschoner deaktivieren:@"_s);
    grid->addWidget(cbDeactivateScreenSaver, 6, 0, 1, 2);
    cbStartWithDesktop = Named(new QCheckBox(page), u"cbStartWithDesktop"_s);
    SetTextId(cbStartWithDesktop, u"@Mit dem Desktop starten@"_s);
    grid->addWidget(cbStartWithDesktop, 6, 2, 1, 2);
    grid->addWidget(Caption(u"@Anzeige auf Monitor@"_s, page), 7, 0);
    SpEMonitorNum = Named(new QSpinBox(page), u"SpEMonitorNum"_s);
    grid->addWidget(SpEMonitorNum, 7, 1);
    btDisplaySettings = Named(new QPushButton(page), u"btDisplaySettings"_s);
    SetTextId(btDisplaySettings, u"@Anzeigeeinstellungen@"_s);
    // The button is only shown where DisplaySettingsCommand finds a program to start.
    btDisplaySettings->setVisible(!DisplaySettingsCommand().Program.isEmpty());
    grid->addWidget(btDisplaySettings, 7, 2, 1, 2);
    connect(btDisplaySettings, &QPushButton::clicked, this, &TFrmSvOptionen::btDisplaySettingsClick);

    auto* grpTimeTable = Named(new QGroupBox(page), u"grpTimeTable"_s);
    SetTextId(grpTimeTable, u"@Zeitgesteuert@"_s);
    auto* timeTable = new QGridLayout(grpTimeTable);
    cbUseTimeTable = Named(new QCheckBox(grpTimeTable), u"cbUseTimeTable"_s);
    SetTextId(cbUseTimeTable, u"@UseTimeTable@"_s);
    timeTable->addWidget(cbUseTimeTable, 0, 0, 1, 3);
    timeTable->addWidget(Caption(u"@StartMinutesBefore@"_s, grpTimeTable), 1, 0);
    spStartMinutesBefore = Named(new QSpinBox(grpTimeTable), u"spStartMinutesBefore"_s);
    // The range is symmetric, so the field also takes negative minutes.
    spStartMinutesBefore->setRange(-MaxStartMinutesBefore, MaxStartMinutesBefore);
    timeTable->addWidget(spStartMinutesBefore, 1, 1, 1, 2);
    timeTable->addWidget(Caption(u"@Court@"_s, grpTimeTable), 2, 0);
    edtCourt = Named(new QLineEdit(grpTimeTable), u"edtCourt"_s);
    spbtnCourt = Named(new QToolButton(grpTimeTable), u"spbtnCourt"_s);
    spbtnCourt->setCheckable(true);
    spbtnCourt->setArrowType(Qt::DownArrow);
    timeTable->addWidget(edtCourt, 2, 1);
    timeTable->addWidget(spbtnCourt, 2, 2);
    grid->addWidget(grpTimeTable, 8, 0, 1, 4);
    // The empty row 9 takes all spare height, keeping the controls at the top of the page.
    grid->setRowStretch(9, 1);
    // Floats over the page below the court field while the button is down.
    cblCourt = Named(new QListWidget(this), u"cblCourt"_s);
    cblCourt->hide();
    // The filter catches the list losing focus, which closes it (see eventFilter).
    cblCourt->installEventFilter(this);
    connect(spbtnCourt, &QToolButton::toggled, this, &TFrmSvOptionen::spbtnCourtClick);
    // Each tick or untick rewrites the court field; the fill functions block this signal while
    // they work.
    connect(cblCourt, &QListWidget::itemChanged, this, &TFrmSvOptionen::cblCourtClickCheck);
}

void TFrmSvOptionen::CreateFontAndColorPage(QTabWidget* pages)
{
    auto* page = Named(new QWidget(pages), u"tsFontAndColor"_s);
    pages->addTab(page, Translate(u"@SchriftUndFarbe@"_s));
    auto* layout = new QVBoxLayout(page);

    auto* grpTemplate = Named(new QGroupBox(page), u"grpTemplate"_s);
    SetTextId(grpTemplate, u"@Vorlage@"_s);
    auto* templateRow = new QHBoxLayout(grpTemplate);
    cbTemplate = Named(new QComboBox(grpTemplate), u"cbTemplate"_s);
    auto* btnSaveTemplate = Named(new QPushButton(grpTemplate), u"btnSaveTemplate"_s);
    SetTextId(btnSaveTemplate, u"@Speichern...@"_s);
    SetHintId(btnSaveTemplate, u"@Vorlage speichern@"_s);
    templateRow->addWidget(cbTemplate, 1);
    templateRow->addWidget(btnSaveTemplate);
    layout->addWidget(grpTemplate);
    // activated, not currentIndexChanged, so that only a choice by the user loads a template, and
    // setting the index from code does not.
    connect(cbTemplate, &QComboBox::activated, this, &TFrmSvOptionen::cbTemplateChange);
    connect(btnSaveTemplate, &QPushButton::clicked, this, &TFrmSvOptionen::btnSaveTemplateClick);

    auto* grpFont = Named(new QGroupBox(page), u"grpFont"_s);
    SetTextId(grpFont, u"@Schriftart@"_s);
    auto* fontRow = new QHBoxLayout(grpFont);
    cbbFont = Named(new QFontComboBox(grpFont), u"cbbFont"_s);
    SetHintId(cbbFont, u"@Schriftart@"_s);
    spSize = Named(new QSpinBox(grpFont), u"spSize"_s);
    spSize->setRange(1, 999);
    SetHintId(spSize, u"@Schriftgroesse@"_s);
    cbBold = Named(new QCheckBox(grpFont), u"cbBold"_s);
    SetTextId(cbBold, u"@Fett@"_s);
    cbItalic = Named(new QCheckBox(grpFont), u"cbItalic"_s);
    SetTextId(cbItalic, u"@Kursiv@"_s);
    auto* btnFontDialog = Named(new QPushButton(grpFont), u"btnFontDialog"_s);
    btnFontDialog->setText(u"…"_s);
    SetHintId(btnFontDialog, u"@Schriftartdialog@"_s);
    fontRow->addWidget(cbbFont, 1);
    fontRow->addWidget(spSize);
    fontRow->addWidget(cbBold);
    fontRow->addWidget(cbItalic);
    fontRow->addWidget(btnFontDialog);
    layout->addWidget(grpFont);
    connect(cbbFont, &QFontComboBox::activated, this, &TFrmSvOptionen::cbbFontChange);
    // Typing a name and leaving the field only counts as a change when the name differs from the
    // design's, so a plain focus change does not mark the design modified.
    connect(cbbFont->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (cbbFont->currentText() != m_settings->Design.Font.Name)
            cbbFontChange();
    });
    // Unlike activated, valueChanged also fires when the value is set from code; FontToControls
    // blocks these signals for that reason.
    connect(spSize, &QSpinBox::valueChanged, this, &TFrmSvOptionen::spSizeChange);
    connect(cbBold, &QCheckBox::toggled, this, &TFrmSvOptionen::cbBoldClick);
    connect(cbItalic, &QCheckBox::toggled, this, &TFrmSvOptionen::cbItalicClick);
    connect(btnFontDialog, &QPushButton::clicked, this, &TFrmSvOptionen::btnFontDialogClick);

    // One entry per colour pair: the object names, pointers to the member pointers the loop fills,
    // and the TDesign members the two colour boxes write to.
    struct TPairGroup
    {
        QString Group, CaptionId, Font, Background, Example;
        TColorComboBox** FontBox;
        TColorComboBox** BackgroundBox;
        QLabel** ExampleLabel;
        TColor TDesign::*FontColor;
        TColor TDesign::*BackgroundColor;
    };
    // The normal group has no font colour member in TDesign (nullptr): its font colour is the
    // colour of Design.Font, which the font-colour lambda writes instead.
    const TPairGroup groups[] = {
        {u"grpNormal"_s, u"@Normal@"_s, u"cbbFontColor"_s, u"cbbBackgroundColor"_s, u"lbExampleText"_s,
         &cbbFontColor, &cbbBackgroundColor, &lbExampleText, nullptr, &TDesign::BackgroundColor},
        {u"grpHighlighted"_s, u"@Hervorgehoben@"_s, u"cbbFontColorHighlighted"_s,
         u"cbbBackgroundColorHighlighted"_s, u"lbExampleTextHighlighted"_s, &cbbFontColorHighlighted,
         &cbbBackgroundColorHighlighted, &lbExampleTextHighlighted, &TDesign::FontColorHighlighted,
         &TDesign::BackgroundColorHighlighted},
        {u"grpCaption"_s, u"@Ueberschrift@"_s, u"cbbFontColorCaption"_s, u"cbbBackgroundColorCaption"_s,
         u"lbExampleTextCaption"_s, &cbbFontColorCaption, &cbbBackgroundColorCaption, &lbExampleTextCaption,
         &TDesign::FontColorCaption, &TDesign::BackgroundColorCaption},
    };
    // Each pass builds one group box with a font box, a background box and a sample label, and
    // connects the boxes so that a new colour goes into the design at once.
    for (const TPairGroup& g : groups) {
        auto* group = Named(new QGroupBox(page), g.Group);
        SetTextId(group, g.CaptionId);
        auto* grid = new QGridLayout(group);
        *g.FontBox = Named(new TColorComboBox(group), g.Font);
        *g.BackgroundBox = Named(new TColorComboBox(group), g.Background);
        grid->addWidget(Caption(u"@Schrift@"_s, group), 0, 0);
        grid->addWidget(*g.FontBox, 0, 1);
        grid->addWidget(Caption(u"@Hintergund@"_s, group), 1, 0);
        grid->addWidget(*g.BackgroundBox, 1, 1);
        // The sample sits in a group of its own that spans both rows in column 2, which takes the
        // spare width.
        auto* exampleGroup = new QGroupBox(group);
        SetTextId(exampleGroup, u"@Beispiel@"_s);
        auto* exampleLayout = new QVBoxLayout(exampleGroup);
        *g.ExampleLabel = Named(new QLabel(ExampleText, exampleGroup), g.Example);
        (*g.ExampleLabel)->setAutoFillBackground(true);
        (*g.ExampleLabel)->setAlignment(Qt::AlignCenter);
        (*g.ExampleLabel)->setMinimumHeight(40);
        exampleLayout->addWidget(*g.ExampleLabel);
        grid->addWidget(exampleGroup, 0, 2, 2, 1);
        grid->setColumnStretch(2, 1);
        layout->addWidget(group);
        // Copied to a local so that the lambda captures the member pointer itself rather than the
        // loop entry, which goes away when the loop ends.
        TColor TDesign::*fontColor = g.FontColor;
        connect(*g.FontBox, &TColorComboBox::ColorChanged, this, [this, fontColor](TColor color) {
            // A null member pointer marks the normal group, whose font colour lives in the font.
            if (fontColor)
                m_settings->Design.*fontColor = color;
            else
                m_settings->Design.Font.Color = color;
            DesignChanged();
        });
        TColor TDesign::*backgroundColor = g.BackgroundColor;
        connect(*g.BackgroundBox, &TColorComboBox::ColorChanged, this, [this, backgroundColor](TColor color) {
            m_settings->Design.*backgroundColor = color;
            DesignChanged();
        });
    }
    layout->addStretch(1);
}

void TFrmSvOptionen::CreateDesignPage(QTabWidget* pages)
{
    auto* page = Named(new QWidget(pages), u"tsDesign"_s);
    pages->addTab(page, Translate(u"@Darstellung@"_s));
    auto* layout = new QGridLayout(page);

    auto* grpStyle = Named(new QGroupBox(page), u"grpStyle"_s);
    SetTextId(grpStyle, u"@Style@"_s);
    auto* styleLayout = new QVBoxLayout(grpStyle);
    cbStyle = Named(new QComboBox(grpStyle), u"cbStyle"_s);
    // The combo shows the style names as they are; ControlsToSettings adds ".css" to make the
    // style sheet name, and ShowStylePreview uses the name for the preview picture.
    for (const QString& style : StyleNames)
        cbStyle->addItem(style);
    styleLayout->addWidget(cbStyle);
    styleLayout->addStretch(1);
    layout->addWidget(grpStyle, 0, 0);

    auto* grpPreview = Named(new QGroupBox(page), u"grpPreview"_s);
    SetTextId(grpPreview, u"@Vorschau@"_s);
    auto* previewLayout = new QVBoxLayout(grpPreview);
    Image1 = Named(new QLabel(grpPreview), u"Image1"_s);
    Image1->setFixedSize(PreviewSize);
    Image1->setScaledContents(true);
    previewLayout->addWidget(Image1);
    layout->addWidget(grpPreview, 0, 1);
    // currentIndexChanged also fires for settings loaded from code, so the preview follows every
    // change of the style.
    connect(cbStyle, &QComboBox::currentIndexChanged, this, &TFrmSvOptionen::ShowStylePreview);

    auto* grpLanguage = Named(new QGroupBox(page), u"grpLanguage"_s);
    SetTextId(grpLanguage, u"@Sprache@"_s);
    auto* languageLayout = new QVBoxLayout(grpLanguage);
    cbLanguages = Named(new QComboBox(grpLanguage), u"cbLanguages"_s);
    cbLanguages->setIconSize(FlagSize);
    languageLayout->addWidget(cbLanguages);
    layout->addWidget(grpLanguage, 1, 0, 1, 2);
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(2, 1);
    // Only a choice the user makes changes m_selectedLanguage; FormShow selects the stored
    // language without this signal firing.
    connect(cbLanguages, &QComboBox::activated, this,
            [this](int index) { m_selectedLanguage = cbLanguages->itemData(index).toString(); });
}

void TFrmSvOptionen::CreateOnlinePage(QTabWidget* pages)
{
    auto* page = Named(new QWidget(pages), u"tsOnline"_s);
    pages->addTab(page, Translate(u"@Online-Funktionen@"_s));
    auto* layout = new QVBoxLayout(page);

    auto* grpFtp = Named(new QGroupBox(page), u"grpFtp"_s);
    SetTextId(grpFtp, u"@FTP@"_s);
    auto* form = new QFormLayout(grpFtp);
    edHost = Named(new QLineEdit(grpFtp), u"edHost"_s);
    edUsername = Named(new QLineEdit(grpFtp), u"edUsername"_s);
    edPassword = Named(new QLineEdit(grpFtp), u"edPassword"_s);
    // The password is masked in the field.
    edPassword->setEchoMode(QLineEdit::Password);
    edPort = Named(new TIntegerEdit(grpFtp), u"edPort"_s);
    edDefaultDirectory = Named(new QLineEdit(grpFtp), u"edDefaultDirectory"_s);
    SetHintId(edDefaultDirectory, u"@Standardverzeichnis auf Server@"_s);
    form->addRow(Caption(u"@Hostname:@"_s, grpFtp), edHost);
    form->addRow(Caption(u"@Benutzername:@"_s, grpFtp), edUsername);
    form->addRow(Caption(u"@Kennwort:@"_s, grpFtp), edPassword);
    form->addRow(Caption(u"@Port:@"_s, grpFtp), edPort);
    form->addRow(Caption(u"@Standardverz.@"_s, grpFtp), edDefaultDirectory);
    cbFTPUpload = Named(new QCheckBox(grpFtp), u"cbFTPUpload"_s);
    SetTextId(cbFTPUpload, u"@Website aktual.@"_s);
    form->addRow(cbFTPUpload);
    auto* checkRow = new QHBoxLayout;
    btnftpCheck = Named(new QPushButton(grpFtp), u"btnftpCheck"_s);
    SetTextId(btnftpCheck, u"@Verbindung pruefen@"_s);
    SetHintId(btnftpCheck, u"@Pruefen der Ftp-Verbindung@"_s);
    lbFtpCheck = Named(new QLabel(grpFtp), u"lbFtpCheck"_s);
    lbFtpCheck->setWordWrap(true);
    checkRow->addWidget(btnftpCheck);
    checkRow->addWidget(lbFtpCheck, 1);
    form->addRow(checkRow);
    layout->addWidget(grpFtp);
    // When editing ends, a port of 0 is replaced by the default port (edPortExit).
    connect(edPort, &QLineEdit::editingFinished, this, &TFrmSvOptionen::edPortExit);
    connect(btnftpCheck, &QPushButton::clicked, this, &TFrmSvOptionen::btnftpCheckClick);

    auto* grpUpdate = Named(new QGroupBox(page), u"grpUpdate"_s);
    SetTextId(grpUpdate, u"@Online-Update@"_s);
    auto* updateLayout = new QVBoxLayout(grpUpdate);
    cbAutoUpdate = Named(new QCheckBox(grpUpdate), u"cbAutoUpdate"_s);
    SetTextId(cbAutoUpdate, u"@Autom. Programmupdates@"_s);
    updateLayout->addWidget(cbAutoUpdate);
    layout->addWidget(grpUpdate);
    layout->addStretch(1);
}

void TFrmSvOptionen::CreateButtons()
{
    auto* row = new QHBoxLayout;
    // Creates a named, translated button; an empty hint id leaves the button without a tooltip.
    const auto button = [&](const QString& name, const QString& id, const QString& hintId) {
        auto* b = Named(new QPushButton(this), name);
        SetTextId(b, id);
        if (!hintId.isEmpty())
            SetHintId(b, hintId);
        return b;
    };
    QPushButton* loadBtn = button(u"loadBtn"_s, u"@Laden...@"_s, u"@Konfiguration laden@"_s);
    QPushButton* saveBtn = button(u"saveBtn"_s, u"@Speichern...@"_s, u"@Konfiguration speichern@"_s);
    QPushButton* hlpBtn = button(u"hlpBtn"_s, u"@&Hilfe@"_s, QString());
    // Made without the helper because its text is not a translation id; as the default button it
    // answers Enter.
    QPushButton* okBtn = Named(new QPushButton(u"OK"_s, this), u"okBtn"_s);
    okBtn->setDefault(true);
    QPushButton* abbrBtn = button(u"abbrBtn"_s, u"@Abbrechen@"_s, QString());
    row->addWidget(loadBtn);
    row->addWidget(saveBtn);
    row->addStretch(1);
    row->addWidget(okBtn);
    row->addWidget(abbrBtn);
    row->addWidget(hlpBtn);
    // The cast relies on the constructor having set a QVBoxLayout on the dialog before calling
    // this.
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    connect(loadBtn, &QPushButton::clicked, this, &TFrmSvOptionen::loadBtnClick);
    connect(saveBtn, &QPushButton::clicked, this, &TFrmSvOptionen::saveBtnClick);
    connect(hlpBtn, &QPushButton::clicked, this, &TFrmSvOptionen::hlpBtnClick);
    connect(okBtn, &QPushButton::clicked, this, &TFrmSvOptionen::okBtnClick);
    // Cancel goes through reject, and thus through done, where a changed design is offered for
    // saving.
    connect(abbrBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmSvOptionen::FillLanguages()
{
    cbLanguages->clear();
    for (const QString& code : LanguagesOfDomain(u"default"_s))
        cbLanguages->addItem(QIcon(LoadPicture(code)), TranslateInDomain(u"languagecodes"_s, code), code);
    // Selects the first language, or nothing when the list is empty; FormShow later selects the
    // stored one.
    cbLanguages->setCurrentIndex(cbLanguages->count() > 0 ? 0 : -1);
}

// Configuration ---------------------------------------------------------------------------

void TFrmSvOptionen::OpenConfiguration(const QString& path)
{
    // Opening the file already in use is a no-op, so the controls keep any edits not yet saved.
    if (path == m_settings->ConfigFile)
        return;
    QString message;
    if (!IsConfigFile(path, &message)) {
        // A rejected file with an empty message is dropped without a message box.
        if (!message.isEmpty())
            ShowMessageCentered(message);
        return;
    }
    // From here on the file counts as the current one, even when LoadSettings reports a problem;
    // the report is shown and the controls still show what was loaded.
    m_settings->ConfigFile = path;
    OptStatusBar->showMessage(path);
    if (const QString report = m_settings->LoadSettings(); !report.isEmpty())
        ShowMessageCentered(report);
    SettingsToControls();
}

QString TFrmSvOptionen::GetConfigurationFile() const
{
    return m_settings->ConfigFile;
}

// The order matters at the end: the court list needs edtCourt already filled, and ShowFolder reads
// edDBPath.
void TFrmSvOptionen::SettingsToControls()
{
    const TSvSettings& s = *m_settings;
    edDBPath->setText(s.DBPath);
    edCLName->setText(s.CLName);
    // Millisecond intervals are shown as whole seconds, truncated (1500 ms shows 1); IntervalOf
    // keeps the exact value when the field is not touched.
    spInterval->setValue(s.UpdateInterval / MsPerSecond);
    spInterval2->setValue(s.UpdateInterval2 / MsPerSecond);
    cbDeactivateScreenSaver->setChecked(s.DeactivateScreenSaver);
    cbStartWithDesktop->setChecked(s.StartWithDesktop);
    cbChangeView->setChecked(s.ChangeView);
    SpChangeInterval->setValue(s.ChangeViewInterval / MsPerSecond);
    cbAutoScroll->setChecked(s.AutoScroll);
    spAutoscrollInterval->setValue(s.AutoScrollInterval / MsPerSecond);
    // The maximum is never below the stored monitor, so a number for a screen not connected now is
    // not clamped down.
    SpEMonitorNum->setMaximum(qMax(s.MonitorNum, int(QGuiApplication::screens().size())));
    SpEMonitorNum->setValue(s.MonitorNum);
    cbUseTimeTable->setChecked(s.ResultByTimeTable);
    spStartMinutesBefore->setValue(s.StartMinutesBefore);
    edHost->setText(s.Ftp.Host);
    edUsername->setText(s.Ftp.Username);
    // The field gets the stored password passed through ScramblePassword; ControlsToSettings
    // passes it through the same function again when writing it back.
    edPassword->setText(ScramblePassword(s.Ftp.Password));
    edPort->SetValue(s.Ftp.Port);
    edDefaultDirectory->setText(s.Ftp.DefaultDirectory);
    cbFTPUpload->setChecked(s.Ftp.Upload);
    cbAutoUpdate->setChecked(s.AutoUpdate);
    // The part before the first dot, so "Neon.css" selects Neon; an unknown name gives -1, no
    // style selected.
    cbStyle->setCurrentIndex(cbStyle->findText(s.StyleSheet.section(u'.', 0, 0)));
    // -1 when the stored template is not in the list, leaving no template selected.
    cbTemplate->setCurrentIndex(FindTemplate(s.Template));
    m_selectedLanguage = s.Language;
    edtCourt->setText(s.Court);
    CheckCourts();
    FontToControls();
    ColorsToControls();
    ShowFolder();
}

void TFrmSvOptionen::FontToControls()
{
    const TFont& font = m_settings->Design.Font;
    // The blockers keep the design handlers from firing while the controls are filled, which would
    // write the values back and mark the design modified.
    const QSignalBlocker blockFont(cbbFont);
    const QSignalBlocker blockSize(spSize);
    const QSignalBlocker blockBold(cbBold);
    const QSignalBlocker blockItalic(cbItalic);
    cbbFont->setCurrentFont(ToQFont(font));
    // A font the system lacks keeps its name in the field.
    cbbFont->setEditText(font.Name);
    // The normal font colour is set here rather than in ColorsToControls because it is part of the
    // font.
    cbbFontColor->SetValue(font.Color);
    spSize->setValue(font.Size());
    cbBold->setChecked(font.Style.testFlag(TFontStyle::fsBold));
    cbItalic->setChecked(font.Style.testFlag(TFontStyle::fsItalic));
    // The blockers do not touch the sample labels, so they are redrawn by hand.
    ShowExamples();
}

void TFrmSvOptionen::ColorsToControls()
{
    const TDesign& design = m_settings->Design;
    cbbBackgroundColor->SetValue(design.BackgroundColor);
    cbbFontColorHighlighted->SetValue(design.FontColorHighlighted);
    cbbBackgroundColorHighlighted->SetValue(design.BackgroundColorHighlighted);
    cbbFontColorCaption->SetValue(design.FontColorCaption);
    cbbBackgroundColorCaption->SetValue(design.BackgroundColorCaption);
    ShowExamples();
}

// Only the non-design settings are collected here; the design is already in m_settings.
void TFrmSvOptionen::ControlsToSettings()
{
    TSvSettings& s = *m_settings;
    s.DBPath = edDBPath->text();
    s.CLName = edCLName->text();
    // Each interval goes through IntervalOf with its old value, so a field the user did not touch
    // keeps the setting's exact milliseconds.
    s.UpdateInterval = IntervalOf(spInterval, s.UpdateInterval);
    s.UpdateInterval2 = IntervalOf(spInterval2, s.UpdateInterval2);
    s.DeactivateScreenSaver = cbDeactivateScreenSaver->isChecked();
    s.StartWithDesktop = cbStartWithDesktop->isChecked();
    s.ChangeView = cbChangeView->isChecked();
    s.ChangeViewInterval = IntervalOf(SpChangeInterval, s.ChangeViewInterval);
    s.AutoScroll = cbAutoScroll->isChecked();
    s.AutoScrollInterval = IntervalOf(spAutoscrollInterval, s.AutoScrollInterval);
    s.MonitorNum = SpEMonitorNum->value();
    s.ResultByTimeTable = cbUseTimeTable->isChecked();
    s.StartMinutesBefore = spStartMinutesBefore->value();
    s.Court = edtCourt->text();
    s.Ftp.Host = edHost->text();
    s.Ftp.Username = edUsername->text();
    // The same function as in SettingsToControls, applied to what is in the field.
    s.Ftp.Password = ScramblePassword(edPassword->text());
    s.Ftp.Port = edPort->Value();
    s.Ftp.DefaultDirectory = edDefaultDirectory->text();
    s.Ftp.Upload = cbFTPUpload->isChecked();
    s.AutoUpdate = cbAutoUpdate->isChecked();
    // With no style chosen the style sheet stays as it was read.
    if (cbStyle->currentIndex() >= 0)
        s.StyleSheet = cbStyle->currentText() + u".css"_s;
    // The language picked in the combo, or the stored one if the user picked none.
    s.Language = m_selectedLanguage;
    // The design controls wrote the design as they changed.
    s.Template = cbTemplate->currentIndex() >= 0 ? cbTemplate->currentData().toString() : QString();
}

// Data folder and clients -----------------------------------------------------------------

bool TFrmSvOptionen::CheckDataFolder()
{
    // OK stays blocked until the folder is a Selvan data folder; the message names the folder as
    // typed.
    if (IsDataFolder(edDBPath->text()))
        return true;
    ShowMessageCentered(
        Translate(u"@Verzeichnis %s ist kein Selvan-Datenverzeichnis@"_s).replace(u"%s"_s, edDBPath->text()));
    return false;
}

void TFrmSvOptionen::ShowFolder()
{
    const QString folder = edDBPath->text();
    // A blank or whitespace-only folder shows no preview, yet the client table below is still read
    // from the text as it is.
    lbFolderPreview->setText(folder.trimmed().isEmpty() ? QString()
                                                        : PreviewText(folder, PreviewFolder(folder)));
    OpenClientTable(folder);
}

void TFrmSvOptionen::edDBPathAfterDialog()
{
    QFileDialog dialog(this);
    dialog.setObjectName(u"FolderDialog"_s);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setDirectory(edDBPath->text());
    if (ExecDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // Shown with the platform's separators, and refreshed at once, since setText does not emit
    // editingFinished.
    edDBPath->setText(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
    ShowFolder();
}

void TFrmSvOptionen::OpenClientTable(const QString& folder)
{
    const QList<TNotifyClient> clients = NotificationClients(folder);
    // Setting the row count to the new size drops rows left from a previous folder; each remaining
    // row gets new items.
    ZQDBGrid1->setRowCount(int(clients.size()));
    for (int row = 0; row < clients.size(); ++row) {
        ZQDBGrid1->setItem(row, 0, new QTableWidgetItem(clients[row].CLNAME));
        ZQDBGrid1->setItem(row, 1, new QTableWidgetItem(clients[row].ISAKTIV));
    }
}

void TFrmSvOptionen::SetClientName(const QString& name)
{
    edCLName->setText(name);
}

void TFrmSvOptionen::ZQDBGrid1DblClick(int row, int column)
{
    // Only a double-click on the computer column takes a name; the state column is ignored.
    if (column == 0)
        SetClientName(ZQDBGrid1->item(row, 0)->text());
}

void TFrmSvOptionen::btnNetworkClientsClick()
{
    QDialog dialog(this);
    dialog.setObjectName(u"dlgNetworkClients"_s);
    dialog.setWindowTitle(Translate(u"@Ergebnisclient auswählen@"_s));
    auto* layout = new QVBoxLayout(&dialog);
    // Editable, so a name not yet in the table can be typed in as well as picked from the list.
    auto* names = Named(new QComboBox(&dialog), u"cbClientNames"_s);
    names->setEditable(true);
    for (int row = 0; row < ZQDBGrid1->rowCount(); ++row)
        names->addItem(ZQDBGrid1->item(row, 0)->text());
    names->setCurrentText(edCLName->text());
    layout->addWidget(names);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(u"OK"_s, &dialog);
    ok->setDefault(true);
    auto* cancel = new QPushButton(Translate(u"@Abbrechen@"_s), &dialog);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    if (ExecDialog(dialog) == QDialog::Accepted)
        SetClientName(names->currentText().trimmed().toUpper());
}

void TFrmSvOptionen::btDisplaySettingsClick()
{
    const TCommand command = DisplaySettingsCommand();
    // Started detached, so the dialog does not wait for the settings program.
    if (!command.Program.isEmpty())
        QProcess::startDetached(command.Program, command.Arguments);
    // The screen count is read again, so a screen connected since the dialog opened can be chosen.
    SpEMonitorNum->setMaximum(qMax(SpEMonitorNum->value(), int(QGuiApplication::screens().size())));
}

// Courts --------------------------------------------------------------------------------------

void TFrmSvOptionen::FillCourtList()
{
    // Filling ticks nothing the user ticked.
    const QSignalBlocker block(cblCourt);
    cblCourt->clear();
    for (const QString& court : CourtNames(edDBPath->text())) {
        auto* item = new QListWidgetItem(court, cblCourt);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void TFrmSvOptionen::CheckCourts()
{
    const QSignalBlocker block(cblCourt);
    // Read before FillCourtList rebuilds the list, and matched by exact name.
    const QStringList names = SplitCourts(edtCourt->text());
    FillCourtList();
    for (const QString& name : names) {
        // A court named in the field but not found in the data folder is still listed, so it can
        // be seen and unticked.
        if (cblCourt->findItems(name, Qt::MatchExactly).isEmpty()) {
            auto* item = new QListWidgetItem(name, cblCourt);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        }
    }
    // All rows are ticked or unticked from the field; the outer blocker stays in force after
    // FillCourtList's own blocker ends, so cblCourtClickCheck does not rewrite the field during
    // this.
    for (int row = 0; row < cblCourt->count(); ++row) {
        QListWidgetItem* item = cblCourt->item(row);
        item->setCheckState(names.contains(item->text()) ? Qt::Checked : Qt::Unchecked);
    }
}

void TFrmSvOptionen::HideCourtList()
{
    // Unchecking the button without its signal, since the signal would call spbtnCourtClick just
    // to hide the list again.
    const QSignalBlocker block(spbtnCourt);
    spbtnCourt->setChecked(false);
    cblCourt->hide();
}

void TFrmSvOptionen::spbtnCourtClick(bool down)
{
    if (!down) {
        cblCourt->hide();
        return;
    }
    // All three points are mapped into dialog coordinates, because the list is a child of the
    // dialog, not of the group box.
    const QPoint fieldTopLeft = edtCourt->mapTo(this, QPoint(0, 0));
    const QPoint buttonBottom = spbtnCourt->mapTo(this, QPoint(0, spbtnCourt->height()));
    const int right = spbtnCourt->mapTo(this, QPoint(spbtnCourt->width(), 0)).x();
    // The list starts at the field's left edge just below the button and reaches to the button's
    // right edge, 120 pixels high.
    cblCourt->setGeometry(fieldTopLeft.x(), buttonBottom.y(), right - fieldTopLeft.x(), CourtListHeight);
    // Rebuilt on each opening, so it follows the data folder and the field as they are now.
    CheckCourts();
    cblCourt->show();
    cblCourt->raise();
    // With the focus in the list, losing it later is what closes the list.
    cblCourt->setFocus();
}

void TFrmSvOptionen::cblCourtClickCheck()
{
    QStringList ticked;
    for (int row = 0; row < cblCourt->count(); ++row) {
        if (cblCourt->item(row)->checkState() == Qt::Checked)
            ticked << cblCourt->item(row)->text();
    }
    // The field lists ticked courts in list order, not in the order typed; ticking "1" and "3"
    // gives "1,3", and nothing ticked gives an empty field.
    edtCourt->setText(ticked.join(u','));
}

bool TFrmSvOptionen::eventFilter(QObject* watched, QEvent* event)
{
    // cblCourtExit; a click on the button itself closes the list through the button.
    if (watched == cblCourt && event->type() == QEvent::FocusOut && !spbtnCourt->underMouse())
        HideCourtList();
    return QDialog::eventFilter(watched, event);
}

void TFrmSvOptionen::mousePressEvent(QMouseEvent* event)
{
    // A click on the dialog's free area closes the court list.
    HideCourtList();
    QDialog::mousePressEvent(event);
}

// Templates and design --------------------------------------------------------------------

void TFrmSvOptionen::FillTemplateList()
{
    cbTemplate->clear();
    // Predefined templates come first, then the user's own; SettingsToControls later selects the
    // stored one.
    AddTemplates(TemplateFolderOf(m_programFolder), u"@predefined@"_s);
    AddTemplates(GetDataFolder(), u"@customized@"_s);
    if (cbTemplate->count() > 0)
        cbTemplate->setCurrentIndex(0);
}

void TFrmSvOptionen::AddTemplates(const QString& folder, const QString& labelId)
{
    // By name, so the list reads the same on every file system.
    const QFileInfoList files = QDir(folder).entryInfoList(
        {u"*.svclr"_s}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files)
        cbTemplate->addItem(file.completeBaseName() + u" ("_s + Translate(labelId) + u')',
                            file.absoluteFilePath());
}

int TFrmSvOptionen::FindTemplate(const QString& path) const
{
    // A relative path is made absolute against the working folder before comparing.
    const QString wanted = QFileInfo(path).absoluteFilePath();
    for (int index = 0; index < cbTemplate->count(); ++index) {
        // An empty path matches nothing and gives -1; the comparison ignores case.
        if (!path.isEmpty() &&
            cbTemplate->itemData(index).toString().compare(wanted, Qt::CaseInsensitive) == 0)
            return index;
    }
    return -1;
}

void TFrmSvOptionen::cbTemplateChange(int index)
{
    if (index < 0)
        return;
    // The template replaces the whole design in the settings; a problem is reported, but the
    // controls are still refreshed with what was loaded.
    if (const QString report = m_settings->LoadDesignTemplate(cbTemplate->itemData(index).toString());
        !report.isEmpty())
        ShowMessageCentered(report);
    // m_designModified stays as it was: a template chosen from the list needs no saving.
    FontToControls();
    ColorsToControls();
}

void TFrmSvOptionen::DesignChanged()
{
    // The flag is what makes AskSaveDesign ask; FormActivate and a successful template save clear
    // it.
    m_designModified = true;
    ShowExamples();
}

void TFrmSvOptionen::ShowExamples()
{
    const TDesign& design = m_settings->Design;
    const QFont font = ToQFont(design.Font);
    // Font and colours come from the design each time, so every sample shows the current state.
    const struct
    {
        QLabel* Panel;
        TColorPair Colors;
    } examples[] = {{lbExampleText, design.Normal()},
                    {lbExampleTextHighlighted, design.Highlighted()},
                    {lbExampleTextCaption, design.Caption()}};
    for (const auto& example : examples) {
        example.Panel->setFont(font);
        QPalette palette = example.Panel->palette();
        palette.setColor(QPalette::WindowText, ToQColor(example.Colors.FontColor));
        // The label fills its background (set when it was created), so the Window colour shows as
        // the sample's background.
        palette.setColor(QPalette::Window, ToQColor(example.Colors.BackgroundColor));
        example.Panel->setPalette(palette);
    }
}

void TFrmSvOptionen::cbbFontChange()
{
    // Whatever text the combo holds is taken, including a font name the system does not have.
    m_settings->Design.Font.Name = cbbFont->currentText();
    DesignChanged();
}

void TFrmSvOptionen::cbBoldClick(bool on)
{
    SetStyle(m_settings->Design.Font, TFontStyle::fsBold, on);
    DesignChanged();
}

void TFrmSvOptionen::cbItalicClick(bool on)
{
    SetStyle(m_settings->Design.Font, TFontStyle::fsItalic, on);
    DesignChanged();
}

void TFrmSvOptionen::spSizeChange(int size)
{
    m_settings->Design.Font.SetSize(size);
    DesignChanged();
}

void TFrmSvOptionen::btnFontDialogClick()
{
    // The dialog opens on the current design font.
    QFontDialog dialog(ToQFont(m_settings->Design.Font), this);
    dialog.setObjectName(u"FontDialog"_s);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (ExecDialog(dialog) != QDialog::Accepted)
        return;
    const QFont chosen = dialog.currentFont();
    TFont& font = m_settings->Design.Font;
    font.Name = chosen.family();
    // A font given in pixels has pointSize -1; then the old size is kept.
    font.SetSize(chosen.pointSize() > 0 ? chosen.pointSize() : font.Size());
    SetStyle(font, TFontStyle::fsBold, chosen.bold());
    SetStyle(font, TFontStyle::fsItalic, chosen.italic());
    // Underline and strike-out are taken over too, although the page has no checkboxes for them.
    SetStyle(font, TFontStyle::fsUnderline, chosen.underline());
    SetStyle(font, TFontStyle::fsStrikeOut, chosen.strikeOut());
    // With the signals blocked, the controls are refreshed without each one calling its handler.
    FontToControls();
    DesignChanged();
}

bool TFrmSvOptionen::btnSaveTemplateClick()
{
    const QString file = AskFile(this, u"SaveTemplateDialog"_s, QFileDialog::AcceptSave,
                                 FileFilters(u"@SViewer-Designvorlage@"_s, u"*.svclr"_s), u"svclr"_s);
    // Cancelling the save dialog counts as success, so the caller goes on without saving the
    // design.
    if (file.isEmpty())
        return true;
    // False only when writing the file threw; the message has then been shown.
    if (!Saved([&] { m_settings->SaveDesignTemplate(file); }))
        return false;
    m_settings->Template = file;
    // The list is read again so a new template file appears, and the saved file is selected.
    FillTemplateList();
    cbTemplate->setCurrentIndex(FindTemplate(m_settings->Template));
    m_designModified = false;
    return true;
}

bool TFrmSvOptionen::AskSaveDesign()
{
    // Nothing to ask when the design is unchanged since it was last shown or saved.
    if (!m_designModified)
        return true;
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(),
                    Translate(u"@FontAndColorModified@"_s), QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName(u"AskSaveDesign"_s);
    // No gives true and drops the changes; Yes gives the result of the save, so only a failed
    // write returns false.
    return ExecDialog(box) != QMessageBox::Yes || btnSaveTemplateClick();
}

void TFrmSvOptionen::ShowStylePreview()
{
    // The preview picture has the style's name; no selection clears the picture.
    Image1->setPixmap(cbStyle->currentIndex() >= 0 ? LoadPicture(cbStyle->currentText()) : QPixmap());
}

// FTP -----------------------------------------------------------------------------------------

void TFrmSvOptionen::edPortExit()
{
    // A port of 0 is replaced by the default FTP port when the field is left.
    if (edPort->Value() == 0)
        edPort->SetValue(DefaultFtpPort);
}

void TFrmSvOptionen::btnftpCheckClick()
{
    // A non-null flag means a check is still running; a second click is ignored.
    if (m_ftpCancel)
        return;
    RFtp ftp;
    ftp.Host = edHost->text();
    ftp.Port = edPort->Value() == 0 ? DefaultFtpPort : edPort->Value();
    ftp.Username = edUsername->text();
    ftp.Password = ScramblePassword(edPassword->text());
    // All inputs are copied before the thread starts, since the thread must not read widgets.
    const TUploadTarget target = TUploadTarget::FromSettings(ftp, QString());
    const QString folder = edDefaultDirectory->text();
    const QString host = edHost->text();
    // Connecting may take long: the dialog stays usable and shows the outcome when it is there.
    auto outcome = std::make_shared<TConnectionCheck>();
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    // The dialog keeps a share of the flag so its destructor can cancel the check.
    m_ftpCancel = cancel;
    // The thread belongs to nobody: it deletes itself when the check has ended, also
    // after the dialog has gone.
    QThread* thread = QThread::create([target, folder, outcome, cancel] {
        *outcome = CheckConnection(target, folder, [cancel] { return cancel->load(); });
    });
    // The thread is deleted by its own finished signal, whether or not the dialog still exists.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    btnftpCheck->setEnabled(false);
    lbFtpCheck->setText(Translate(u"@Verbindung wird geprueft ...@"_s));
    // The thread object lives in the GUI thread, so this handler runs there queued after the
    // check; it is dropped when the dialog is destroyed.
    connect(thread, &QThread::finished, this, [this, outcome, host] {
        // Clearing the flag allows the next check.
        m_ftpCancel.reset();
        btnftpCheck->setEnabled(true);
        QStringList lines;
        // A connection error hides the success line and the folder error; the server key line
        // below is added either way.
        if (!outcome->ConnectError.isEmpty()) {
            lines << outcome->ConnectError;
        } else {
            lines << Translate(u"@Verbindung zum Server %s konnte erfolgreich hergestellt werden@"_s)
                         .replace(u"%s"_s, host);
            if (!outcome->FolderError.isEmpty())
                lines << outcome->FolderError;
        }
        if (!outcome->KeySeen.isEmpty())
            lines << Translate(u"@Schlüssel des Servers: %s@"_s).replace(u"%s"_s, outcome->KeySeen);
        lbFtpCheck->setText(lines.join(u'\n'));
        // Tells anyone waiting that the outcome is now on display.
        emit FtpCheckDone();
    });
    thread->start();
}

// Buttons -------------------------------------------------------------------------------------

bool TFrmSvOptionen::Saved(const std::function<void()>& save)
{
    // Turns an exception from the save call into a message box and a false result; only
    // std::exception types are caught.
    try {
        save();
        return true;
    } catch (const std::exception& error) {
        ShowMessageCentered(QString::fromUtf8(error.what()));
        return false;
    }
}

void TFrmSvOptionen::okBtnClick()
{
    // Checked first, so that an unusable folder leaves everything unchanged.
    if (!CheckDataFolder())
        return;
    // The design question comes before the file is written: a template that cannot be
    // saved keeps the dialog open while the file still holds what the window uses, and
    // a template saved now is the one the file names.
    if (!AskSaveDesign())
        return;
    // The settings take the control values only after both checks have passed.
    ControlsToSettings();
    if (Saved([this] {
            m_settings->SaveSettings();
            // Autostart is set from the same setting and names the configuration file just
            // written; if either step throws, the dialog stays open.
            SetStartWithDesktop(m_settings->StartWithDesktop, QCoreApplication::applicationFilePath(),
                                m_settings->ConfigFile);
        }))
        accept();
}

void TFrmSvOptionen::loadBtnClick()
{
    const QString file = AskFile(this, u"OpenDialog"_s, QFileDialog::AcceptOpen,
                                 FileFilters(u"@SViewer-Konfiguration@"_s, u"*.svcfg"_s), QString());
    // OpenConfiguration handles a file of the wrong kind and the file already in use.
    if (!file.isEmpty())
        OpenConfiguration(file);
}

void TFrmSvOptionen::saveBtnClick()
{
    const QString file = AskFile(this, u"SaveDialog"_s, QFileDialog::AcceptSave,
                                 FileFilters(u"@SViewer-Konfiguration@"_s, u"*.svcfg"_s), u"svcfg"_s);
    if (file.isEmpty())
        return;
    const QString previous = m_settings->ConfigFile;
    m_settings->ConfigFile = file;
    // The settings are written under the new name, which then becomes the file OK writes to.
    if (!Saved([this] { m_settings->SaveSettings(); })) {
        // The dialog stays with the file it had: OK writes there, as the status bar says.
        m_settings->ConfigFile = previous;
        return;
    }
    // The status bar shows the file now in use, as OpenConfiguration does.
    OptStatusBar->showMessage(file);
}

void TFrmSvOptionen::hlpBtnClick()
{
    // The help page is looked up from the program folder and opened by the desktop's handler for
    // local files.
    QDesktopServices::openUrl(QUrl::fromLocalFile(HelpPage(m_programFolder, u"einstellungen.html"_s)));
}

// Showing and closing ---------------------------------------------------------------------------

void TFrmSvOptionen::showEvent(QShowEvent* event)
{
    // The base class runs first, then both routines run on every showing of the dialog.
    QDialog::showEvent(event);
    FormShow();
    FormActivate();
}

void TFrmSvOptionen::FormShow()
{
    // The maximum follows the current screen count without clamping the value already in the
    // field.
    SpEMonitorNum->setMaximum(qMax(SpEMonitorNum->value(), int(QGuiApplication::screens().size())));
    for (int index = 0; index < cbLanguages->count(); ++index) {
        // The stored code is matched ignoring case; when none matches, the selection made by
        // FillLanguages stays.
        if (cbLanguages->itemData(index).toString().compare(m_selectedLanguage, Qt::CaseInsensitive) == 0)
            cbLanguages->setCurrentIndex(index);
    }
}

void TFrmSvOptionen::FormActivate()
{
    // Re-read on each showing, so the login state of clients is current.
    OpenClientTable(edDBPath->text());
    ShowStylePreview();
    for (TColorComboBox* box :
         {cbbFontColor, cbbBackgroundColor, cbbFontColorHighlighted, cbbBackgroundColorHighlighted,
          cbbFontColorCaption, cbbBackgroundColorCaption})
        box->TranslateColorNames();
    // Cleared after the controls were filled, so loading settings before showing does not count as
    // a change to the design.
    m_designModified = false;
    HideCourtList();
}

void TFrmSvOptionen::done(int result)
{
    // Runs for every way of closing: OK, Cancel, Escape or the window's close button.
    HideCourtList();
    // OK has asked before writing the file.
    if (result != QDialog::Accepted && !AskSaveDesign())
        return;
    QDialog::done(result);
}

} // namespace sv
