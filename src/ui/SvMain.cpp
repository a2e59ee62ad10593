/*
 * Main viewer window: it holds a tab widget of result, start-list, HTML and timetable pages, a
 * tray icon, four status panels and two optional side windows, and it keeps them in step with the
 * settings object it takes over at start. The constructor runs FormCreate, which builds widgets,
 * actions and menus, creates the refresh cycle and starts the timers. Timer ticks, the file
 * watcher, F5 and the menu toggles all go through UpdateView, which fills a TRefreshInputs
 * snapshot, runs the refresh cycle and hands the result to ApplyRefreshResult. That call updates
 * pages, side windows, the jump-off panel and the timers. FormDestroy closes the pages, stores the
 * geometry and saves the settings.
 */
#include "SvMain.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "config/SvSettings.h"
#include "i18n/Translation.h"
#include "refresh/ChangeWatcher.h"
#include "support/LogFile.h"
#include "ui/AboutBoxDlg.h"
#include "ui/DesignColors.h"
#include "ui/FormTranslation.h"
#include "ui/FraErgebnis.h"
#include "ui/FrmMannschaft.h"
#include "ui/FrmUebersicht.h"
#include "ui/GridDrawCell.h"
#include "ui/GridTools.h"
#include "ui/LogViewer.h"
#include "ui/MenuTools.h"
#include "ui/MessageTools.h"
#include "ui/ScreenSaverInhibitor.h"
#include "ui/SponsorLogoView.h"
#include "ui/SvGrid.h"
#include "ui/UpdateDialogs.h"
#include "ui/ViewTimer.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

// Dynamic property under which AddPage stores each page's view tag; PageTag, RemovePages and
// ASchliessenExecute read it back to tell which view a tab holds.
constexpr const char* pageTagProperty = "svPageTag";
// Length limits applied with QString::left to the tray tooltip, balloon text and balloon title, so
// longer text is cut, not rejected.
constexpr int maxTrayTip = 127;
constexpr int maxBalloonText = 255;
constexpr int maxBalloonTitle = 63;
// Pixels kept free on every side when MoveToMonitor places the window on a monitor.
constexpr int monitorInset = 8;
// Gaps used by PlaceSideWindows between the main window's frame and the team and overview windows.
constexpr int sideWindowGap = 10;
constexpr int overviewRightGap = 70;
// Margin handed to FitColumnWidths when LayoutRefresh fits the start-list columns.
constexpr int startListFitMargin = 5;
// Same size as tag 0 (@Standardgroesse@) in AStandardgroesseExecute's preset table.
const QSize designSize(878, 674);

int PageTag(const QWidget* page)
{
    // A widget without the property yields an invalid QVariant, which toInt turns into 0, so
    // untagged pages read as tag 0.
    return page->property(pageTagProperty).toInt();
}

// With an empty captionId no text id is set, so the caller can give the action literal text, as
// the size presets with plain pixel captions do.
QAction* NewAction(QObject* owner, const QString& captionId, bool checkable = false)
{
    auto* action = new QAction(owner);
    if (!captionId.isEmpty())
        SetTextId(action, captionId);
    action->setCheckable(checkable);
    return action;
}

QString ErrorText(const std::exception& error)
{
    // The exception text is read as UTF-8 for the status bar and the log.
    return QString::fromUtf8(error.what());
}

} // namespace

TSvMain::TSvMain(TViewerStart start, const TCommandLine& commandLine, const QString& programFolder,
                 QWidget* parent)
    : QMainWindow(parent), m_programFolder(programFolder)
{
    setObjectName(u"SvMain"_s);
    // The design caption, which the start balloon shows before the first refresh names the show.
    setWindowTitle(u"Rivavazerire"_s);
    // Starting size, kept until FormCreate restores a saved geometry or the window is maximised.
    resize(designSize);
    FormCreate(std::move(start), commandLine);
}

TSvMain::~TSvMain()
{
    // FormDestroy is guarded by m_destroyed, so the work runs once even if it is reached from more
    // than one place.
    FormDestroy();
}

template <typename Handler> void TSvMain::Guarded(Handler handler)
{
    // Each slot is wrapped in this, so a std::exception from a handler ends in AppException
    // (status panel 0 and the log) instead of leaving through Qt's event loop; other exception
    // types are not caught here.
    try {
        handler();
    } catch (const std::exception& error) {
        AppException(ErrorText(error));
    }
}

// Builds the central column (jump-off panel, tab widget, info panel), the four status panels, the
// five view timers and the file watcher, and connects them. Actions and menus do not exist yet.
void TSvMain::CreateComponents()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnStechen = new QWidget(central);
    pnStechen->setFixedHeight(41);
    auto* jumpOff = new QHBoxLayout(pnStechen);
    // Set at run time, so it carries no text id.
    lbNumStechen = new QLabel(pnStechen);
    auto* lbAnzTeilnehmer = new QLabel(pnStechen);
    SetTextId(lbAnzTeilnehmer, u"@Anzahl Teilnehmer (bitte einstellen)@"_s);
    AnzTeilnStechen = new QSpinBox(pnStechen);
    // Range 0..0 until ApplyRefreshResult sets the maximum from the refresh result's jump-off
    // panel.
    AnzTeilnStechen->setRange(0, 0);
    auto* lbStechenInfoText = new QLabel(pnStechen);
    SetTextId(lbStechenInfoText,
              u"@Fuer Ergebnisuebersicht nicht noetig. Ohne Angabe funktionieren die Starteruebersichten nicht.@"_s);
    jumpOff->addWidget(lbNumStechen);
    jumpOff->addWidget(lbAnzTeilnehmer);
    jumpOff->addWidget(AnzTeilnStechen);
    jumpOff->addWidget(lbStechenInfoText, 1);
    pnStechen->hide();
    layout->addWidget(pnStechen);

    // The tab widget and pnInfo both stretch with factor 1; ShowInfoPanel shows exactly one of
    // them.
    PageControl1 = new QTabWidget(central);
    PageControl1->setDocumentMode(true);
    PageControl1->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(PageControl1, 1);

    pnInfo = new QWidget(central);
    auto* info = new QVBoxLayout(pnInfo);
    auto* icon = new QLabel(pnInfo);
    icon->setPixmap(QIcon(u":/icons/mainicon.png"_s).pixmap(64, 64));
    icon->setAlignment(Qt::AlignCenter);
    auto* name = new QLabel(u"SViewer " SVIEWER_VERSION ""_s, pnInfo);
    name->setAlignment(Qt::AlignCenter);
    QFont nameFont = name->font();
    nameFont.setPointSize(nameFont.pointSize() * 2);
    nameFont.setBold(true);
    name->setFont(nameFont);
    auto* hint = new QLabel(pnInfo);
    SetTextId(hint, u"@Keine Ansicht geoeffnet. Ansichten im Menue Ansicht einschalten.@"_s);
    hint->setAlignment(Qt::AlignCenter);
    info->addStretch();
    info->addWidget(icon);
    info->addWidget(name);
    info->addWidget(hint);
    info->addStretch();
    pnInfo->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(pnInfo, 1);
    setCentralWidget(central);

    // Panel roles as used below: 0 is status and error text, 1 the scrolling ticker, 2 the
    // database path and 3 the CLName setting. Only panel 1 stretches.
    const int widths[4] = {300, 300, 100, 50};
    for (int panel = 0; panel < 4; ++panel) {
        m_statusPanels[panel] = new QLabel(statusBar());
        m_statusPanels[panel]->setMinimumWidth(widths[panel]);
        statusBar()->addWidget(m_statusPanels[panel], panel == 1 ? 1 : 0);
    }

    // The tag comes back in Timeout, and tiUpdateViewTimer turns it into the Force flag: tag 0
    // calls UpdateView(false), tag 1 calls UpdateView(true).
    tiUpdateView = new TViewTimer(this, 0);
    tiForceUpdateView = new TViewTimer(this, 1);
    // Placeholder interval; FormCreate and ApplyOptions replace it with UpdateInterval2.
    tiForceUpdateView->SetInterval(60000);
    tiLaufschrift = new TViewTimer(this);
    // The ticker moves one character every 250 ms.
    tiLaufschrift->SetInterval(250);
    tiChangeView = new TViewTimer(this);
    tiAutoscroll = new TViewTimer(this);
    // Default only; FormCreate sets AutoScrollInterval.
    tiAutoscroll->SetInterval(6000);
    connect(tiUpdateView, &TViewTimer::Timeout, this, [this](int tag) { Guarded([&] { tiUpdateViewTimer(tag); }); });
    connect(tiForceUpdateView, &TViewTimer::Timeout, this,
            [this](int tag) { Guarded([&] { tiUpdateViewTimer(tag); }); });
    connect(tiLaufschrift, &TViewTimer::Timeout, this, [this] { Guarded([&] { tiLaufschriftTimer(); }); });
    connect(tiChangeView, &TViewTimer::Timeout, this, [this] { Guarded([&] { tiChangeViewTimer(); }); });
    connect(tiAutoscroll, &TViewTimer::Timeout, this, [this] { Guarded([&] { tiAutoscrollTimer(); }); });
    // FormCreate points it at DBPath, and UpdateView points it there again after every refresh.
    m_watcher = new TChangeWatcher(ChangeSettleMs, this);
    connect(m_watcher, &TChangeWatcher::changed, this, [this] {
        // Paused with the refresh timers (menus, dialogs, "@Timer deaktivieren@").
        if (tiUpdateView->Enabled())
            Guarded([&] { UpdateView(false); });
    });
    connect(AnzTeilnStechen, &QSpinBox::valueChanged, this,
            [this](int value) { Guarded([&] { AnzTeilnStechenChange(value); }); });
    // Both widgets report local positions, which are mapped to global ones for QMenu::exec.
    connect(PageControl1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { poContextPopup(PageControl1->mapToGlobal(pos)); });
    connect(pnInfo, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { poContextPopup(pnInfo->mapToGlobal(pos)); });
}

// Creates every action with its text id and connects it. Check state is set later in FormCreate
// from the settings, and CreateMenus places the actions.
void TSvMain::CreateActions()
{
    // Connects triggered to a member function pointer; the pointer is captured by value and the
    // call runs under Guarded.
    auto on = [this](QAction* action, auto handler) {
        connect(action, &QAction::triggered, this, [this, handler] { Guarded([&] { (this->*handler)(); }); });
    };
    ABeenden = NewAction(this, u"@&Beenden@"_s);
    // Quitting goes through close(), so closeEvent and FormClose run as they do for the window's
    // own close button.
    connect(ABeenden, &QAction::triggered, this, &QWidget::close);
    // Their dialogs come with their own windows.
    AOptionen = NewAction(this, u"@Einstellungen@"_s);
    ASponsorenlogos = NewAction(this, u"@Sponsorenlogos@"_s);
    AHTMLIndex = NewAction(this, u"@HTML-Index erstellen@"_s);
    AUpdate = NewAction(this, u"@Nach Updates suchen ...@"_s);
    AAbout = NewAction(this, u"@Info...@"_s);
    // These three stay disabled and get no handler here.
    for (QAction* placeholder : {AOptionen, ASponsorenlogos, AHTMLIndex})
        placeholder->setEnabled(false);
    on(AUpdate, &TSvMain::AUpdateExecute);
    on(AAbout, &TSvMain::AAboutExecute);

    // A QActionGroup is exclusive by default, so only one size preset shows a check mark.
    auto* sizes = new QActionGroup(this);
    // Translated says whether Caption is a text id or literal text. Tag indexes the preset table
    // in AStandardgroesseExecute and does not follow menu order: A1680x1050 carries tag 5, which
    // selects {1680, 1050} there.
    const struct
    {
        QAction** Action;
        QString Caption;
        bool Translated;
        int Tag;
    } presets[] = {
        {&AStandardgroesse, u"@Standardgroesse@"_s, true, 0}, {&A1024x768, u"1024x768"_s, false, 1},
        {&A800x600, u"800x600"_s, false, 2},                {&A1280x1024, u"1280x1024"_s, false, 3},
        {&AVollbild, u"@Vollbild@"_s, true, 4},            {&A1680x1050, u"1680x1050"_s, false, 5},
        {&A1920x1080, u"1920x1080"_s, false, 6},
    };
    for (const auto& preset : presets) {
        QAction* action = NewAction(this, preset.Translated ? preset.Caption : QString(), true);
        if (!preset.Translated)
            action->setText(preset.Caption);
        SetMenuTag(action, preset.Tag);
        sizes->addAction(action);
        // Copied out of the table so the lambda owns the value.
        const int tag = preset.Tag;
        connect(action, &QAction::triggered, this, [this, tag] { Guarded([&] { AStandardgroesseExecute(tag); }); });
        *preset.Action = action;
    }
    AStandardgroesse->setShortcut(QKeySequence(u"Ctrl+Alt+S"_s));

    ADisableTimer = NewAction(this, u"@Timer deaktivieren@"_s);
    on(ADisableTimer, &TSvMain::ADisableTimerExecute);
    AAktualisieren = NewAction(this, u"@Aktualisieren@"_s);
    AAktualisieren->setShortcut(QKeySequence(Qt::Key_F5));
    // A forced refresh, unlike the watcher's unforced one.
    connect(AAktualisieren, &QAction::triggered, this, [this] { Guarded([&] { UpdateView(true); }); });
    AShowUebersicht = NewAction(this, u"@Uebersicht anzeigen@"_s, true);
    on(AShowUebersicht, &TSvMain::AShowUebersichtExecute);
    AShowMannschaft = NewAction(this, u"@Mannschaft anzeigen@"_s, true);
    on(AShowMannschaft, &TSvMain::AShowMannschaftExecute);

    AErgebnis = NewAction(this, u"@Ergebnis anzeigen@"_s, true);
    // Each page toggle stores the setting first, because the Apply function reads the setting to
    // decide whether to open or close the page.
    connect(AErgebnis, &QAction::triggered, this, [this](bool checked) {
        Guarded([&] {
            m_settings->ShowResult = checked;
            ApplyResultPage();
        });
    });
    AStarterListe = NewAction(this, u"@Starterliste anzeigen@"_s, true);
    connect(AStarterListe, &QAction::triggered, this, [this](bool checked) {
        Guarded([&] {
            m_settings->ShowStarterListe = checked;
            ApplyStartListPage();
        });
    });
    AErgebnisHTML = NewAction(this, u"@Ergebnis HTML anzeigen@"_s, true);
    connect(AErgebnisHTML, &QAction::triggered, this, [this](bool checked) {
        Guarded([&] {
            m_settings->ShowHTML = checked;
            ApplyHtmlPage();
        });
    });
    ATimeTable = NewAction(this, u"@Zeitplan anzeigen@"_s, true);
    connect(ATimeTable, &QAction::triggered, this, [this](bool checked) {
        Guarded([&] {
            m_settings->ShowTimeTable = checked;
            ApplyTimeTablePage();
        });
    });
    ASchliessen = NewAction(this, u"@Schliessen@"_s);
    on(ASchliessen, &TSvMain::ASchliessenExecute);

    // Display toggles: the setting follows the check mark, then a refresh.
    const struct
    {
        QAction** Action;
        QString Caption;
        // A pointer to a bool member lets the one loop below serve all five toggles.
        bool TSvSettings::*Setting;
    } toggles[] = {
        {&AShowTextsAtNextStarter, u"@Texte@"_s, &TSvSettings::ShowTextsAtNextStarter},
        {&AShowBreaksAtNextStarter, u"@Pausen@"_s, &TSvSettings::ShowBreaksAtNextStarter},
        {&AShowTextsAtStarter, u"@Texte@"_s, &TSvSettings::ShowTextsAtStarter},
        {&AShowBreaksAtStarter, u"@Pausen@"_s, &TSvSettings::ShowBreaksAtStarter},
        {&ARankingDoubleSpaced, u"@RankingDoubleSpaced@"_s, &TSvSettings::RankingDoubleSpaced},
    };
    for (const auto& toggle : toggles) {
        QAction* action = NewAction(this, toggle.Caption, true);
        const auto setting = toggle.Setting;
        connect(action, &QAction::triggered, this, [this, action, setting](bool checked) {
            Guarded([&] {
                (*m_settings).*setting = checked;
                action->setChecked(checked);
                // Forced so the open grids are rebuilt with the new setting.
                UpdateView(true);
            });
        });
        *toggle.Action = action;
    }

    APortrait = NewAction(this, u"@Portrait@"_s, true);
    on(APortrait, &TSvMain::APortraitExecute);
    ALandscape = NewAction(this, u"@Landscape@"_s, true);
    on(ALandscape, &TSvMain::ALandscapeExecute);
    AMainMenu = NewAction(this, u"@MainMenu@"_s, true);
    on(AMainMenu, &TSvMain::AMainMenuExecute);
    AInhalt = NewAction(this, u"@Inhalt@"_s);
    on(AInhalt, &TSvMain::AInhaltExecute);
    AShowLog = NewAction(this, u"@Logdatei anzeigen@"_s);
    on(AShowLog, &TSvMain::AShowLogExecute);
    AMinimize = NewAction(this, u"@Minimieren@"_s);
    on(AMinimize, &TSvMain::AMinimizeExecute);
    ARestore = NewAction(this, u"@Wiederherstellen@"_s);
    on(ARestore, &TSvMain::ARestoreExecute);
    AViewChangeLog = NewAction(this, u"@Aenderungshistorie anzeigen@"_s);
    on(AViewChangeLog, &TSvMain::AViewChangeLogExecute);
    // Added to the window itself so F5 and Ctrl+Alt+S keep working when the main-menu toggle hides
    // the menu bar.
    addActions({AAktualisieren, AStandardgroesse});
}

void TSvMain::CreateMenus()
{
    // Menus get an empty title and a text id, so TranslateForm can give them their caption now and
    // again after a language switch.
    auto submenu = [](QMenu* parent, const QString& id) {
        QMenu* menu = parent->addMenu(QString());
        SetTextId(menu->menuAction(), id);
        return menu;
    };
    // Tag 1 is the value FormCreate passes to CopyTaggedMenus for the tray and context menus; the
    // file menu carries 0.
    auto topMenu = [this](const QString& id, int tag) {
        QMenu* menu = menuBar()->addMenu(QString());
        SetTextId(menu->menuAction(), id);
        SetMenuTag(menu->menuAction(), tag);
        return menu;
    };

    topMenu(u"@&Datei@"_s, 0)->addAction(ABeenden);

    miAnsicht = topMenu(u"@Ansicht@"_s, 1);
    miAnsicht->addAction(AAktualisieren);
    miAnsicht->addSeparator();
    miAnsicht->addAction(AMainMenu);
    miAnsicht->addSeparator();
    QMenu* result = submenu(miAnsicht, u"@Ergebnis@"_s);
    result->addAction(AErgebnis);
    result->addSeparator();
    result->addAction(ARankingDoubleSpaced);
    result->addSeparator();
    result->addAction(APortrait);
    result->addAction(ALandscape);
    result->addSeparator();
    result->addAction(AShowTextsAtNextStarter);
    result->addAction(AShowBreaksAtNextStarter);
    QMenu* startList = submenu(miAnsicht, u"@Starterliste@"_s);
    startList->addAction(AStarterListe);
    startList->addSeparator();
    startList->addAction(AShowTextsAtStarter);
    startList->addAction(AShowBreaksAtStarter);
    miAnsicht->addAction(AErgebnisHTML);
    miAnsicht->addAction(ATimeTable);
    miAnsicht->addSeparator();
    miAnsicht->addAction(AShowUebersicht);
    miAnsicht->addAction(AShowMannschaft);
    miAnsicht->addSeparator();
    QMenu* sizes = submenu(miAnsicht, u"@Groesseneinstellungen@"_s);
    sizes->addActions({AStandardgroesse, AVollbild, A1920x1080, A1680x1050, A1280x1024, A1024x768, A800x600});

    miExtras = topMenu(u"@&Extras@"_s, 1);
    miExtras->addAction(AOptionen);
    miExtras->addAction(ASponsorenlogos);
    submenu(miExtras, u"@HTML@"_s)->addAction(AHTMLIndex);
    miExtras->addAction(ADisableTimer);
    miExtras->addSeparator();
    miExtras->addAction(AShowLog);

    miHilfe = topMenu(u"@&Hilfe@"_s, 1);
    miHilfe->addAction(AInhalt);
    miHilfe->addSeparator();
    miHilfe->addAction(AUpdate);
    miHilfe->addSeparator();
    miHilfe->addAction(AAbout);
    miHilfe->addAction(AViewChangeLog);

    poContext = new QMenu(this);
    poContext->setObjectName(u"poContext"_s);
    poContext->addAction(ASchliessen);
    poContext->addSeparator();
    // This submenu must stay the third action (after Close and a separator): poContextPopup
    // fetches it with actions().at(2).
    submenu(poContext, u"@Anzeigen auf@"_s);
    poContext->addSeparator();
    poContext->addAction(ABeenden);

    poSysTray = new QMenu(this);
    poSysTray->setObjectName(u"poSysTray"_s);
    // Must stay the first action: the aboutToShow handler below finds it with constFirst().
    submenu(poSysTray, u"@Anzeigen auf@"_s);
    poSysTray->addSeparator();
    poSysTray->addAction(ARestore);
    poSysTray->addAction(AMinimize);
    poSysTray->addSeparator();
    poSysTray->addAction(ABeenden);
    // Rebuilt on each opening so Restore and Minimize match the window state and the monitor list
    // matches the screens attached now.
    connect(poSysTray, &QMenu::aboutToShow, this, [this] {
        ARestore->setEnabled(isMinimized());
        AMinimize->setEnabled(!isMinimized());
        FillMonitorMenu(poSysTray->actions().constFirst()->menu());
    });
}

// Order matters: widgets, actions and menus come first because every later step touches them.
// Settings and log are then moved out of start. From the refresh cycle onward a std::exception
// ends the remaining setup, goes to the status bar and log, and leaves m_refresh null if it came
// from its constructor; UpdateView then does nothing.
void TSvMain::FormCreate(TViewerStart start, const TCommandLine& commandLine)
{
    CreateComponents();
    CreateActions();
    CreateMenus();
    // Created outside the try block, so the SetActive call below and FormDestroy's reset both have
    // an object.
    m_screenSaver = std::make_unique<TScreenSaverInhibitor>();
    m_settings = std::move(start.Settings);
    m_log = std::move(start.Log);
    m_showChangeLog = commandLine.ShowChangeLog;
    try {
        m_refresh = std::make_unique<TRefreshCycle>(*m_settings, commandLine.Clock(), m_log.get(),
                                                    commandLine.ListSwitches());
        // Before HideTaskbarButton, which only hides the task bar button once a tray icon exists.
        AddTrayIcon();
        HideTaskbarButton();
        // Runs before the title is replaced below.
        ShowStartBalloon();
        Creating = true;
        PlaceTeamWindow = false;
        PlaceOverviewWindow = false;

        // Settings, log and language came from the start; the report is shown now.
        if (!start.SettingsReport.isEmpty())
            ShowMessageCentered(start.SettingsReport);
        RetranslateForm();

        FirstBuildDone = false;
        // MoveToMonitor returns true for 0 or an out-of-range number, so saved geometry is
        // restored on the primary monitor or when no monitor is chosen. Each of the four stored
        // values must be above zero: a window saved at Left 0 is not restored.
        OnPrimaryMonitor = MoveToMonitor(m_settings->MonitorNum);
        if (OnPrimaryMonitor && m_settings->Top > 0 && m_settings->Left > 0 && m_settings->Width > 0
            && m_settings->Height > 0)
            setGeometry(m_settings->Left, m_settings->Top, m_settings->Width, m_settings->Height);

        tiUpdateView->SetInterval(m_settings->UpdateInterval);
        tiForceUpdateView->SetInterval(m_settings->UpdateInterval2);
        tiChangeView->SetInterval(m_settings->ChangeViewInterval);
        tiAutoscroll->SetInterval(m_settings->AutoScrollInterval);
        // No page exists yet, so QTabWidget reports -1 here.
        ViewIndex = PageControl1->currentIndex();

        m_statusPanels[2]->setText(m_settings->DBPath);
        m_statusPanels[3]->setText(m_settings->CLName);
        setWindowTitle(u"RivavaZerire"_s);

        OverviewShown = true;
        AShowUebersicht->setChecked(true);
        TeamShown = true;
        m_teamCompetition = false;
        AShowMannschaft->setChecked(false);

        // The update timers run before the event tables are opened, so the first tick already
        // finds them.
        tiUpdateView->SetEnabled(true);
        tiForceUpdateView->SetEnabled(true);
        m_refresh->OpenEventTables();
        // Armed before the first tick of tiUpdateView, which may be UpdateInterval away.
        m_watcher->Watch(m_settings->DBPath);
        // Starts true so the automatic update check in changeEvent can run on the first
        // activation, before any refresh has reported.
        CompetitionChanged = true;
        StyleSheetChanged = true;
        // tiLaufschriftTimer rotates this text into status panel 1.
        TickerText = u"SViewer - Live-Ergebnisse fuer Reitturniere +++ "_s;
        AVollbild->setChecked(true);
        HtmlOutput = m_settings->ShowHTML || !m_settings->Ftp.Host.isEmpty();
        ApplyMainMenu();

        // Pages open in fixed order. AddPage makes each new tab current, so the first tab is
        // selected again below.
        if (m_settings->ShowResult)
            OpenResultPage();
        if (m_settings->ShowStarterListe)
            OpenStartListPage();
        if (m_settings->ShowHTML)
            OpenHtmlPage();
        if (m_settings->ShowTimeTable)
            OpenTimeTablePage();
        AShowTextsAtNextStarter->setChecked(m_settings->ShowTextsAtNextStarter);
        AShowBreaksAtNextStarter->setChecked(m_settings->ShowBreaksAtNextStarter);
        AShowTextsAtStarter->setChecked(m_settings->ShowTextsAtStarter);
        AShowBreaksAtStarter->setChecked(m_settings->ShowBreaksAtStarter);
        ARankingDoubleSpaced->setChecked(m_settings->RankingDoubleSpaced);
        if (PageControl1->count() > 0)
            PageControl1->setCurrentIndex(0);

        tiLaufschrift->SetEnabled(true);
        // Unlike the update timers, these two start only when their settings ask for them.
        tiChangeView->SetEnabled(m_settings->ChangeView);
        tiAutoscroll->SetEnabled(m_settings->AutoScroll);

        // A failure to control the screen saver is only logged as a warning.
        if (const QString problem = m_screenSaver->SetActive(m_settings->DeactivateScreenSaver); !problem.isEmpty())
            LogError(lesWarning, u"Screen saver"_s, problem);

        HelpFile = QDir(m_programFolder).filePath(u"help/index.html"_s);
        // A missing help file is reported but HelpFile keeps the path, so the Help menu entry
        // still tries to open it.
        if (!QFileInfo::exists(HelpFile))
            ShowMessageCentered(Translate(u"@Hilfe-Datei nicht gefunden@"_s) + u"\r"_s + HelpFile);

        Creating = false;
        ApplyOrientation();
        // Runs last, once every menu has its final entries and texts.
        CopyTaggedMenus(menuBar(), poSysTray, 1);
        CopyTaggedMenus(menuBar(), poContext, 1);
        // With no view switched on, the info panel replaces the empty tab widget.
        ShowInfoPanel();
    } catch (const std::exception& error) {
        // Cleared here as well, so a failed start does not leave the window marked as still
        // starting.
        Creating = false;
        AppException(ErrorText(error));
    }
}

void TSvMain::SetSideWindows(TFrmUebersicht* overview, TFrmMannschaft* team)
{
    m_overview = overview;
    m_team = team;
    if (m_overview) {
        PlaceOverviewWindow = true;
        AShowUebersicht->setChecked(true);
        connect(m_overview, &TFrmUebersicht::UserMoved, this, [this] { PlaceOverviewWindow = false; });
        connect(m_overview, &TFrmUebersicht::Closed, this, [this] {
            OverviewShown = false;
            AShowUebersicht->setChecked(false);
        });
    }
    if (m_team) {
        PlaceTeamWindow = true;
        // False until a full rebuild reports a team competition, so the check mark starts cleared.
        AShowMannschaft->setChecked(m_teamCompetition);
        connect(m_team, &TFrmMannschaft::UserMoved, this, [this] { PlaceTeamWindow = false; });
        connect(m_team, &TFrmMannschaft::Closed, this, [this] {
            TeamShown = false;
            AShowMannschaft->setChecked(false);
        });
    }
}

void TSvMain::SetLogoWindowFactory(std::function<std::unique_ptr<TSponsorLogoView>()> factory)
{
    // Stored only; ApplyRefreshResult calls it when a full rebuild lists logos and no logo window
    // exists.
    m_logoWindowFactory = std::move(factory);
}

QScreen* TSvMain::CurrentScreen() const
{
    // screen() can be null before the window is shown, hence the fallback to the primary screen.
    QScreen* current = screen();
    return current ? current : QGuiApplication::primaryScreen();
}

void TSvMain::Maximize()
{
    // Without a window manager maximising does not resize: the screen's work area first.
    if (QScreen* current = CurrentScreen())
        setGeometry(current->availableGeometry());
    showMaximized();
}

void TSvMain::ShowOnStart()
{
    // Maximise first so LayoutRefresh fits the grids to the final size.
    Maximize();
    LayoutRefresh();
}

void TSvMain::FormClose()
{
    // Stops all view timers and the ticker and hides the tray icon. It is reached from closeEvent
    // and again from FormDestroy; running it twice only repeats the same calls.
    DisableTimers();
    tiLaufschrift->SetEnabled(false);
    RemoveTrayIcon();
}

void TSvMain::closeEvent(QCloseEvent* event)
{
    FormClose();
    // The side windows are hidden, not closed, so their Closed handlers do not clear the shown
    // state.
    if (m_overview)
        m_overview->hide();
    if (m_team)
        m_team->hide();
    QMainWindow::closeEvent(event);
}

void TSvMain::FormDestroy()
{
    // Returns at once if FormDestroy has already run or no settings were taken over.
    if (m_destroyed || !m_settings)
        return;
    m_destroyed = true;
    FormClose();
    // Pages are closed before the geometry is stored and the settings saved.
    CloseStartListPage();
    CloseResultPage();
    CloseHtmlPage();
    CloseTimeTablePage();
    m_logoWindow.reset();
    // Geometry is stored only while the window sits on the primary monitor; a window on another
    // monitor is placed by MonitorNum on the next start.
    if (OnPrimaryMonitor) {
        m_settings->Top = geometry().top();
        m_settings->Left = geometry().left();
        m_settings->Width = geometry().width();
        m_settings->Height = geometry().height();
    }
    // A failed save is logged instead of thrown, because FormDestroy runs from the destructor.
    try {
        m_settings->SaveSettings();
    } catch (const std::exception& error) {
        LogError(lesError, u"Global Error"_s, ErrorText(error));
    }
    m_screenSaver.reset();
    // The refresh cycle goes last; UpdateView returns early once it is gone.
    m_refresh.reset();
}

void TSvMain::EnableTimers()
{
    // Pairs with DisableTimers around the context menu and option changes; the ticker timer is
    // left out of both.
    tiUpdateView->SetEnabled(true);
    tiChangeView->SetEnabled(true);
    tiForceUpdateView->SetEnabled(true);
    tiAutoscroll->SetEnabled(true);
}

void TSvMain::DisableTimers()
{
    tiUpdateView->SetEnabled(false);
    tiChangeView->SetEnabled(false);
    tiForceUpdateView->SetEnabled(false);
    tiAutoscroll->SetEnabled(false);
}

void TSvMain::LogInfo(const QString& Title, const QString& Text)
{
    LogError(lesInformation, Title, Text);
}

void TSvMain::LogError(int Severity, const QString& Title, const QString& Text)
{
    // Without a log, entries are dropped silently.
    if (!m_log)
        return;
    QString text = Text;
    // CR LF pairs become spaces, so each entry stays on one line.
    text.replace(u"\r\n"_s, u" "_s);
    // Callers pass the les* severity constants, cast here to the log's enum.
    m_log->Add(static_cast<TLogSeverity>(Severity), Title, text);
}

void TSvMain::AppException(const QString& message)
{
    // Panel 0 shows the error until the next refresh or update report writes over it.
    m_statusPanels[0]->setText(message);
    LogError(lesError, u"Global Error"_s, message);
}

QString TSvMain::StatusText(int panel) const
{
    // The panel index is not checked; valid values are 0 to 3.
    return m_statusPanels[panel]->text();
}

// Tray icon ------------------------------------------------------------------------------

QString TSvMain::TrayHint(const QString& Extra) const
{
    // Lines are joined by CR LF: application name, the optional extra line, config file and
    // monitor number. The %s and %d placeholders in the translated texts are replaced as plain
    // text. Without settings the file is empty and the monitor reads 0.
    QString hint = QApplication::applicationName() + u"\r\n"_s;
    if (!Extra.isEmpty())
        hint += Extra + u"\r\n"_s;
    hint += Translate(u"@Konfig.: %s@"_s).replace(u"%s"_s, m_settings ? m_settings->ConfigFile : QString());
    hint += u"\r\n"_s;
    hint += Translate(u"@Monitor: %d@"_s).replace(u"%d"_s, QString::number(m_settings ? m_settings->MonitorNum : 0));
    return hint;
}

void TSvMain::AddTrayIcon()
{
    // Without a notification area TrayIcon stays null, and every tray function below checks for
    // that.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        LogInfo(u"Tray"_s, u"No notification area on this desktop; running without tray icon"_s);
        return;
    }
    TrayIcon = new QSystemTrayIcon(QIcon(u":/icons/mainicon.png"_s), this);
    TrayIcon->setContextMenu(poSysTray);
    TrayIcon->setToolTip(TrayHint(QString()).left(maxTrayTip));
    connect(TrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // A double click restores the window the same way the tray menu's Restore entry does.
        if (reason == QSystemTrayIcon::DoubleClick)
            ARestoreExecute();
    });
    TrayIcon->show();
}

void TSvMain::HideTaskbarButton()
{
#ifdef Q_OS_WIN
    // Reached through its tray icon, the display keeps the task bar free: a tool window has
    // no button there. Without a tray the button stays, or nothing would bring the window back.
    if (TrayIcon)
        setWindowFlag(Qt::Tool, true);
#endif
}

void TSvMain::ModifyTrayIcon(bool minimised, const QString& tip)
{
    if (!TrayIcon)
        return;
    // The offline image marks a minimised window, the main icon a visible one.
    TrayIcon->setIcon(QIcon(minimised ? u":/icons/offline.png"_s : u":/icons/mainicon.png"_s));
    TrayIcon->setToolTip(tip.left(maxTrayTip));
}

void TSvMain::ShowStartBalloon()
{
    // Shown for 5000 ms with the window title as heading, each text cut to its limit.
    if (TrayIcon)
        TrayIcon->showMessage(windowTitle().left(maxBalloonTitle),
                              Translate(u"@wurde gestartet@"_s).left(maxBalloonText), QSystemTrayIcon::Information,
                              5000);
}

void TSvMain::RemoveTrayIcon()
{
    // Hidden, not deleted: the icon is a child of the window and goes with it.
    if (TrayIcon)
        TrayIcon->hide();
}

void TSvMain::AMinimizeExecute()
{
    showMinimized();
}

void TSvMain::ARestoreExecute()
{
    // Restoring always maximises, whatever size preset was chosen before.
    showMaximized();
    raise();
    activateWindow();
    ModifyTrayIcon(false, TrayHint(QString()));
}

void TSvMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Minimising switches the tray icon to its offline image and adds the translated "minimiert"
    // line to the hint.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        ModifyTrayIcon(true, TrayHint(Translate(u"@minimiert@"_s)));
    // The automatic update check, once a run, after this event is through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && CompetitionChanged && m_settings
        && m_settings->AutoUpdate && !m_autoUpdateDone) {
        // Set before the deferred call, so later activations cannot queue a second check.
        m_autoUpdateDone = true;
        QTimer::singleShot(0, this, [this] { Guarded([&] { CheckForUpdates(false); }); });
    }
}

// Monitors and sizes ------------------------------------------------------------------

bool TSvMain::MoveToMonitor(int N)
{
    // N counts from 1. With 0, a negative number or one above the screen count the window is left
    // alone and true is returned. Example: a 1920x1080 monitor at x 1920 whose work area ends at
    // bottom 1039 gives left 1928, top 8, width 1904 and height 1039 + 1 - 0 - 16 = 1024.
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (N <= 0 || N > screens.size())
        return true;
    QScreen* monitor = screens[N - 1];
    // showNormal first, because a maximised window would not take the new geometry.
    if (isVisible())
        showNormal();
    const QRect area = monitor->geometry();
    setGeometry(area.left() + monitorInset, area.top() + monitorInset, area.width() - 2 * monitorInset,
                monitor->availableGeometry().bottom() + 1 - area.top() - 2 * monitorInset);
    if (isVisible()) {
        setGeometry(monitor->availableGeometry());
        showMaximized();
    }
    PlaceSideWindows();
    // Callers store this in OnPrimaryMonitor, which decides whether FormDestroy saves the
    // geometry.
    return monitor == QGuiApplication::primaryScreen();
}

void TSvMain::FillMonitorMenu(QMenu* Item)
{
    // With one screen the submenu is hidden. Otherwise it is rebuilt with entries numbered from 1,
    // matching MoveToMonitor, and the entry of the current screen is disabled.
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() == 1) {
        Item->menuAction()->setVisible(false);
        return;
    }
    Item->menuAction()->setVisible(true);
    Item->clear();
    for (int i = 1; i <= screens.size(); ++i) {
        QAction* monitor = Item->addAction(Translate(u"@Monitor@"_s) + u" "_s + QString::number(i));
        SetMenuTag(monitor, i);
        monitor->setEnabled(screens[i - 1] != CurrentScreen());
        // Moves the window only; MonitorNum in the settings is left unchanged.
        connect(monitor, &QAction::triggered, this, [this, i] { OnPrimaryMonitor = MoveToMonitor(i); });
    }
}

void TSvMain::AStandardgroesseExecute(int tag)
{
    // Indexed by the tags from CreateActions. The empty entry at 4 is never read, because the
    // full-screen tag returns before the lookup.
    static const QSize presets[] = {{878, 674}, {1024, 768}, {800, 600}, {1280, 1024}, {}, {1680, 1050}, {1920, 1080}};
    if (tag < 0 || tag > 6)
        return;
    // Any size choice hands the side windows back to automatic placement.
    PlaceTeamWindow = true;
    PlaceOverviewWindow = true;
    if (tag == 4) {
        // Full screen covers the whole screen size, then maximises.
        setGeometry(QRect(QPoint(0, 0), CurrentScreen()->size()));
        showMaximized();
        AVollbild->setChecked(true);
        return;
    }
    // Fixed sizes are placed at x 192, y 0.
    setGeometry(192, 0, presets[tag].width(), presets[tag].height());
    for (QAction* action : {AStandardgroesse, A1024x768, A800x600, A1280x1024, AVollbild, A1680x1050, A1920x1080}) {
        if (MenuTag(action) == tag)
            action->setChecked(true);
    }
}

void TSvMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Every resize fits the pages and moves the side windows again.
    LayoutRefresh();
}

void TSvMain::PlaceSideWindows()
{
    // Outer bounds, as the window's own position and size count.
    const QRect main = frameGeometry();
    // Example: a main frame at (0,0) of 1000x700, a 300x200 team window and a 20 px status bar put
    // the team window at (690, 470); a 250 px wide overview goes to (680, 0).
    if (PlaceTeamWindow && m_team) {
        const QSize team = m_team->frameGeometry().size();
        m_team->PlaceAt({main.x() + main.width() - team.width() - sideWindowGap,
                         main.y() + main.height() - team.height() - statusBar()->height() - sideWindowGap});
    }
    if (PlaceOverviewWindow && m_overview)
        m_overview->PlaceAt({main.x() + main.width() - m_overview->frameGeometry().width() - overviewRightGap, main.y()});
}

void TSvMain::LayoutRefresh()
{
    // The result frame is laid out only after the first full rebuild has set FirstBuildDone.
    if (m_result && FirstBuildDone) {
        m_result->SetStartIntervalKnown(m_context.HasStartInterval);
        m_result->Relayout();
    }
    if (m_startList) {
        // The last range is given relative to the column count, so it follows whatever table the
        // last refresh copied in.
        const int cols = m_startList->ColCount();
        FitColumnWidths(*m_startList, true, startListFitMargin, {2, 3}, {cols - 3}, 2);
    }
    PlaceSideWindows();
}

// Menus and translation ----------------------------------------------------------------

void TSvMain::ApplyMainMenu()
{
    // Hiding the menu bar leaves the window-level shortcuts working (see CreateActions).
    menuBar()->setVisible(m_settings->ShowMainMenu);
    AMainMenu->setChecked(m_settings->ShowMainMenu);
}

void TSvMain::AMainMenuExecute()
{
    m_settings->ShowMainMenu = AMainMenu->isChecked();
    ApplyMainMenu();
}

void TSvMain::ApplyOrientation()
{
    // The result frame takes 0 for portrait and 1 for landscape, together with the stored zoom
    // percentage.
    const bool portrait = m_settings->Orientation == TOrientation::Portrait;
    APortrait->setChecked(portrait);
    ALandscape->setChecked(!portrait);
    if (m_result) {
        m_result->SetPercentage(m_settings->Percentage);
        m_result->SetOrientation(portrait ? 0 : 1);
    }
}

void TSvMain::APortraitExecute()
{
    // The click has already turned the check mark over.
    const bool wasChecked = !APortrait->isChecked();
    // The two actions are not in a group. Example: Portrait is checked and clicked, isChecked is
    // now false, wasChecked is true, so the orientation becomes Landscape and ApplyOrientation
    // checks ALandscape and clears APortrait.
    m_settings->Orientation = wasChecked ? TOrientation::Landscape : TOrientation::Portrait;
    ApplyOrientation();
}

void TSvMain::ALandscapeExecute()
{
    const bool wasChecked = !ALandscape->isChecked();
    m_settings->Orientation = wasChecked ? TOrientation::Portrait : TOrientation::Landscape;
    ApplyOrientation();
}

void TSvMain::RetranslateForm()
{
    TranslateForm(this);
    // This action's text id changes at run time (ADisableTimerExecute), so it is translated again
    // from its current id.
    ADisableTimer->setText(Translate(TextId(ADisableTimer)));
    // The tray hint holds translated lines, so it is rebuilt in the new language.
    ModifyTrayIcon(isMinimized(), TrayHint(isMinimized() ? Translate(u"@minimiert@"_s) : QString()));
}

void TSvMain::poContextPopup(const QPoint& pos)
{
    // Close is offered only when a page exists.
    ASchliessen->setEnabled(PageControl1->count() > 0);
    FillMonitorMenu(poContext->actions().at(2)->menu());
    // The timers pause while exec blocks with the menu open.
    DisableTimers();
    poContext->exec(pos);
    // The timers go on at the first idle moment after the menu closed.
    QTimer::singleShot(0, this, [this] { EnableTimers(); });
}

void TSvMain::AInhaltExecute()
{
    // Opened with the desktop's default handler for the local file.
    QDesktopServices::openUrl(QUrl::fromLocalFile(HelpFile));
}

void TSvMain::AShowLogExecute()
{
    if (!m_log)
        return;
    // Each call opens another viewer, which deletes itself when closed.
    auto* viewer = new TLogViewer(*m_log, this);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->show();
}

void TSvMain::AViewChangeLogExecute()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QDir(m_programFolder).filePath(u"ChangeLogSV.txt"_s)));
}

void TSvMain::AUpdateExecute()
{
    CheckForUpdates(true);
}

void TSvMain::CheckForUpdates(bool byMenu)
{
    // The check waits for the server while the display goes on; one at a time.
    if (m_updateRunning)
        return;
    m_updateRunning = true;
    // The scope guard clears the flag on every way out, exceptions included.
    const auto running = qScopeGuard([this] { m_updateRunning = false; });
    TUpdateCheck check;
    check.UpdateURL = m_settings->UpdateURL;
    check.ByMenu = byMenu;
    // Update problems go to status panel 0 and to the log as warnings, with the reason in
    // parentheses.
    check.Report = [this](const QString& text, const QString& reason) {
        m_statusPanels[0]->setText(text);
        LogError(lesWarning, u"Update"_s, text + u" ("_s + reason + u')');
    };
    RunUpdateCheck(this, check);
}

void TSvMain::AAboutExecute()
{
    ShowProgramAbout(this, m_programFolder, m_showChangeLog);
}

// Overview and team windows ------------------------------------------------------------

void TSvMain::AShowUebersichtExecute()
{
    // The shown state is toggled first. The window itself appears only while the result view is
    // on; otherwise only the state and check mark change.
    OverviewShown = !OverviewShown;
    AShowUebersicht->setChecked(OverviewShown);
    if (!m_overview)
        return;
    if (!OverviewShown)
        m_overview->hide();
    else if (m_settings->ShowResult)
        m_overview->show();
}

void TSvMain::AShowMannschaftExecute()
{
    // The check mark is put back here because the click has already turned it over.
    if (!m_teamCompetition) {
        // Nothing happens outside a team competition; the click must not move the check mark.
        AShowMannschaft->setChecked(!AShowMannschaft->isChecked());
        return;
    }
    // Same pattern as the overview: the window appears only while the result view is on.
    TeamShown = !TeamShown;
    AShowMannschaft->setChecked(TeamShown);
    if (!m_team)
        return;
    if (!TeamShown)
        m_team->hide();
    else if (m_settings->ShowResult)
        m_team->show();
}

// Options -------------------------------------------------------------------------------

void TSvMain::ApplyOptions(const QString& configFile)
{
    // Old values are kept, the settings are reloaded from configFile and each change is acted on.
    // Paths are compared trimmed, so a change in surrounding spaces alone does not force a
    // refresh. A language change rebuilds every open page in the fixed order and restarts view
    // cycling at tab 0.
    TSvSettings& settings = *m_settings;
    const QString oldDBPath = settings.DBPath.trimmed();
    const QString oldStyleSheet = settings.StyleSheet;
    const int oldMonitor = settings.MonitorNum;
    const QString oldLanguage = settings.Language;
    const QString oldConfigFile = settings.ConfigFile;
    settings.ConfigFile = configFile;
    if (const QString report = settings.LoadSettings(); !report.isEmpty())
        ShowMessageCentered(report);
    if (settings.Language.isEmpty())
        settings.Language = CurrentLanguage();

    if (settings.DBPath.trimmed() != oldDBPath)
        UpdateView(true);
    if (settings.StyleSheet != oldStyleSheet)
        StyleSheetChanged = true;
    if (settings.MonitorNum != oldMonitor)
        OnPrimaryMonitor = MoveToMonitor(settings.MonitorNum);
    // Applied on every call, since the design settings are not compared.
    ApplyDesign();
    if (settings.Language != oldLanguage) {
        SwitchLanguage(settings.Language);
        RetranslateForm();
        // Texts built in code (tab captions, lists) are built again in the new language.
        CloseResultPage();
        CloseStartListPage();
        CloseHtmlPage();
        CloseTimeTablePage();
        if (settings.ShowResult)
            OpenResultPage();
        if (settings.ShowStarterListe)
            OpenStartListPage();
        if (settings.ShowHTML)
            OpenHtmlPage();
        if (settings.ShowTimeTable)
            OpenTimeTablePage();
        ApplyOrientation();
        if (m_team)
            m_team->Retranslate();
        UpdateView(true);
        ViewIndex = 0;
    }
    if (settings.ConfigFile != oldConfigFile)
        ModifyTrayIcon(isMinimized(), TrayHint(QString()));
    m_statusPanels[2]->setText(settings.DBPath);
    m_statusPanels[3]->setText(settings.CLName);
    // Intervals and the enabled state of the cycling timers are taken again; EnableTimers then
    // switches all four view timers on.
    tiUpdateView->SetInterval(settings.UpdateInterval);
    tiForceUpdateView->SetInterval(settings.UpdateInterval2);
    tiChangeView->SetInterval(settings.ChangeViewInterval);
    tiAutoscroll->SetInterval(settings.AutoScrollInterval);
    tiChangeView->SetEnabled(settings.ChangeView);
    tiAutoscroll->SetEnabled(settings.AutoScroll);
    EnableTimers();
}

// Design --------------------------------------------------------------------------------

void TSvMain::ApplyDesign()
{
    // One colour set and one font built from the design serve every open view; views that are not
    // open are skipped. OpenResultPage, OpenStartListPage and OpenTimeTablePage call this, so a
    // new page starts in the current design.
    const TDesign& design = m_settings->Design;
    TGridColors colors;
    colors.NormalText = ToQColor(design.Font.Color);
    colors.NormalBack = ToQColor(design.BackgroundColor);
    colors.HighlightedText = ToQColor(design.FontColorHighlighted);
    colors.HighlightedBack = ToQColor(design.BackgroundColorHighlighted);
    colors.CaptionText = ToQColor(design.FontColorCaption);
    colors.CaptionBack = ToQColor(design.BackgroundColorCaption);
    const QFont font = ToQFont(design.Font);
    if (m_result) {
        QPalette palette = m_result->palette();
        palette.setColor(QPalette::WindowText, colors.NormalText);
        m_result->setPalette(palette);
        m_result->SetColor(colors.NormalBack);
        m_result->SetCaptionColor(colors.CaptionText);
        m_result->setFont(font);
        // The three grids of the result frame share one colour set.
        for (TSvGrid* grid : {m_result->EinzelErgGrid, m_result->ErgebnisGrid, m_result->NextStarterGrid})
            grid->SetColors(colors);
        m_result->SetStartIntervalKnown(m_context.HasStartInterval);
        m_result->Relayout();
    }
    if (m_startList) {
        m_startList->setFont(font);
        m_startList->SetColors(colors);
        SetRowHeightForFont(*m_startList, 5);
    }
    if (m_timeTable) {
        QPalette palette = m_timeTable->palette();
        palette.setColor(QPalette::Window, colors.NormalBack);
        m_timeTable->setPalette(palette);
        m_timeTable->setFont(font);
    }
    if (m_team) {
        m_team->SetColor(colors.NormalBack);
        m_team->setFont(font);
        m_team->Fit();
    }
    if (m_overview) {
        m_overview->SetColor(colors.NormalBack);
        m_overview->setFont(font);
    }
}

// Pages ---------------------------------------------------------------------------------

QWidget* TSvMain::AddPage(int tag, const QString& captionId)
{
    // The tag goes into the page property for later lookup. The new tab becomes current and the
    // info panel is hidden. The caption is translated once here, which is why a language switch
    // rebuilds the pages.
    auto* page = new QWidget(PageControl1);
    page->setProperty(pageTagProperty, tag);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    PageControl1->setCurrentIndex(PageControl1->addTab(page, Translate(captionId)));
    pnInfo->hide();
    PageControl1->show();
    return page;
}

void TSvMain::OpenResultPage()
{
    // Opening an open page does nothing; the Apply functions rely on this.
    if (m_result)
        return;
    QWidget* page = AddPage(ptResult, u"{Ergebnis}"_s);
    m_result = new TFraErgebnis(page);
    page->layout()->addWidget(m_result);
    // Restores the highlight from the last full rebuild, so a reopened page marks the same row.
    m_result->ErgebnisGrid->SetHighlightedRow(m_highlightedRanking);
    for (TSvGrid* grid : {m_result->EinzelErgGrid, m_result->ErgebnisGrid, m_result->NextStarterGrid}) {
        grid->SetOnDrawCell([grid](QPainter& painter, int col, int row, const QRect& rect) {
            GridDrawCell(*grid, painter, col, row, rect);
        });
    }
    connect(m_result, &TFraErgebnis::PercentageChanged, this,
            [this](double percentage) { m_settings->Percentage = percentage; });
    ApplyDesign();
    m_result->show();
    AErgebnis->setChecked(true);
    ViewIndex = PageControl1->currentIndex();
    UpdateTabs();
}

void TSvMain::OpenStartListPage()
{
    if (m_startList)
        return;
    QWidget* page = AddPage(ptStartList, u"{Starterliste}"_s);
    // Starts as a one-by-one grid; ApplyRefreshResult copies the real table in on the next full
    // rebuild.
    m_startList = new TSvGrid(page);
    m_startList->SetColCount(1);
    m_startList->SetDefaultColWidth(10);
    m_startList->SetDefaultRowHeight(18);
    m_startList->SetRowCount(1);
    m_startList->SetTextRowsHighlighted(false);
    m_startList->SetCellHints(true);
    m_startList->SetHighlightedRow(m_highlightedStartList);
    TSvGrid* grid = m_startList;
    m_startList->SetOnDrawCell([grid](QPainter& painter, int col, int row, const QRect& rect) {
        GridDrawCell(*grid, painter, col, row, rect);
    });
    page->layout()->addWidget(m_startList);
    ApplyDesign();
    m_startList->show();
    AStarterListe->setChecked(true);
    ViewIndex = PageControl1->currentIndex();
    UpdateTabs();
}

void TSvMain::OpenHtmlPage()
{
    if (m_html)
        return;
    QWidget* page = AddPage(ptHtml, u"{Ergebnis HTML}"_s);
    m_html = new QTextBrowser(page);
    page->layout()->addWidget(m_html);
    m_html->show();
    AErgebnisHTML->setChecked(true);
    ViewIndex = PageControl1->currentIndex();
    UpdateTabs();
}

void TSvMain::OpenTimeTablePage()
{
    if (m_timeTable)
        return;
    QWidget* page = AddPage(ptTimeTable, u"{TimeTable}"_s);
    m_timeTable = new QFrame(page);
    m_timeTable->setAutoFillBackground(true);
    page->layout()->addWidget(m_timeTable);
    ApplyDesign();
    m_timeTable->show();
    ATimeTable->setChecked(true);
    ViewIndex = PageControl1->currentIndex();
    UpdateTabs();
}

void TSvMain::ClosePageOf(QWidget*& content, QAction* action, int tag)
{
    delete content;
    content = nullptr;
    action->setChecked(false);
    RemovePages(tag);
}

void TSvMain::CloseResultPage()
{
    if (!m_result)
        return;
    QWidget* content = m_result;
    m_result = nullptr;
    ClosePageOf(content, AErgebnis, ptResult);
    // The side windows show result data, so they hide with the result page.
    if (m_overview)
        m_overview->hide();
    if (m_team)
        m_team->hide();
}

void TSvMain::CloseStartListPage()
{
    if (!m_startList)
        return;
    QWidget* content = m_startList;
    m_startList = nullptr;
    ClosePageOf(content, AStarterListe, ptStartList);
}

void TSvMain::CloseHtmlPage()
{
    if (!m_html)
        return;
    QWidget* content = m_html;
    m_html = nullptr;
    ClosePageOf(content, AErgebnisHTML, ptHtml);
}

void TSvMain::CloseTimeTablePage()
{
    if (m_timeTable)
        ClosePageOf(m_timeTable, ATimeTable, ptTimeTable);
}

void TSvMain::ApplyResultPage()
{
    // The setting decides. Opening is a no-op when the page is already there, and the forced
    // refresh fills it.
    if (!m_settings->ShowResult) {
        CloseResultPage();
        return;
    }
    OpenResultPage();
    AErgebnis->setChecked(true);
    ApplyOrientation();
    UpdateView(true);
}

void TSvMain::ApplyStartListPage()
{
    if (!m_settings->ShowStarterListe) {
        CloseStartListPage();
        return;
    }
    OpenStartListPage();
    AStarterListe->setChecked(true);
    UpdateView(true);
}

void TSvMain::ApplyHtmlPage()
{
    // HTML output stays on while uploading even when the page is closed.
    HtmlOutput = m_settings->ShowHTML || m_settings->Ftp.Upload;
    if (!m_settings->ShowHTML) {
        CloseHtmlPage();
        return;
    }
    OpenHtmlPage();
    AErgebnisHTML->setChecked(true);
    UpdateView(true);
}

void TSvMain::ApplyTimeTablePage()
{
    if (!m_settings->ShowTimeTable) {
        CloseTimeTablePage();
        return;
    }
    OpenTimeTablePage();
    ATimeTable->setChecked(true);
    UpdateView(true);
}

void TSvMain::RemovePages(int Tag)
{
    // Walks backwards so removing a tab does not shift the indices still to be visited. Every tab
    // with the tag is removed and its page deleted.
    for (int index = PageControl1->count() - 1; index >= 0; --index) {
        QWidget* page = PageControl1->widget(index);
        if (PageTag(page) == Tag) {
            PageControl1->removeTab(index);
            delete page;
        }
    }
    UpdateTabs();
    ShowInfoPanel();
}

void TSvMain::ShowInfoPanel()
{
    // Example: closing the last of two pages leaves count 0, which hides the tab widget and shows
    // pnInfo.
    const bool none = PageControl1->count() == 0;
    PageControl1->setVisible(!none);
    pnInfo->setVisible(none);
}

void TSvMain::UpdateTabs()
{
    // With a single page the tab bar is hidden.
    PageControl1->tabBar()->setVisible(PageControl1->count() > 1);
}

void TSvMain::ASchliessenExecute()
{
    QWidget* page = PageControl1->currentWidget();
    // With no current widget but exactly one tab, that tab is the one to close.
    if (!page && PageControl1->count() == 1)
        page = PageControl1->widget(0);
    if (!page)
        return;
    switch (PageTag(page)) {
    case ptResult:
        CloseResultPage();
        // The setting is cleared too, so the page stays closed after FormDestroy saves the
        // settings.
        m_settings->ShowResult = false;
        break;
    case ptStartList:
        CloseStartListPage();
        m_settings->ShowStarterListe = false;
        break;
    case ptHtml:
        CloseHtmlPage();
        m_settings->ShowHTML = false;
        break;
    case ptTimeTable:
        CloseTimeTablePage();
        m_settings->ShowTimeTable = false;
        break;
    default:
        break;
    }
}

// Timers --------------------------------------------------------------------------------

void TSvMain::tiUpdateViewTimer(int tag)
{
    // Tag 0 comes from tiUpdateView (unforced), tag 1 from tiForceUpdateView (forced).
    UpdateView(tag != 0);
}

void TSvMain::tiLaufschriftTimer()
{
    if (TickerText.isEmpty())
        return;
    // Moves the first character to the end: "ABC" becomes "BCA".
    TickerText = TickerText.mid(1) + TickerText.at(0);
    m_statusPanels[1]->setText(TickerText);
}

void TSvMain::tiChangeViewTimer()
{
    // Without a logo window the tabs cycle 0, 1, ..., last, then wrap to 0.
    ++ViewIndex;
    if (!m_logoWindow) {
        if (ViewIndex > PageControl1->count() - 1)
            ViewIndex = 0;
        PageControl1->setCurrentIndex(ViewIndex);
        return;
    }
    m_logoWindow->HideLogo();
    // Example with two pages: ViewIndex reaches 2, the next logo is shown and ViewIndex is set to
    // -1, so the next tick's increment gives 0.
    if (ViewIndex > PageControl1->count() - 1) {
        m_logoWindow->ShowNextLogo();
        ViewIndex = -1;
    }
}

void TSvMain::tiAutoscrollTimer()
{
    if (!m_result)
        return;
    TSvGrid* grid = m_result->ErgebnisGrid;
    // Pages down by one screen of rows and wraps to row 1. Example: 30 rows, 10 visible, position
    // 1 goes to 11, 21, then 31, which is past the end and wraps to 1. ShowLastResult sets the
    // position again.
    m_autoscrollPosition += grid->VisibleRowCount();
    if (m_autoscrollPosition >= grid->RowCount())
        m_autoscrollPosition = 1;
    grid->SetTopRow(m_autoscrollPosition);
}

void TSvMain::ADisableTimerExecute()
{
    // Only the two update timers are switched. The watcher checks tiUpdateView too, so file-change
    // refreshes pause as well, and the caption swaps between its two text ids.
    const bool running = tiUpdateView->Enabled();
    tiUpdateView->SetEnabled(!running);
    tiForceUpdateView->SetEnabled(!running);
    SetTextId(ADisableTimer, running ? u"@Timer aktivieren@"_s : u"@Timer deaktivieren@"_s);
}

// Refresh -------------------------------------------------------------------------------

void TSvMain::AnzTeilnStechenChange(int value)
{
    // Only a value from 1 to the maximum refreshes; 0 does nothing. The blocker in
    // ApplyRefreshResult keeps its own setRange and setValue from reaching here.
    if (value > 0 && value <= AnzTeilnStechen->maximum())
        UpdateView(false);
}

void TSvMain::UpdateView(bool Force)
{
    // Nothing happens without a refresh cycle, e.g. when its creation failed in FormCreate.
    if (!m_refresh)
        return;
    TRefreshInputs inputs;
    inputs.Force = Force;
    inputs.ResultPageOpen = m_result != nullptr;
    inputs.StartListPageOpen = m_startList != nullptr;
    inputs.OverviewShown = OverviewShown;
    // Before the tab widget has a width, the window width is used instead.
    inputs.ViewWidth = PageControl1->width() > 0 ? PageControl1->width() : width();
    // Width of a sample percentage text in the design font.
    inputs.PercentTextWidth = TextPixelWidth(ToQFont(m_settings->Design.Font), u"(100,00 %)"_s);
    inputs.JumpOffParticipants = AnzTeilnStechen->value();
    // The update timer is off while the refresh runs; ApplyTimerChanges decides through
    // UpdateTimerOn whether it comes back on.
    tiUpdateView->SetEnabled(false);
    TRefreshResult result = m_refresh->UpdateView(inputs);
    ApplyRefreshResult(result);
    // Armed again after each refresh, because the database path can change between refreshes.
    m_watcher->Watch(m_settings->DBPath);
    emit RefreshApplied(result.Decision);
}

void TSvMain::ApplyTimerChanges(const TTimerChanges& timers)
{
    // An empty optional keeps the current interval.
    if (timers.UpdateInterval)
        tiUpdateView->SetInterval(*timers.UpdateInterval);
    switch (timers.ForceTimer) {
    case TTimerChanges::TForce::Unchanged:
        break;
    case TTimerChanges::TForce::Enable:
        tiForceUpdateView->SetEnabled(true);
        break;
    case TTimerChanges::TForce::Restart:
        // Restart switches the force timer off and on again in one step.
        tiForceUpdateView->SetEnabled(false);
        tiForceUpdateView->SetEnabled(true);
        break;
    case TTimerChanges::TForce::Off:
        tiForceUpdateView->SetEnabled(false);
        break;
    }
    // Set last, after the force timer, as the refresh result asks.
    tiUpdateView->SetEnabled(timers.UpdateTimerOn);
}

void TSvMain::ApplyRefreshResult(TRefreshResult& result)
{
    m_statusPanels[0]->setText(result.StatusText);
    const bool reachedTables = result.Decision != TRefreshDecision::NoTables;
    if (reachedTables && result.Decision != TRefreshDecision::Failed) {
        m_context = result.Context;
        if (m_result && m_settings->ShowResult) {
            // A last-result record of 0 means there is no last result, so the frame clears that
            // area.
            if (m_context.LastResultRecord == 0)
                m_result->ClearLastResult();
            else
                m_result->EinzelErgGrid->show();
        }
    }
    if (result.Decision == TRefreshDecision::EmptyDisplay) {
        m_highlightedRanking = -1;
        m_highlightedStartList = -1;
        if (m_startList) {
            EmptyGrid(*m_startList);
            m_startList->SetHighlightedRow(-1);
        }
        if (m_result && m_settings->ShowResult)
            m_result->EmptyLists();
    }
    if (result.Decision == TRefreshDecision::FullRebuild) {
        m_teamCompetition = result.Context.TeamCompetition;
        // Tables not rebuilt keep their previous content.
        if (result.Ranking.Built)
            m_rankingTable = result.Ranking.Grid;
        if (result.LastResult.Built)
            m_lastResultTable = result.LastResult.Grid;
        if (result.NextStarters.Built)
            m_nextStarterTable = result.NextStarters.Grid;
        if (result.Team.Built)
            m_teamTable = result.Team.Grid;
        m_highlightedRanking = result.HighlightedRanking;
        m_highlightedStartList = result.HighlightedStartList;
        if (m_startList && result.StartList.Built) {
            CopyTableToGrid(result.StartList.Grid, *m_startList);
            m_startList->SetHighlightedRow(m_highlightedStartList);
            // The start list scrolls to its first non-fixed row, or centres the highlight when it
            // lies beyond the first screen. Example: 20 visible rows and highlighted row 35 give
            // top row 35 - 10 = 25.
            m_startList->SetTopRow(m_startList->FixedRows());
            if (m_highlightedStartList > m_startList->VisibleRowCount())
                m_startList->SetTopRow(m_highlightedStartList - m_startList->VisibleRowCount() / 2);
        }
        // Set before LayoutRefresh so the result frame is laid out in this same pass.
        FirstBuildDone = true;
        LayoutRefresh();
        if (m_overview && OverviewShown && m_settings->ShowResult && result.Statistics)
            m_overview->ShowStatistics(result.Statistics->Caption, result.Statistics->Label);
        if (m_team) {
            if (m_teamCompetition && TeamShown && m_settings->ShowResult) {
                m_team->ShowTeamRanking(m_teamTable, m_settings->Design);
                AShowMannschaft->setChecked(TeamShown);
            } else {
                m_team->hide();
            }
        }
        ShowLastResult();
        if (m_html && QFileInfo::exists(QDir(m_settings->HtmlDir).filePath(u"index.html"_s)))
            m_html->setSource(QUrl::fromLocalFile(QDir(m_settings->HtmlDir).filePath(u"index.html"_s)));
        if (!result.Logos.isEmpty()) {
            // The logo window is created once through the factory and gets the new file list each
            // time. An empty list destroys it, which sends tiChangeViewTimer back to cycling
            // pages.
            if (!m_logoWindow && m_logoWindowFactory)
                m_logoWindow = m_logoWindowFactory();
            if (m_logoWindow)
                m_logoWindow->SetFiles(result.Logos);
        } else {
            m_logoWindow.reset();
        }
    }
    if (reachedTables) {
        const TJumpOffPanel& panel = result.JumpOffPanel;
        pnStechen->setVisible(panel.Visible);
        lbNumStechen->setText(panel.Text);
        // The blocker keeps setRange and setValue from emitting valueChanged, which would start a
        // refresh from inside this one.
        const QSignalBlocker blocker(AnzTeilnStechen);
        // A negative maximum is clamped to 0; setRange also pulls the current value into the new
        // range.
        AnzTeilnStechen->setRange(0, qMax(0, panel.Max));
        if (panel.ResetParticipants)
            AnzTeilnStechen->setValue(0);
    }
    if (result.Decision != TRefreshDecision::Skipped && result.Decision != TRefreshDecision::NoTables)
        CompetitionChanged = result.CompetitionChanged;
    setWindowTitle(result.Caption);
    ApplyTimerChanges(result.Timers);
}

void TSvMain::ShowLastResult()
{
    if (!m_settings->ShowResult || !m_result)
        return;
    m_result->SetStartIntervalKnown(m_context.HasStartInterval);
    // Head number and horse name are joined with a space. The returned row becomes the autoscroll
    // start position.
    m_autoscrollPosition = m_result->ShowLastResult(m_context.LastHeadNumber + u" "_s + m_context.LastHorseName,
                                                    m_context.LastRiderName, m_rankingTable, m_highlightedRanking,
                                                    m_lastResultTable, m_nextStarterTable);
}

} // namespace sv
