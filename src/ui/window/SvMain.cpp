/*
 * Builds and runs the display's main window. It holds a tab widget of up to five view pages, each
 * tied to a setting, a check-mark action and a factory method, with menus, tray icon, status bar
 * and timers around it. The core does the data work: it asks the window for RefreshInputs, and
 * each Refreshed result is turned into grids, floating windows, logos and the jump-off panel by
 * ApplyRefreshResult. Settings live in the core and are reached through Settings(). Construction
 * creates components, actions, menus and the core wiring before FormCreate's start sequence,
 * because each later step uses widgets and actions made earlier.
 */
#include "SvMain.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

#include "config/SvSettings.h"
#include "core/DesignFont.h"
#include "core/ViewTimer.h"
#include "core/ViewerCore.h"
#include "core/WindowPlacement.h"
#include "data/TableNames.h"
#include "i18n/HelpPage.h"
#include "i18n/Translation.h"
#include "publish/Publisher.h"
#include "support/LogFile.h"
#include "support/ProgramInfo.h"
#include "support/Tools.h"
#include "ui/dialogs/AboutBoxDlg.h"
#include "ui/dialogs/FrmSponsorenLogos.h"
#include "ui/dialogs/FrmSvOptionen.h"
#include "ui/dialogs/HtmlIndexWindow.h"
#include "ui/dialogs/LogViewer.h"
#include "ui/dialogs/MessageTools.h"
#include "ui/dialogs/ModalDialog.h"
#include "ui/dialogs/UpdateDialogs.h"
#include "ui/floating/FrmMannschaft.h"
#include "ui/floating/FrmUebersicht.h"
#include "ui/floating/SponsorLogoView.h"
#include "ui/pages/FraErgebnis.h"
#include "ui/pages/FraScoreboard.h"
#include "ui/pages/FraTimeTable.h"
#include "ui/widgets/DesignColors.h"
#include "ui/widgets/GridDrawCell.h"
#include "ui/widgets/GridTools.h"
#include "ui/widgets/SvGrid.h"
#include "ui/window/FormTranslation.h"
#include "ui/window/LogoPanel.h"
#include "ui/window/MenuTools.h"
#include "ui/window/Resources.h"
#include "ui/window/ScreenSaverInhibitor.h"
#include "ui/window/TrayIcon.h"
#include "update/VersionHistory.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

// Dynamic property holding a page's tag on its tab widget. RemovePages, ASchliessenExecute and
// FollowMinimised use it to match a tab back to its view page.
constexpr const char* pageTagProperty = "svPageTag";
constexpr int startListFitMargin = 5;
// The window's size before any saved geometry, preset or full-screen state is applied.
const QSize designSize(878, 674);
// How long the full-screen hint stays visible: 8000 ms, the interval of the single-shot hint
// timer.
constexpr int fullScreenHintMs = 8000;

// A widget without the property gives 0.
int PageTag(const QWidget* page)
{
    return page->property(pageTagProperty).toInt();
}

// With an empty captionId the action gets no text id, so translation never touches its text. The
// size presets rely on this and set a literal text themselves.
QAction* NewAction(QObject* owner, const QString& name, const QString& captionId, bool checkable = false)
{
    auto* action = new QAction(owner);
    action->setObjectName(name);
    if (!captionId.isEmpty())
        SetTextId(action, captionId);
    action->setCheckable(checkable);
    return action;
}

QString ErrorText(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

// A name as people read it: one blank after its comma ("Becker, Malte"); the data
// keep it without (TightenComma).
QString NameAsShown(const QString& name)
{
    // The blank goes only after the first comma, and not when the comma ends the text. For
    // "Becker," the comma sits at index 6 of 7 characters, and 7 < 7 fails.
    QString shown = TightenComma(name);
    const qsizetype comma = shown.indexOf(u',');
    if (comma >= 0 && comma + 1 < shown.size())
        shown.insert(comma + 1, u' ');
    return shown;
}

// Screen geometries in QGuiApplication::screens() order. Index i belongs to monitor number i + 1,
// as MoveToMonitor counts them.
QList<QRect> ScreenRects()
{
    QList<QRect> rects;
    for (const QScreen* screen : QGuiApplication::screens())
        rects.append(screen->geometry());
    return rects;
}

} // namespace

TSvMain::TSvMain(TViewerStart start, const TCommandLine& commandLine, const QString& programFolder,
                 QWidget* parent)
    : QMainWindow(parent), m_programFolder(programFolder)
{
    setObjectName(u"SvMain"_s);
    // The design caption, which the start balloon shows before the first refresh names the show.
    setWindowTitle(DesignCaption.toString());
    resize(designSize);
    // Only non-empty problems are kept. FormCreate reports them once the status bar and the tray
    // icon exist.
    QStringList startProblems;
    for (const QString& problem : {start.FolderProblem, start.SettingsReport}) {
        if (!problem.isEmpty())
            startProblems.append(problem);
    }
    m_showChangeLog = commandLine.ShowChangeLog;
    // Created before FormCreate, because almost every step there reads Settings() through the
    // core.
    m_core = new TViewerCore(std::move(start), commandLine, this);
    FormCreate(startProblems);
}

TSvMain::~TSvMain()
{
    FormDestroy();
}

// Every slot that reaches data code runs through here. A std::exception ends as a status-bar text
// and a log entry instead of leaving the event loop; other exception types pass on.
template <typename Handler> void TSvMain::Guarded(Handler handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        AppException(ErrorText(error));
    }
}

void TSvMain::CreateComponents()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The jump-off panel: a label filled by refreshes, a spin box for the number of jump-off
    // participants, and a hint. It stays hidden until ApplyArenaChrome finds it wanted.
    pnStechen = new QWidget(central);
    pnStechen->setObjectName(u"pnStechen"_s);
    pnStechen->setFixedHeight(41);
    auto* jumpOff = new QHBoxLayout(pnStechen);
    // Set at run time, so it carries no text id.
    lbNumStechen = new QLabel(pnStechen);
    lbNumStechen->setObjectName(u"lbNumStechen"_s);
    auto* lbAnzTeilnehmer = new QLabel(pnStechen);
    lbAnzTeilnehmer->setObjectName(u"lbAnzTeilnehmer"_s);
    SetTextId(lbAnzTeilnehmer, u"@Anzahl Teilnehmer (bitte einstellen)@"_s);
    AnzTeilnStechen = new QSpinBox(pnStechen);
    AnzTeilnStechen->setObjectName(u"AnzTeilnStechen"_s);
    // With the range 0..0 the value stays 0 until a refresh sets the panel's maximum.
    AnzTeilnStechen->setRange(0, 0);
    auto* lbStechenInfoText = new QLabel(pnStechen);
    lbStechenInfoText->setObjectName(u"lbStechenInfoText"_s);
    SetTextId(
        lbStechenInfoText,
        u"@Fuer Ergebnisuebersicht nicht noetig. Ohne Angabe funktionieren die Starteruebersichten nicht.@"_s);
    jumpOff->addWidget(lbNumStechen);
    jumpOff->addWidget(lbAnzTeilnehmer);
    jumpOff->addWidget(AnzTeilnStechen);
    jumpOff->addWidget(lbStechenInfoText, 1);
    pnStechen->hide();
    layout->addWidget(pnStechen);

    PageControl1 = new QTabWidget(central);
    PageControl1->setObjectName(u"PageControl1"_s);
    PageControl1->setDocumentMode(true);
    PageControl1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The left panel with two logos of the division stays hidden until a division has logos.
    auto* body = new QHBoxLayout;
    PnLeft = new TLogoPanel(central);
    PnLeft->setObjectName(u"PnLeft"_s);
    PnLeft->hide();
    body->addWidget(PnLeft);
    body->addWidget(PageControl1, 1);
    // A tab switch re-applies the chrome and the floating windows. Moving to the scoreboard hides
    // the floating windows; moving away brings back those it hid.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        ApplyArenaChrome();
        FollowMinimised();
    });

    pnInfo = new QWidget(central);
    pnInfo->setObjectName(u"pnInfo"_s);
    auto* info = new QVBoxLayout(pnInfo);
    auto* icon = new QLabel(pnInfo);
    icon->setPixmap(QIcon(MainIconPath).pixmap(64, 64));
    icon->setAlignment(Qt::AlignCenter);
    auto* name = new QLabel(ProgramName() + u' ' + ProgramVersionText(), pnInfo);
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

    // Without a tournament folder the pages could only show empty grids: one line over
    // them says what is missing and where to set it.
    lbNoFolder = new QLabel(central);
    lbNoFolder->setObjectName(u"lbNoFolder"_s);
    SetTextId(
        lbNoFolder,
        u"@Kein Turnierordner eingestellt. Unter Extras > Einstellungen den Ordner der Turnierdaten waehlen.@"_s);
    lbNoFolder->setAlignment(Qt::AlignCenter);
    lbNoFolder->setWordWrap(true);
    lbNoFolder->setAutoFillBackground(true);
    lbNoFolder->setContextMenuPolicy(Qt::CustomContextMenu);
    // The pages, the info panel and the folder notice share one grid cell. ShowInfoPanel decides
    // which of them shows and raises the notice above the rest.
    auto* area = new QGridLayout;
    area->addLayout(body, 0, 0);
    area->addWidget(pnInfo, 0, 0);
    area->addWidget(lbNoFolder, 0, 0);
    layout->addLayout(area, 1);
    setCentralWidget(central);

    // Over the pages for a few seconds after the window went full screen.
    lbFullScreenHint = new QLabel(central);
    lbFullScreenHint->setObjectName(u"lbFullScreenHint"_s);
    lbFullScreenHint->setAutoFillBackground(true);
    lbFullScreenHint->setMargin(8);
    lbFullScreenHint->hide();
    m_fullScreenHintTimer = new QTimer(this);
    m_fullScreenHintTimer->setSingleShot(true);
    m_fullScreenHintTimer->setInterval(fullScreenHintMs);
    connect(m_fullScreenHintTimer, &QTimer::timeout, lbFullScreenHint, &QWidget::hide);

    statusBar()->setObjectName(u"StatusBar1"_s);
    // Panel 0 holds status and error texts, panel 1 the ticker and all spare width (stretch 1),
    // panel 2 the data folder, panel 3 the CLName setting.
    const int widths[4] = {300, 300, 100, 50};
    for (int panel = 0; panel < 4; ++panel) {
        m_statusPanels[panel] = new QLabel(statusBar());
        m_statusPanels[panel]->setMinimumWidth(widths[panel]);
        statusBar()->addWidget(m_statusPanels[panel], panel == 1 ? 1 : 0);
    }

    // The ticker moves one character every 250 ms. The autoscroll interval of 6000 ms holds only
    // until FormCreate sets the intervals from the settings.
    tiLaufschrift = new TViewTimer(this);
    tiLaufschrift->setObjectName(u"tiLaufschrift"_s);
    tiLaufschrift->SetInterval(250);
    tiChangeView = new TViewTimer(this);
    tiChangeView->setObjectName(u"tiChangeView"_s);
    tiAutoscroll = new TViewTimer(this);
    tiAutoscroll->setObjectName(u"tiAutoscroll"_s);
    tiAutoscroll->SetInterval(6000);
    connect(tiLaufschrift, &TViewTimer::Timeout, this, [this] { Guarded([&] { tiLaufschriftTimer(); }); });
    connect(tiChangeView, &TViewTimer::Timeout, this, [this] { Guarded([&] { tiChangeViewTimer(); }); });
    connect(tiAutoscroll, &TViewTimer::Timeout, this, [this] { Guarded([&] { tiAutoscrollTimer(); }); });
    connect(AnzTeilnStechen, &QSpinBox::valueChanged, this,
            [this](int value) { Guarded([&] { AnzTeilnStechenChange(value); }); });
    connect(PageControl1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { poContextPopup(PageControl1->mapToGlobal(pos)); });
    connect(pnInfo, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { poContextPopup(pnInfo->mapToGlobal(pos)); });
    connect(lbNoFolder, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { poContextPopup(lbNoFolder->mapToGlobal(pos)); });
}

void TSvMain::CreateActions()
{
    // Connects an action to a member function through Guarded; the pointer to member is captured
    // by value.
    auto on = [this](QAction* action, auto handler) {
        connect(action, &QAction::triggered, this, [this, handler] { Guarded([&] { (this->*handler)(); }); });
    };
    ABeenden = NewAction(this, u"ABeenden"_s, u"@&Beenden@"_s);
    connect(ABeenden, &QAction::triggered, this, &QWidget::close);
    // Their dialogs come with their own windows.
    AOptionen = NewAction(this, u"AOptionen"_s, u"@Einstellungen@"_s);
    ASponsorenlogos = NewAction(this, u"ASponsorenlogos"_s, u"@Sponsorenlogos@"_s);
    AHTMLIndex = NewAction(this, u"AHTMLIndex"_s, u"@HTML-Index erstellen@"_s);
    AUpdate = NewAction(this, u"AUpdate"_s, u"@Nach Updates suchen ...@"_s);
    AAbout = NewAction(this, u"AAbout"_s, u"@Info...@"_s);
    // Enabled once a refresh has opened the tables.
    AHTMLIndex->setEnabled(false);
    on(AOptionen, &TSvMain::AOptionenExecute);
    connect(AHTMLIndex, &QAction::triggered, this, [this] { Guarded([&] { AHTMLIndexExecute(); }); });
    connect(ASponsorenlogos, &QAction::triggered, this,
            [this] { Guarded([&] { ASponsorenlogosExecute(); }); });
    on(AUpdate, &TSvMain::AUpdateExecute);
    on(AAbout, &TSvMain::AAboutExecute);

    auto* sizes = new QActionGroup(this);
    // Tag is what AStandardgroesseExecute receives and hands to PresetBounds; tag 4 means full
    // screen. Only the two named presets carry text ids. The pixel sizes are literal texts that
    // translation leaves alone.
    const struct
    {
        QAction** Action;
        QString Name;
        QString Caption;
        bool Translated;
        int Tag;
    } presets[] = {
        {&AStandardgroesse, u"AStandardgroesse"_s, u"@Standardgroesse@"_s, true, 0},
        {&A1024x768, u"A1024x768"_s, u"1024x768"_s, false, 1},
        {&A800x600, u"A800x600"_s, u"800x600"_s, false, 2},
        {&A1280x1024, u"A1280x1024"_s, u"1280x1024"_s, false, 3},
        {&AVollbild, u"AVollbild"_s, u"@Vollbild@"_s, true, 4},
        {&A1680x1050, u"A1680x1050"_s, u"1680x1050"_s, false, 5},
        {&A1920x1080, u"A1920x1080"_s, u"1920x1080"_s, false, 6},
    };
    for (const auto& preset : presets) {
        QAction* action = NewAction(this, preset.Name, preset.Translated ? preset.Caption : QString(), true);
        if (!preset.Translated)
            action->setText(preset.Caption);
        SetMenuTag(action, preset.Tag);
        // The exclusive action group keeps exactly one size checked.
        sizes->addAction(action);
        const int tag = preset.Tag;
        connect(action, &QAction::triggered, this,
                [this, tag] { Guarded([&] { AStandardgroesseExecute(tag); }); });
        *preset.Action = action;
    }
    AStandardgroesse->setShortcut(QKeySequence(u"Ctrl+Alt+S"_s));
    // The operator's way out of the arena screen and back; the hint names the key.
    AToggleFullScreen = NewAction(this, u"AToggleFullScreen"_s, u"@Vollbild ein/aus@"_s);
    AToggleFullScreen->setShortcut(QKeySequence(Qt::Key_F11));
    on(AToggleFullScreen, &TSvMain::AToggleFullScreenExecute);

    ADisableTimer = NewAction(this, u"ADisableTimer"_s, u"@Timer deaktivieren@"_s);
    on(ADisableTimer, &TSvMain::ADisableTimerExecute);
    AAktualisieren = NewAction(this, u"AAktualisieren"_s, u"@Aktualisieren@"_s);
    AAktualisieren->setShortcut(QKeySequence(Qt::Key_F5));
    connect(AAktualisieren, &QAction::triggered, this, [this] { Guarded([&] { UpdateView(true); }); });
    AShowUebersicht = NewAction(this, u"AShowUebersicht"_s, u"@Uebersicht anzeigen@"_s, true);
    on(AShowUebersicht, &TSvMain::AShowUebersichtExecute);
    AShowMannschaft = NewAction(this, u"AShowMannschaft"_s, u"@Mannschaft anzeigen@"_s, true);
    on(AShowMannschaft, &TSvMain::AShowMannschaftExecute);

    // The view pages, in the order they open at start and after a language change.
    m_pages = {{
        {ptResult, u"{Ergebnis}"_s, &TSvSettings::ShowResult, &TSvMain::CreateResultPage},
        {ptStartList, u"{Starterliste}"_s, &TSvSettings::ShowStarterListe, &TSvMain::CreateStartListPage},
        {ptHtml, u"{Ergebnis HTML}"_s, &TSvSettings::ShowHTML, &TSvMain::CreateHtmlPage},
        {ptTimeTable, u"{TimeTable}"_s, &TSvSettings::ShowTimeTable, &TSvMain::CreateTimeTablePage},
        {ptScoreboard, u"{Anzeigetafel}"_s, &TSvSettings::ShowScoreboard, &TSvMain::CreateScoreboardPage},
    }};
    const struct
    {
        QString Name;
        QString Caption;
    } pageActions[] = {
        {u"AErgebnis"_s, u"@Ergebnis anzeigen@"_s},
        {u"AStarterListe"_s, u"@Starterliste anzeigen@"_s},
        {u"AErgebnisHTML"_s, u"@Ergebnis HTML anzeigen@"_s},
        {u"ATimeTable"_s, u"@Zeitplan anzeigen@"_s},
        {u"AScoreboard"_s, u"@Anzeigetafel anzeigen@"_s},
    };
    // pageActions is paired with m_pages by index, so both lists must stay in the same order.
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        TViewPage& view = m_pages[i];
        view.Action = NewAction(this, pageActions[i].Name, pageActions[i].Caption, true);
        // The setting follows the check mark, then the page follows the setting.
        connect(view.Action, &QAction::triggered, this, [this, &view](bool checked) {
            Guarded([&] {
                Settings().*view.Setting = checked;
                ApplyPage(view);
            });
        });
    }
    ASchliessen = NewAction(this, u"ASchliessen"_s, u"@Schliessen@"_s);
    on(ASchliessen, &TSvMain::ASchliessenExecute);

    // Display toggles: the setting follows the check mark, then a refresh.
    const struct
    {
        QAction** Action;
        QString Name;
        QString Caption;
        bool TSvSettings::*Setting;
    } toggles[] = {
        {&AShowTextsAtNextStarter, u"AShowTextsAtNextStarter"_s, u"@Texte@"_s,
         &TSvSettings::ShowTextsAtNextStarter},
        {&AShowBreaksAtNextStarter, u"AShowBreaksAtNextStarter"_s, u"@Pausen@"_s,
         &TSvSettings::ShowBreaksAtNextStarter},
        {&AShowTextsAtStarter, u"AShowTextsAtStarter"_s, u"@Texte@"_s, &TSvSettings::ShowTextsAtStarter},
        {&AShowBreaksAtStarter, u"AShowBreaksAtStarter"_s, u"@Pausen@"_s, &TSvSettings::ShowBreaksAtStarter},
        {&ARankingDoubleSpaced, u"ARankingDoubleSpaced"_s, u"@RankingDoubleSpaced@"_s,
         &TSvSettings::RankingDoubleSpaced},
    };
    // Each toggle writes its setting, sets its check mark again from the click, then forces a
    // refresh so the lists are built with the new setting.
    for (const auto& toggle : toggles) {
        QAction* action = NewAction(this, toggle.Name, toggle.Caption, true);
        const auto setting = toggle.Setting;
        connect(action, &QAction::triggered, this, [this, action, setting](bool checked) {
            Guarded([&] {
                Settings().*setting = checked;
                action->setChecked(checked);
                UpdateView(true);
            });
        });
        *toggle.Action = action;
    }

    APortrait = NewAction(this, u"APortrait"_s, u"@Portrait@"_s, true);
    on(APortrait, &TSvMain::APortraitExecute);
    ALandscape = NewAction(this, u"ALandscape"_s, u"@Landscape@"_s, true);
    on(ALandscape, &TSvMain::ALandscapeExecute);
    AMainMenu = NewAction(this, u"AMainMenu"_s, u"@MainMenu@"_s, true);
    on(AMainMenu, &TSvMain::AMainMenuExecute);
    AInhalt = NewAction(this, u"AInhalt"_s, u"@Inhalt@"_s);
    on(AInhalt, &TSvMain::AInhaltExecute);
    AShowLog = NewAction(this, u"AShowLog"_s, u"@Logdatei anzeigen@"_s);
    on(AShowLog, &TSvMain::AShowLogExecute);
    AMinimize = NewAction(this, u"AMinimize"_s, u"@Minimieren@"_s);
    on(AMinimize, &TSvMain::AMinimizeExecute);
    ARestore = NewAction(this, u"ARestore"_s, u"@Wiederherstellen@"_s);
    on(ARestore, &TSvMain::ARestoreExecute);
    AViewChangeLog = NewAction(this, u"AViewChangeLog"_s, u"@Aenderungshistorie anzeigen@"_s);
    on(AViewChangeLog, &TSvMain::AViewChangeLogExecute);
    // Reached by their keys also while the menu bar is hidden.
    addActions({AAktualisieren, AStandardgroesse, AToggleFullScreen});
}

void TSvMain::CreateMenus()
{
    // Menus are created with empty titles. SetTextId writes the translated title at once and keeps
    // the id for later language switches.
    auto submenu = [](QMenu* parent, const QString& id) {
        QMenu* menu = parent->addMenu(QString());
        SetTextId(menu->menuAction(), id);
        return menu;
    };
    // Tag 1 marks the top-level menus that CopyTaggedMenus later copies into the context and tray
    // menus. The file menu has tag 0 and stays in the menu bar only.
    auto topMenu = [this](const QString& id, int tag) {
        QMenu* menu = menuBar()->addMenu(QString());
        SetTextId(menu->menuAction(), id);
        SetMenuTag(menu->menuAction(), tag);
        return menu;
    };

    topMenu(u"@&Datei@"_s, 0)->addAction(ABeenden);

    QMenu* miAnsicht = topMenu(u"@Ansicht@"_s, 1);
    miAnsicht->setObjectName(u"miAnsicht"_s);
    miAnsicht->addAction(AAktualisieren);
    miAnsicht->addSeparator();
    miAnsicht->addAction(AMainMenu);
    miAnsicht->addSeparator();
    QMenu* result = submenu(miAnsicht, u"@Ergebnis@"_s);
    result->addAction(Page(ptResult).Action);
    result->addSeparator();
    result->addAction(ARankingDoubleSpaced);
    result->addSeparator();
    result->addAction(APortrait);
    result->addAction(ALandscape);
    result->addSeparator();
    result->addAction(AShowTextsAtNextStarter);
    result->addAction(AShowBreaksAtNextStarter);
    QMenu* startList = submenu(miAnsicht, u"@Starterliste@"_s);
    startList->addAction(Page(ptStartList).Action);
    startList->addSeparator();
    startList->addAction(AShowTextsAtStarter);
    startList->addAction(AShowBreaksAtStarter);
    miAnsicht->addAction(Page(ptHtml).Action);
    miAnsicht->addAction(Page(ptTimeTable).Action);
    miAnsicht->addSeparator();
    miAnsicht->addAction(AShowUebersicht);
    miAnsicht->addAction(AShowMannschaft);
    miAnsicht->addSeparator();
    QMenu* sizes = submenu(miAnsicht, u"@Groesseneinstellungen@"_s);
    sizes->addActions({AStandardgroesse, AVollbild, A1920x1080, A1680x1050, A1280x1024, A1024x768, A800x600});
    sizes->addSeparator();
    sizes->addAction(AToggleFullScreen);

    QMenu* miExtras = topMenu(u"@&Extras@"_s, 1);
    miExtras->setObjectName(u"miExtras"_s);
    miExtras->addAction(AOptionen);
    miExtras->addAction(ASponsorenlogos);
    connect(miExtras, &QMenu::aboutToShow, this, [this] { ApplyLogoEditorAction(); });
    submenu(miExtras, u"@HTML@"_s)->addAction(AHTMLIndex);
    miExtras->addAction(ADisableTimer);
    miExtras->addSeparator();
    miExtras->addAction(AShowLog);

    QMenu* miHilfe = topMenu(u"@&Hilfe@"_s, 1);
    miHilfe->addAction(AInhalt);
    miHilfe->addSeparator();
    miHilfe->addAction(AUpdate);
    miHilfe->addSeparator();
    miHilfe->addAction(AAbout);
    miHilfe->addAction(AViewChangeLog);

    // The context menu's third item (index 2) is its monitor submenu, which poContextPopup finds
    // by that position. Nothing may be inserted before it.
    poContext = new QMenu(this);
    poContext->setObjectName(u"poContext"_s);
    poContext->addAction(ASchliessen);
    poContext->addSeparator();
    submenu(poContext, u"@Anzeigen auf@"_s);
    poContext->addSeparator();
    poContext->addAction(ABeenden);

    // The tray menu's first item is its monitor submenu; aboutToShow finds it with constFirst and
    // fills it.
    poSysTray = new QMenu(this);
    poSysTray->setObjectName(u"poSysTray"_s);
    submenu(poSysTray, u"@Anzeigen auf@"_s);
    poSysTray->addSeparator();
    poSysTray->addAction(ARestore);
    poSysTray->addAction(AMinimize);
    poSysTray->addSeparator();
    poSysTray->addAction(ABeenden);
    connect(poSysTray, &QMenu::aboutToShow, this, [this] {
        ARestore->setEnabled(isMinimized());
        AMinimize->setEnabled(!isMinimized());
        // Restore and minimise are enabled to fit the window's state each time the menu opens, and
        // the monitor list is rebuilt then.
        FillMonitorMenu(poSysTray->actions().constFirst()->menu());
    });
}

void TSvMain::FormCreate(const QStringList& startProblems)
{
    CreateComponents();
    CreateActions();
    CreateMenus();
    ConnectCore();
    m_screenSaver = std::make_unique<TScreenSaverInhibitor>();
    m_tray = new TTrayIcon(this);
    connect(m_tray, &TTrayIcon::DoubleClicked, this, &TSvMain::ARestoreExecute);
    // Any std::exception ends the start sequence early. Creating is cleared and the error
    // reported, and the window keeps what was set up so far.
    try {
        AddTrayIcon();
        HideTaskbarButton();
        ShowStartBalloon();
        m_state.Creating = true;
        m_state.PlaceTeamWindow = false;
        m_state.PlaceOverviewWindow = false;

        // Settings, log and language came from the start; what went wrong there is shown now.
        for (const QString& problem : startProblems)
            ReportStartProblem(problem);
        RetranslateForm();

        m_state.FirstBuildDone = false;
        // MoveToMonitor returns true for an invalid monitor number or for the primary monitor.
        // Only then is the saved geometry used, and only when all four saved values are positive.
        m_state.OnPrimaryMonitor = MoveToMonitor(Settings().MonitorNum);
        if (m_state.OnPrimaryMonitor && Settings().Top > 0 && Settings().Left > 0 && Settings().Width > 0 &&
            Settings().Height > 0)
            setGeometry(Settings().Left, Settings().Top, Settings().Width, Settings().Height);

        tiChangeView->SetInterval(Settings().ChangeViewInterval);
        tiAutoscroll->SetInterval(Settings().AutoScrollInterval);
        // The page rotation counts on from the current tab.
        m_state.ViewIndex = PageControl1->currentIndex();

        m_statusPanels[2]->setText(Settings().DBPath);
        m_statusPanels[3]->setText(Settings().CLName);
        setWindowTitle(DesignCaption.toString());

        // TeamShown starts true but its check mark false. The team window appears only once a
        // refresh reports a team competition.
        m_state.OverviewShown = true;
        AShowUebersicht->setChecked(true);
        m_state.TeamShown = true;
        m_teamCompetition = false;
        AShowMannschaft->setChecked(false);

        m_core->Start();
        m_state.CompetitionChanged = true;
        m_state.StyleSheetChanged = true;
        // A checked full-screen preset makes StartsFullScreen true, so the window starts full
        // screen.
        AVollbild->setChecked(true);
        // HTML output is wanted when the HTML page is set to show or an FTP host is set.
        m_state.HtmlOutput = Settings().ShowHTML || !Settings().Ftp.Host.isEmpty();
        ApplyMainMenu();

        OpenPagesOfSettings();
        AShowTextsAtNextStarter->setChecked(Settings().ShowTextsAtNextStarter);
        AShowBreaksAtNextStarter->setChecked(Settings().ShowBreaksAtNextStarter);
        AShowTextsAtStarter->setChecked(Settings().ShowTextsAtStarter);
        AShowBreaksAtStarter->setChecked(Settings().ShowBreaksAtStarter);
        ARankingDoubleSpaced->setChecked(Settings().RankingDoubleSpaced);
        // An arena screen opens on its scoreboard; otherwise the first page shows.
        if (PageControl1->count() > 0)
            PageControl1->setCurrentIndex(Scoreboard() ? PageControl1->indexOf(Scoreboard()->parentWidget())
                                                       : 0);

        tiLaufschrift->SetEnabled(true);
        tiChangeView->SetEnabled(Settings().ChangeView);
        tiAutoscroll->SetEnabled(Settings().AutoScroll);

        ApplyScreenSaver();

        // A missing help file is logged and reported. The start goes on.
        m_state.HelpFile = HelpPage(m_programFolder, u"index.html"_s);
        if (!QFileInfo::exists(m_state.HelpFile)) {
            const QString problem = Translate(u"@Hilfe-Datei nicht gefunden@"_s) + u" "_s + m_state.HelpFile;
            LogError(lesWarning, u"Help"_s, problem);
            ReportStartProblem(problem);
        }

        // Creating ends before the orientation is applied and the tagged menus are copied. The
        // copies are made last, from the finished and translated menu bar. Later changes to a
        // submenu's own items do not reach these copies; the plain actions inside them are shared.
        m_state.Creating = false;
        ApplyOrientation();
        CopyTaggedMenus(menuBar(), poSysTray, 1);
        CopyTaggedMenus(menuBar(), poContext, 1);
        ShowInfoPanel();
    } catch (const std::exception& error) {
        m_state.Creating = false;
        AppException(ErrorText(error));
    }
}

void TSvMain::ConnectCore()
{
    // The core asks the window for its inputs at each refresh and reports errors through
    // AppException.
    m_core->setInputsProvider([this](bool force) { return RefreshInputs(force); });
    m_core->setErrorHandler([this](const QString& message) { AppException(message); });
    connect(m_core, &TViewerCore::Refreshed, this, [this](const TRefreshResult& result) {
        // The result is applied before RefreshApplied is emitted, so screenshot code connected to
        // that signal sees the updated window.
        ApplyRefreshResult(result);
        emit RefreshApplied(result.Decision);
    });
    // Pages the publisher writes are shown on the HTML page if it is open.
    connect(&m_core->Publisher(), &TPublisher::PageWritten, this, &TSvMain::ShowHtmlPage);
    connect(&m_core->Publisher(), &TPublisher::UploadRefused, this,
            [this](const QString& message) { m_statusPanels[0]->setText(message); });
}

void TSvMain::ShowHtmlPage(const QString& path)
{
    QTextBrowser* view = HtmlView();
    if (!view)
        return;
    // A file written again under the path already shown is reloaded; any other path is loaded as a
    // new source. Without an HTML page nothing happens.
    const QUrl url = QUrl::fromLocalFile(path);
    if (view->source() == url)
        view->reload();
    else
        view->setSource(url);
}

void TSvMain::AHTMLIndexExecute()
{
    // One index at a time: its window shows how far the running one is.
    if (m_indexWindow) {
        m_indexWindow->show();
        m_indexWindow->raise();
        return;
    }
    m_indexWindow = new THtmlIndexWindow(m_core->Publisher(), this);
    connect(m_indexWindow, &THtmlIndexWindow::StatusText, m_statusPanels[0], &QLabel::setText);
    connect(m_indexWindow, &THtmlIndexWindow::IndexWritten, this, &TSvMain::ShowHtmlPage);
    // The index reads the settings between its steps: they change only after it.
    AOptionen->setEnabled(false);
    connect(m_indexWindow, &THtmlIndexWindow::WritingEnded, AOptionen,
            [this] { AOptionen->setEnabled(true); });
    // The index starts from the same inputs the core gets for a forced refresh.
    m_indexWindow->Start(RefreshInputs(true));
}

TSvSettings& TSvMain::Settings()
{
    return m_core->Settings();
}

LogFile* TSvMain::Log()
{
    return m_core->Log();
}

void TSvMain::SetSideWindows(TFrmUebersicht* overview, TFrmMannschaft* team)
{
    // Both windows start out following the main window until the user moves one of them. Closing
    // one by hand clears its shown flag and its check mark.
    m_overview = overview;
    m_team = team;
    if (m_overview) {
        m_state.PlaceOverviewWindow = true;
        AShowUebersicht->setChecked(true);
        connect(m_overview, &TFrmUebersicht::UserMoved, this,
                [this] { m_state.PlaceOverviewWindow = false; });
        connect(m_overview, &TFrmUebersicht::Closed, this, [this] {
            m_state.OverviewShown = false;
            AShowUebersicht->setChecked(false);
        });
    }
    if (m_team) {
        m_state.PlaceTeamWindow = true;
        AShowMannschaft->setChecked(m_teamCompetition);
        connect(m_team, &TFrmMannschaft::UserMoved, this, [this] { m_state.PlaceTeamWindow = false; });
        connect(m_team, &TFrmMannschaft::Closed, this, [this] {
            m_state.TeamShown = false;
            AShowMannschaft->setChecked(false);
        });
    }
    // Applied last, so the side windows take the current colours and font.
    ApplyDesign();
}

void TSvMain::SetLogoWindowFactory(std::function<std::unique_ptr<TSponsorLogoView>()> factory)
{
    m_logoWindowFactory = std::move(factory);
}

QScreen* TSvMain::CurrentScreen() const
{
    // Before the window has a screen, the primary screen is used.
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

void TSvMain::ShowFullScreen()
{
    // Without a window manager full screen does not resize: the whole monitor first.
    if (QScreen* current = CurrentScreen())
        setGeometry(current->geometry());
    showFullScreen();
}

void TSvMain::AToggleFullScreenExecute()
{
    // F11 toggles between full screen and the maximised window.
    if (isFullScreen())
        Maximize();
    else
        ShowFullScreen();
}

void TSvMain::ShowFullScreenHint()
{
    lbFullScreenHint->setText(Translate(u"@F11: Fenster mit Menue, rechte Maustaste: Menue@"_s));
    lbFullScreenHint->adjustSize();
    PlaceFullScreenHint();
    lbFullScreenHint->show();
    lbFullScreenHint->raise();
    m_fullScreenHintTimer->start();
}

bool TSvMain::StartsFullScreen() const
{
    // The full-screen preset or an open scoreboard page starts the window full screen.
    return AVollbild->isChecked() || Scoreboard();
}

void TSvMain::PlaceFullScreenHint()
{
    // Centred at the top; again when the window reaches its full-screen size, which
    // comes after the state change that shows the hint.
    lbFullScreenHint->move((centralWidget()->width() - lbFullScreenHint->width()) / 2, 0);
}

void TSvMain::ShowOnStart()
{
    // The display starts on the arena screen; the operator leaves it with the key.
    if (StartsFullScreen())
        ShowFullScreen();
    else
        Maximize();
    // Lays out the pages once for the size just chosen.
    LayoutRefresh();
}

void TSvMain::FormClose()
{
    // Shared by closeEvent and FormDestroy, so the timers stop and the tray icon goes whichever
    // way the window ends.
    DisableTimers();
    tiLaufschrift->SetEnabled(false);
    RemoveTrayIcon();
}

void TSvMain::closeEvent(QCloseEvent* event)
{
    FormClose();
    if (m_overview)
        m_overview->hide();
    if (m_team)
        m_team->hide();
    QMainWindow::closeEvent(event);
    // Closing the display ends the program. Said here, not left to the last closed
    // window: a tool window (no task-bar button) does not count as one.
    QCoreApplication::quit();
}

void TSvMain::FormDestroy()
{
    // Runs once: the window may already have been closed and torn down before the destructor calls
    // this again.
    if (m_destroyed)
        return;
    m_destroyed = true;
    FormClose();
    CloseAllPages();
    m_logoWindow.reset();
    // Geometry is saved only on the primary monitor, matching FormCreate, which restores it only
    // there.
    if (m_state.OnPrimaryMonitor) {
        Settings().Top = geometry().top();
        Settings().Left = geometry().left();
        Settings().Width = geometry().width();
        Settings().Height = geometry().height();
    }
    // Settings are saved after the pages close and before the screen-saver inhibitor is released,
    // which switches suppression off.
    m_core->SaveSettings();
    m_screenSaver.reset();
}

void TSvMain::EnableTimers()
{
    m_core->EnableTimers();
    // Page change and scrolling run again only where the settings want them.
    tiChangeView->SetEnabled(Settings().ChangeView);
    tiAutoscroll->SetEnabled(Settings().AutoScroll);
}

void TSvMain::DisableTimers()
{
    m_core->DisableTimers();
    tiChangeView->SetEnabled(false);
    tiAutoscroll->SetEnabled(false);
}

void TSvMain::LogInfo(const QString& Title, const QString& Text)
{
    LogError(lesInformation, Title, Text);
}

void TSvMain::LogError(int Severity, const QString& Title, const QString& Text)
{
    // Severity is an int here and is cast to the core's severity type. Callers pass values from
    // that enumeration.
    m_core->LogError(static_cast<TLogSeverity>(Severity), Title, Text);
}

void TSvMain::AppException(const QString& message)
{
    m_statusPanels[0]->setText(message);
    LogError(lesError, GlobalErrorTitle.toString(), message);
}

void TSvMain::ReportStartProblem(const QString& text)
{
    // Nobody may be there to close a box: status bar and tray balloon, the start goes on.
    QString shown = m_statusPanels[0]->text();
    // Problems add up in panel 0, two blanks apart: with "A" shown, reporting "B" gives "A  B".
    if (!shown.isEmpty())
        shown += u"  "_s;
    m_statusPanels[0]->setText(shown + text);
    m_tray->ShowBalloon(windowTitle(), text);
}

QString TSvMain::StatusText(int panel) const
{
    return m_statusPanels[panel]->text();
}

// Tray icon ------------------------------------------------------------------------------

QString TSvMain::TrayHint(const QString& Extra) const
{
    // Lines are joined by CR LF: application name, the optional extra text, the configuration
    // file, then the monitor number. Before the core exists both settings fall back to an empty
    // text and 0. The %s and %d markers are replaced as plain text.
    QString hint = QApplication::applicationName() + u"\r\n"_s;
    if (!Extra.isEmpty())
        hint += Extra + u"\r\n"_s;
    hint +=
        Translate(u"@Konfig.: %s@"_s).replace(u"%s"_s, m_core ? m_core->Settings().ConfigFile : QString());
    hint += u"\r\n"_s;
    hint += Translate(u"@Monitor: %d@"_s)
                .replace(u"%d"_s, QString::number(m_core ? m_core->Settings().MonitorNum : 0));
    return hint;
}

void TSvMain::AddTrayIcon()
{
    // Without a notification area the display runs on without a tray icon. The task-bar button is
    // then kept, because HideTaskbarButton checks whether the icon exists.
    if (!TTrayIcon::Available()) {
        LogInfo(u"Tray"_s, u"No notification area on this desktop; running without tray icon"_s);
        return;
    }
    m_tray->Add(poSysTray, TrayHint(QString()));
}

void TSvMain::HideTaskbarButton()
{
#ifdef Q_OS_WIN
    // Reached through its tray icon, the display keeps the task bar free: a tool window has
    // no button there. Without a tray the button stays, or nothing would bring the window back.
    if (m_tray->Exists())
        setWindowFlag(Qt::Tool, true);
#endif
}

void TSvMain::ModifyTrayIcon(bool minimised, const QString& tip)
{
    m_tray->Modify(minimised, tip);
}

void TSvMain::ShowStartBalloon()
{
    m_tray->ShowBalloon(windowTitle(), Translate(u"@wurde gestartet@"_s));
}

void TSvMain::RemoveTrayIcon()
{
    m_tray->Remove();
}

void TSvMain::AMinimizeExecute()
{
    showMinimized();
}

void TSvMain::ARestoreExecute()
{
    // Back as it was before: maximised, or at the size a preset gave it.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    ModifyTrayIcon(false, TrayHint(QString()));
}

void TSvMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Minimising marks the tray hint with the minimised text.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        ModifyTrayIcon(true, TrayHint(Translate(u"@minimiert@"_s)));
    if (event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        // The hint shows only on the change into full screen, not on later changes within it.
        // Every state change re-applies the chrome and the floating windows.
        if (isFullScreen() && !(change->oldState() & Qt::WindowFullScreen))
            ShowFullScreenHint();
        ApplyArenaChrome();
        FollowMinimised();
    }
    // The automatic update check, once a run, after this event is through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_state.CompetitionChanged &&
        m_core && Settings().AutoUpdate && !m_autoUpdateDone) {
        // The flag is set before the deferred call, so further activations before it runs start no
        // second check.
        m_autoUpdateDone = true;
        QTimer::singleShot(0, this, [this] { Guarded([&] { CheckForUpdates(false); }); });
    }
}

void TSvMain::FollowMinimised()
{
    // The floating windows stand on top of everything: they go with the display and
    // come back with it, also when a refresh showed one in between. The scoreboard
    // has the counts, the team ranking and the logos in areas of its own: while it
    // shows, they stay hidden as well.
    const QWidget* page = PageControl1 ? PageControl1->currentWidget() : nullptr;
    // The board counts as shown only while its tab is the current one.
    const bool boardShown = Scoreboard() && page && PageTag(page) == ptScoreboard;
    if (isMinimized() || boardShown) {
        // The logo is not brought back: the page rotation shows it again in its turn.
        if (auto* logo = dynamic_cast<QWidget*>(m_logoWindow.get()))
            logo->hide();
        for (QWidget* window : {static_cast<QWidget*>(m_overview), static_cast<QWidget*>(m_team)}) {
            if (window && window->isVisible()) {
                window->hide();
                // Each window is remembered once. The list holds QPointers, so a window deleted in
                // the meantime is skipped when the display comes back.
                if (!m_hiddenWhileMinimised.contains(window))
                    m_hiddenWhileMinimised.append(window);
            }
        }
        return;
    }
    // std::exchange empties the list before the windows are shown again. A show that leads back
    // into this method then starts from an empty list.
    for (const QPointer<QWidget>& window : std::exchange(m_hiddenWhileMinimised, {})) {
        if (window)
            window->show();
    }
}

// Monitors and sizes ------------------------------------------------------------------

bool TSvMain::MoveToMonitor(int N)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    // Monitors count from 1. Zero or a number past the last screen leaves the window where it is
    // and counts as the primary monitor. With three screens, N = 2 uses screens[1].
    if (N <= 0 || N > screens.size())
        return true;
    QScreen* monitor = screens[N - 1];
    const bool fullScreen = isFullScreen();
    // A visible window is first brought to its normal state so it can be placed within the
    // monitor. It is then returned to full screen or maximised, as it was before.
    if (isVisible())
        showNormal();
    setGeometry(MonitorBounds(monitor->geometry(), monitor->availableGeometry()));
    if (isVisible() && fullScreen) {
        setGeometry(monitor->geometry());
        showFullScreen();
    } else if (isVisible()) {
        setGeometry(monitor->availableGeometry());
        showMaximized();
    }
    // Floating windows the user placed come along, where they stood on their monitor.
    const QList<QRect> rects = ScreenRects();
    const auto takeAlong = [&rects, N](auto* window) {
        if (!window)
            return;
        const QRect bounds = window->frameGeometry();
        // A window on another monitor is carried over, keeping its place relative to that monitor.
        // A negative index means it lies on no screen and stays put.
        const int from = ScreenIndexOf(bounds, rects);
        if (from >= 0 && from != N - 1)
            window->PlaceAt(FollowToScreen(bounds, rects[from], rects[N - 1]));
    };
    takeAlong(m_overview.data());
    takeAlong(m_team.data());
    // Windows still following the main window are then placed beside it on the new monitor.
    PlaceSideWindows();
    // The result says whether the window now stands on the primary screen; callers keep it in
    // OnPrimaryMonitor.
    return monitor == QGuiApplication::primaryScreen();
}

void TSvMain::FillMonitorMenu(QMenu* Item)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    // With one screen the monitor submenu is hidden.
    if (screens.size() == 1) {
        Item->menuAction()->setVisible(false);
        return;
    }
    Item->menuAction()->setVisible(true);
    // Entries are rebuilt on each opening, numbered from 1 and tagged with that number. The screen
    // the window stands on is disabled.
    Item->clear();
    for (int i = 1; i <= screens.size(); ++i) {
        QAction* monitor = Item->addAction(Translate(u"@Monitor@"_s) + u" "_s + QString::number(i));
        SetMenuTag(monitor, i);
        monitor->setEnabled(screens[i - 1] != CurrentScreen());
        // Choosing a monitor moves the window there and records whether it is the primary one.
        connect(monitor, &QAction::triggered, this,
                [this, i] { m_state.OnPrimaryMonitor = MoveToMonitor(i); });
    }
}

void TSvMain::AStandardgroesseExecute(int tag)
{
    // On the monitor the window stands on: the display must not jump onto the operator's.
    const std::optional<QRect> bounds = PresetBounds(tag, CurrentScreen()->geometry());
    // A tag that PresetBounds gives no bounds for changes nothing.
    if (!bounds)
        return;
    // Any preset attaches both floating windows to the main window again.
    m_state.PlaceTeamWindow = true;
    m_state.PlaceOverviewWindow = true;
    if (tag == 4) {
        ShowFullScreen();
        AVollbild->setChecked(true);
        return;
    }
    if (isFullScreen())
        showNormal();
    setGeometry(*bounds);
    // The triggered action is checked by its tag; on a direct call this keeps the size check marks
    // matching the size set.
    for (QAction* action :
         {AStandardgroesse, A1024x768, A800x600, A1280x1024, AVollbild, A1680x1050, A1920x1080}) {
        if (MenuTag(action) == tag)
            action->setChecked(true);
    }
}

void TSvMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    PlaceFullScreenHint();
    // Every resize lays out the pages again and places the floating windows anew.
    LayoutRefresh();
}

void TSvMain::PlaceSideWindows()
{
    // On the result page the floating windows that follow stand in a strip the frame
    // leaves free at its right, so that they cover none of its rows.
    if (TFraErgebnis* const frame = ResultFrame(); frame && frame->isVisible()) {
        // A window counts only while it follows the main window and is visible. Otherwise an empty
        // size tells SideStrip to leave no room for it.
        const auto shown = [](QWidget* window, bool follows) {
            return window && follows && window->isVisible() ? window->frameGeometry().size() : QSize();
        };
        const TSideStrip strip = SideStrip(QRect(frame->mapToGlobal(QPoint(0, 0)), frame->size()),
                                           shown(m_overview, m_state.PlaceOverviewWindow),
                                           shown(m_team, m_state.PlaceTeamWindow), m_logoWindow != nullptr);
        // The frame shrinks its rows by the strip's width.
        frame->SetSideRoom(strip.Width);
        if (!strip.Overview.isEmpty())
            m_overview->PlaceInto(strip.Overview);
        if (!strip.Team.isEmpty())
            m_team->PlaceInto(strip.Team);
        if (m_logoWindow)
            m_logoWindow->SetArea(strip.Logo);
        return;
    }
    // Outer bounds, as the window's own position and size count.
    const QRect main = frameGeometry();
    if (m_state.PlaceTeamWindow && m_team)
        m_team->PlaceAt(TeamWindowPlace(main, m_team->frameGeometry().size(), statusBar()->height()));
    if (m_state.PlaceOverviewWindow && m_overview)
        m_overview->PlaceAt(OverviewWindowPlace(main, m_overview->frameGeometry().size()));
}

void TSvMain::LayoutRefresh()
{
    TFraErgebnis* const frame = ResultFrame();
    // The result frame is laid out again only after the first full build, when m_context holds
    // refreshed start-interval data.
    if (frame && m_state.FirstBuildDone) {
        frame->SetStartIntervalKnown(m_context.HasStartInterval);
        frame->Relayout();
    }
    FitStartList();
    if (TfraTimeTable* timeTable = TimeTableFrame())
        timeTable->FitColumns();
    PlaceSideWindows();
}

void TSvMain::FitStartList()
{
    if (TSvGrid* const startList = StartListGrid()) {
        const int cols = startList->ColCount();
        FitColumnWidths(*startList, true, startListFitMargin, {2, 3}, {cols - 3}, 2);
    }
}

// Menus and translation ----------------------------------------------------------------

void TSvMain::ApplyMainMenu()
{
    // Both the menu bar and its check mark follow the setting.
    menuBar()->setVisible(Settings().ShowMainMenu);
    AMainMenu->setChecked(Settings().ShowMainMenu);
    // ApplyArenaChrome then hides the menu bar again while the window is full screen.
    ApplyArenaChrome();
}

void TSvMain::AMainMenuExecute()
{
    Settings().ShowMainMenu = AMainMenu->isChecked();
    ApplyMainMenu();
}

void TSvMain::ApplyOrientation()
{
    TFraErgebnis* const frame = ResultFrame();
    const bool portrait = Settings().Orientation == TOrientation::Portrait;
    APortrait->setChecked(portrait);
    ALandscape->setChecked(!portrait);
    if (frame) {
        frame->SetPercentage(Settings().Percentage);
        frame->SetOrientation(portrait ? 0 : 1);
    }
}

void TSvMain::APortraitExecute()
{
    // The click has already turned the check mark over.
    const bool wasChecked = !APortrait->isChecked();
    // A click on a checked Portrait unchecks it and switches to Landscape. ApplyOrientation then
    // sets both check marks from the setting, so they stay opposite each other.
    Settings().Orientation = wasChecked ? TOrientation::Landscape : TOrientation::Portrait;
    ApplyOrientation();
}

void TSvMain::ALandscapeExecute()
{
    const bool wasChecked = !ALandscape->isChecked();
    Settings().Orientation = wasChecked ? TOrientation::Portrait : TOrientation::Landscape;
    ApplyOrientation();
}

void TSvMain::RetranslateForm()
{
    TranslateForm(this);
    ADisableTimer->setText(Translate(TextId(ADisableTimer)));
    // The ticker restarts from its first character in the new language.
    m_state.TickerText = Translate(u"@SViewer - Live-Ergebnisse fuer Reitturniere +++ @"_s);
    ModifyTrayIcon(isMinimized(), TrayHint(isMinimized() ? Translate(u"@minimiert@"_s) : QString()));
}

void TSvMain::poContextPopup(const QPoint& pos)
{
    // Close is offered only while at least one page is open.
    ASchliessen->setEnabled(PageControl1->count() > 0);
    FillMonitorMenu(poContext->actions().at(2)->menu());
    // All timers stop while the menu is open, so no refresh or page change happens under it; exec
    // returns only after the menu closes.
    DisableTimers();
    poContext->exec(pos);
    // The timers go on at the first idle moment after the menu closed.
    QTimer::singleShot(0, this, [this] { EnableTimers(); });
}

void TSvMain::AInhaltExecute()
{
    // The language may have changed since the start.
    QDesktopServices::openUrl(QUrl::fromLocalFile(HelpPage(m_programFolder, u"index.html"_s)));
}

void TSvMain::AShowLogExecute()
{
    // Without a log file there is nothing to show.
    if (!Log())
        return;
    // The viewer deletes itself when closed, so many viewers can be opened one after another.
    auto* viewer = new TLogViewer(*Log(), this);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->show();
}

void TSvMain::AViewChangeLogExecute()
{
    // The history the about box shows is the one shipped with the program.
    const QString history = VersionHistoryFile(m_programFolder);
    // A missing or unreadable history file and a missing program to open it are reported
    // separately.
    if (!QFileInfo(history).isReadable())
        AppException(Translate(u"@Änderungshistorie %s nicht gefunden@"_s).replace(u"%s"_s, history));
    else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(history)))
        AppException(Translate(u"@Kein Programm zum Öffnen von %s@"_s).replace(u"%s"_s, history));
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
    // The scope guard clears the flag however RunUpdateCheck ends, also by an exception.
    const auto running = qScopeGuard([this] { m_updateRunning = false; });
    TUpdateCheck check;
    check.UpdateURL = Settings().UpdateURL;
    check.ByMenu = byMenu;
    // The check reports a failure in the status bar and in the log.
    check.Report = [this](const QString& text, const QString& reason) {
        m_statusPanels[0]->setText(text);
        LogError(lesWarning, u"Update"_s, text + u" ("_s + reason + u')');
    };
    check.Log = [this](const QString& reason) { LogError(lesWarning, u"Update"_s, reason); };
    RunUpdateCheck(this, check);
}

void TSvMain::AAboutExecute()
{
    ShowProgramAbout(this, m_programFolder, m_showChangeLog,
                     [this](const QString& problem) { LogError(lesWarning, u"About"_s, problem); });
}

// Overview and team windows ------------------------------------------------------------

void TSvMain::AShowUebersichtExecute()
{
    // The flag toggles even without an overview window. The window shows only while the result
    // page is set to show, because it shows what that page shows.
    m_state.OverviewShown = !m_state.OverviewShown;
    AShowUebersicht->setChecked(m_state.OverviewShown);
    if (!m_overview)
        return;
    if (!m_state.OverviewShown)
        m_overview->hide();
    else if (Settings().ShowResult)
        m_overview->show();
}

void TSvMain::AShowMannschaftExecute()
{
    if (!m_teamCompetition) {
        // Nothing happens outside a team competition; the click must not move the check mark.
        AShowMannschaft->setChecked(!AShowMannschaft->isChecked());
        return;
    }
    // Same rule as the overview: it shows only while the result page is set to show.
    m_state.TeamShown = !m_state.TeamShown;
    AShowMannschaft->setChecked(m_state.TeamShown);
    if (!m_team)
        return;
    if (!m_state.TeamShown)
        m_team->hide();
    else if (Settings().ShowResult)
        m_team->show();
}

// Options -------------------------------------------------------------------------------

void TSvMain::AOptionenExecute()
{
    TFrmSvOptionen dialog(m_programFolder, this);
    // Settings are saved before the dialog opens the configuration file, so it reads the current
    // values.
    m_core->SaveSettings();
    dialog.OpenConfiguration(Settings().ConfigFile);
    DisableTimers();
    // Whatever the dialog's outcome, the display runs on, and the pages rotate from
    // the one showing, a whole interval from now.
    const auto resume = qScopeGuard([this] {
        m_state.ViewIndex = PageControl1->currentIndex();
        EnableTimers();
    });
    if (ExecDialog(dialog) == QDialog::Accepted)
        ApplyOptions(dialog.GetConfigurationFile());
}

void TSvMain::ApplyOptions(const QString& configFile)
{
    TSvSettings& settings = Settings();
    // The old values are kept so that only what changed is acted on.
    const QString oldDBPath = settings.DBPath.trimmed();
    const QString oldStyleSheet = settings.StyleSheet;
    const int oldMonitor = settings.MonitorNum;
    const QString oldLanguage = settings.Language;
    const QString oldConfigFile = settings.ConfigFile;
    settings.ConfigFile = configFile;
    // Settings are reloaded from the chosen configuration file. A report from loading is shown,
    // and the options are applied as loaded.
    if (const QString report = settings.LoadSettings(); !report.isEmpty())
        ShowMessageCentered(report);
    // An empty language falls back to the language in use.
    if (settings.Language.isEmpty())
        settings.Language = CurrentLanguage();

    // A new data folder forces a refresh. A new style sheet is marked for the next refresh, and a
    // new monitor moves the window.
    if (settings.DBPath.trimmed() != oldDBPath)
        UpdateView(true);
    if (settings.StyleSheet != oldStyleSheet)
        m_state.StyleSheetChanged = true;
    if (settings.MonitorNum != oldMonitor)
        m_state.OnPrimaryMonitor = MoveToMonitor(settings.MonitorNum);
    ApplyDesign();
    if (settings.Language != oldLanguage) {
        SwitchLanguage(settings.Language);
        // All pages are closed and opened again, because their captions and lists were built in
        // the old language. The rotation starts again at the first page.
        RetranslateForm();
        // Texts built in code (tab captions, lists) are built again in the new language.
        CloseAllPages();
        OpenPagesOfSettings();
        if (PageControl1->count() > 0)
            PageControl1->setCurrentIndex(0);
        ApplyOrientation();
        if (m_team)
            m_team->Retranslate();
        UpdateView(true);
        m_state.ViewIndex = 0;
    }
    if (settings.ConfigFile != oldConfigFile)
        ModifyTrayIcon(isMinimized(), TrayHint(QString()));
    m_statusPanels[2]->setText(settings.DBPath);
    m_statusPanels[3]->setText(settings.CLName);
    ShowInfoPanel();
    m_core->ApplyTimerSettings();
    m_core->ApplyServiceSettings();
    // The view timers take the new intervals and switches before EnableTimers starts the core's
    // timers again.
    m_state.HtmlOutput = HtmlOutputOf(settings);
    ApplyScreenSaver();
    tiChangeView->SetInterval(settings.ChangeViewInterval);
    tiAutoscroll->SetInterval(settings.AutoScrollInterval);
    tiChangeView->SetEnabled(settings.ChangeView);
    tiAutoscroll->SetEnabled(settings.AutoScroll);
    EnableTimers();
}

void TSvMain::ApplyScreenSaver()
{
    if (const QString problem = m_screenSaver->SetActive(Settings().DeactivateScreenSaver);
        !problem.isEmpty())
        LogError(lesWarning, u"Screen saver"_s, problem);
}

// Design --------------------------------------------------------------------------------

void TSvMain::ApplyDesign()
{
    // Every open page and side window takes the design's colours and font. Pages not open are
    // skipped; OpenPage calls this again when one opens.
    TFraErgebnis* const frame = ResultFrame();
    TSvGrid* const startList = StartListGrid();
    TfraTimeTable* const timeTable = TimeTableFrame();
    const TDesign& design = Settings().Design;
    TGridColors colors;
    colors.NormalText = ToQColor(design.Font.Color);
    colors.NormalBack = ToQColor(design.BackgroundColor);
    colors.HighlightedText = ToQColor(design.FontColorHighlighted);
    colors.HighlightedBack = ToQColor(design.BackgroundColorHighlighted);
    colors.CaptionText = ToQColor(design.FontColorCaption);
    colors.CaptionBack = ToQColor(design.BackgroundColorCaption);
    const QFont font = ToQFont(design.Font);
    if (frame) {
        QPalette palette = frame->palette();
        palette.setColor(QPalette::WindowText, colors.NormalText);
        frame->setPalette(palette);
        frame->SetColor(colors.NormalBack);
        frame->SetCaptionColor(colors.CaptionText);
        frame->setFont(font);
        // All three grids of the result page share the same colours.
        for (TSvGrid* grid : {frame->EinzelErgGrid, frame->ErgebnisGrid, frame->NextStarterGrid})
            grid->SetColors(colors);
        frame->SetStartIntervalKnown(m_context.HasStartInterval);
        frame->Relayout();
    }
    if (startList) {
        startList->setFont(font);
        startList->SetColors(colors);
        SetRowHeightForFont(*startList, 5);
    }
    if (timeTable) {
        timeTable->setFont(font);
        timeTable->SetColors(colors);
        timeTable->FitColumns();
    }
    if (TFraScoreboard* board = Scoreboard())
        board->SetDesign(design);
    if (m_team) {
        m_team->SetColor(colors.NormalBack);
        m_team->setFont(font);
        m_team->Fit();
    }
    // The folder notice sits over the pages, so it takes the page colours.
    QPalette noFolder = lbNoFolder->palette();
    noFolder.setColor(QPalette::Window, colors.NormalBack);
    noFolder.setColor(QPalette::WindowText, colors.NormalText);
    lbNoFolder->setPalette(noFolder);
    lbNoFolder->setFont(font);
    ApplyOverviewDesign();
}

void TSvMain::ApplyOverviewDesign()
{
    if (!m_overview)
        return;
    const TDesign& design = Settings().Design;
    m_overview->SetColors(ToQColor(design.BackgroundColor), ToQColor(design.Font.Color));
    m_overview->setFont(ToQFont(design.Font));
}

// Pages ---------------------------------------------------------------------------------

TSvMain::TViewPage& TSvMain::Page(int tag)
{
    // The find result is dereferenced unchecked: the tag must be one of the page tags in m_pages.
    return *std::find_if(m_pages.begin(), m_pages.end(),
                         [tag](const TViewPage& view) { return view.Tag == tag; });
}

const TSvMain::TViewPage& TSvMain::Page(int tag) const
{
    return *std::find_if(m_pages.begin(), m_pages.end(),
                         [tag](const TViewPage& view) { return view.Tag == tag; });
}

TFraErgebnis* TSvMain::ResultFrame() const
{
    // The casts rely on each factory making that type. A closed page gives nullptr.
    return static_cast<TFraErgebnis*>(Page(ptResult).Content);
}

TSvGrid* TSvMain::StartListGrid() const
{
    return static_cast<TSvGrid*>(Page(ptStartList).Content);
}

QTextBrowser* TSvMain::HtmlView() const
{
    return static_cast<QTextBrowser*>(Page(ptHtml).Content);
}

TfraTimeTable* TSvMain::TimeTableFrame() const
{
    return static_cast<TfraTimeTable*>(Page(ptTimeTable).Content);
}

TFraScoreboard* TSvMain::Scoreboard() const
{
    return static_cast<TFraScoreboard*>(Page(ptScoreboard).Content);
}

void TSvMain::OpenPage(TViewPage& view)
{
    // A page that is already open stays as it is.
    if (view.Content)
        return;
    auto* page = new QWidget(PageControl1);
    page->setProperty(pageTagProperty, view.Tag);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    // The tab is added and made current before its content exists, so the factory's widget is
    // created inside the visible page.
    PageControl1->setCurrentIndex(PageControl1->addTab(page, Translate(view.CaptionId)));
    pnInfo->hide();
    PageControl1->show();
    view.Content = (this->*view.Create)(page);
    layout->addWidget(view.Content);
    ApplyDesign();
    view.Content->show();
    view.Action->setChecked(true);
    // The rotation continues from the newly opened page. UpdateTabs hides the tab bar while only
    // one tab exists.
    m_state.ViewIndex = PageControl1->currentIndex();
    UpdateTabs();
    // The scoreboard is for the arena: with it the window goes full screen.
    if (view.Tag == ptScoreboard && isVisible() && !isMinimized() && !isFullScreen())
        ShowFullScreen();
}

void TSvMain::ClosePage(TViewPage& view)
{
    if (!view.Content)
        return;
    // The content is deleted first, then every tab with this tag. The setting is left alone;
    // callers change it when needed.
    delete std::exchange(view.Content, nullptr);
    view.Action->setChecked(false);
    RemovePages(view.Tag);
    if (view.Tag == ptResult) {
        // The floating windows show what the result page shows.
        if (m_overview)
            m_overview->hide();
        if (m_team)
            m_team->hide();
    }
}

void TSvMain::ApplyPage(TViewPage& view)
{
    // Opening or closing the HTML page decides HTML output again from the settings.
    if (view.Tag == ptHtml)
        m_state.HtmlOutput = Settings().ShowHTML || Settings().Ftp.Upload;
    // The setting decides the page: false closes it; true opens it, checks its action and forces a
    // refresh.
    if (!(Settings().*view.Setting)) {
        ClosePage(view);
        return;
    }
    OpenPage(view);
    view.Action->setChecked(true);
    if (view.Tag == ptResult)
        ApplyOrientation();
    UpdateView(true);
}

void TSvMain::OpenPagesOfSettings()
{
    for (TViewPage& view : m_pages) {
        if (Settings().*view.Setting)
            OpenPage(view);
    }
}

void TSvMain::CloseAllPages()
{
    for (TViewPage& view : m_pages)
        ClosePage(view);
}

QWidget* TSvMain::CreateResultPage(QWidget* page)
{
    auto* frame = new TFraErgebnis(page);
    // New grids take the highlights from the last refresh, so a page opened later shows the same
    // marked rows.
    frame->ErgebnisGrid->SetHighlightedRow(m_highlightedRanking);
    for (TSvGrid* grid : {frame->EinzelErgGrid, frame->ErgebnisGrid, frame->NextStarterGrid}) {
        grid->SetOnDrawCell([grid](QPainter& painter, int col, int row, const QRect& rect) {
            GridDrawCell(*grid, painter, col, row, rect);
        });
    }
    // A percentage the user changes on the frame goes into the settings.
    connect(frame, &TFraErgebnis::PercentageChanged, this,
            [this](double percentage) { Settings().Percentage = percentage; });
    return frame;
}

QWidget* TSvMain::CreateStartListPage(QWidget* page)
{
    auto* grid = new TSvGrid(page);
    grid->SetColCount(1);
    grid->SetDefaultColWidth(10);
    grid->SetDefaultRowHeight(18);
    grid->SetRowCount(1);
    grid->SetTextRowsHighlighted(false);
    grid->SetCellHints(true);
    grid->SetHighlightedRow(m_highlightedStartList);
    grid->SetOnDrawCell([grid](QPainter& painter, int col, int row, const QRect& rect) {
        GridDrawCell(*grid, painter, col, row, rect);
    });
    // A resized start list fits its columns again.
    connect(grid, &TSvGrid::Resized, this, &TSvMain::FitStartList);
    return grid;
}

QWidget* TSvMain::CreateHtmlPage(QWidget* page)
{
    return new QTextBrowser(page);
}

QWidget* TSvMain::CreateTimeTablePage(QWidget* page)
{
    return new TfraTimeTable(page);
}

QWidget* TSvMain::CreateScoreboardPage(QWidget* page)
{
    return new TFraScoreboard(page);
}

void TSvMain::RemovePages(int Tag)
{
    // Backwards, so removing a tab does not shift the indexes still to visit.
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
    // With no tabs the info panel replaces the tab widget. The folder notice shows over either
    // whenever the data folder setting is blank.
    const bool none = PageControl1->count() == 0;
    PageControl1->setVisible(!none);
    pnInfo->setVisible(none);
    const bool noFolder = m_core && Settings().DBPath.trimmed().isEmpty();
    lbNoFolder->setVisible(noFolder);
    if (noFolder)
        lbNoFolder->raise();
}

void TSvMain::UpdateTabs()
{
    // One tab needs no tab bar.
    PageControl1->tabBar()->setVisible(PageControl1->count() > 1);
    ApplyArenaChrome();
}

void TSvMain::ApplyArenaChrome()
{
    // On the full screen nothing for the operator shows, whichever page: menu, tabs,
    // status bar (ticker, folder) and jump-off panel hide; the context menu, the key and
    // the tray still reach everything.
    if (!m_core || !PageControl1)
        return;
    const bool arena = isFullScreen();
    menuBar()->setVisible(!arena && Settings().ShowMainMenu);
    statusBar()->setVisible(!arena);
    PageControl1->tabBar()->setVisible(!arena && PageControl1->count() > 1);
    pnStechen->setVisible(!arena && m_jumpOffPanelShown);
}

void TSvMain::ASchliessenExecute()
{
    // With no current page but exactly one tab, that tab is closed.
    QWidget* page = PageControl1->currentWidget();
    if (!page && PageControl1->count() == 1)
        page = PageControl1->widget(0);
    if (!page)
        return;
    // Pages of another kind are not ours to close.
    const int tag = PageTag(page);
    for (TViewPage& view : m_pages) {
        if (view.Tag == tag) {
            ClosePage(view);
            // The setting is cleared, so the page stays closed until switched on again.
            Settings().*view.Setting = false;
        }
    }
}

// Timers --------------------------------------------------------------------------------

void TSvMain::tiLaufschriftTimer()
{
    if (m_state.TickerText.isEmpty())
        return;
    // Rotates one character to the left: "ABC" becomes "BCA".
    m_state.TickerText = m_state.TickerText.mid(1) + m_state.TickerText.at(0);
    m_statusPanels[1]->setText(m_state.TickerText);
}

void TSvMain::tiChangeViewTimer()
{
    // Without a logo window, or with a scoreboard, the pages cycle: with 3 tabs the index runs 1,
    // 2, 0, 1, and so on.
    ++m_state.ViewIndex;
    // With the scoreboard open the logos stand in its strip, and the pages rotate as
    // they do without a logo window.
    if (!m_logoWindow || Scoreboard()) {
        if (m_state.ViewIndex > PageControl1->count() - 1)
            m_state.ViewIndex = 0;
        PageControl1->setCurrentIndex(m_state.ViewIndex);
        return;
    }
    // With a logo window and no scoreboard, the logo is hidden on each tick. Once the index passes
    // the last tab, the next logo is shown and the index restarts at -1, so the next tick brings
    // it to 0.
    m_logoWindow->HideLogo();
    if (m_state.ViewIndex > PageControl1->count() - 1) {
        m_logoWindow->ShowNextLogo();
        m_state.ViewIndex = -1;
    }
}

void TSvMain::tiAutoscrollTimer()
{
    TFraErgebnis* const frame = ResultFrame();
    if (!frame)
        return;
    TSvGrid* grid = frame->ErgebnisGrid;
    // The rows scroll below the leaders, which are always in sight.
    const int firstScrolled = grid->FixedRows() + grid->FrozenRows();
    // Moves down one screenful after the fixed and frozen rows, and starts again at the first
    // scrolled row past the end. Example: 2 fixed, 3 frozen, 10 visible, 30 rows; from 0 the top
    // row becomes 15, then 25, then 35 ≥ 30 gives 5.
    m_autoscrollPosition = qMax(m_autoscrollPosition, firstScrolled) + grid->VisibleRowCount();
    if (m_autoscrollPosition >= grid->RowCount())
        m_autoscrollPosition = firstScrolled;
    grid->SetTopRow(m_autoscrollPosition);
}

void TSvMain::ADisableTimerExecute()
{
    // Only the core's timers switch. The new caption id names the opposite action.
    const bool running = m_core->TimersEnabled();
    if (running)
        m_core->DisableTimers();
    else
        m_core->EnableTimers();
    SetTextId(ADisableTimer, running ? u"@Timer aktivieren@"_s : u"@Timer deaktivieren@"_s);
}

// Refresh -------------------------------------------------------------------------------

void TSvMain::AnzTeilnStechenChange(int value)
{
    // Zero or a count beyond the maximum does not refresh. A valid count starts an unforced
    // refresh.
    if (value > 0 && value <= AnzTeilnStechen->maximum())
        UpdateView(false);
}

void TSvMain::UpdateView(bool Force)
{
    m_core->UpdateView(Force);
}

TRefreshInputs TSvMain::RefreshInputs(bool force) const
{
    TRefreshInputs inputs;
    inputs.Force = force;
    inputs.ResultPageOpen = ResultFrame() != nullptr;
    inputs.StartListPageOpen = StartListGrid() != nullptr;
    inputs.OverviewShown = m_state.OverviewShown;
    // Before the tab widget has a width, the window's width is used.
    inputs.ViewWidth = PageControl1->width() > 0 ? PageControl1->width() : width();
    inputs.PercentTextWidth = PercentTextWidth(m_core->Settings().Design.Font);
    inputs.JumpOffParticipants = AnzTeilnStechen->value();
    return inputs;
}

void TSvMain::ApplyRefreshResult(const TRefreshResult& result)
{
    TFraErgebnis* const frame = ResultFrame();
    TSvGrid* const startList = StartListGrid();
    m_statusPanels[0]->setText(result.StatusText);
    // NoTables and Failed keep the previous context; every other decision takes the new one. A
    // last-result record of 0 clears the last-result area of the result page.
    const bool reachedTables = result.Decision != TRefreshDecision::NoTables;
    if (reachedTables && result.Decision != TRefreshDecision::Failed) {
        m_context = result.Context;
        if (frame && Settings().ShowResult) {
            if (m_context.LastResultRecord == 0)
                frame->ClearLastResult();
            else
                frame->EinzelErgGrid->show();
        }
    }
    // An empty display drops both highlights and empties the start list and the result lists.
    if (result.Decision == TRefreshDecision::EmptyDisplay) {
        m_highlightedRanking = -1;
        m_highlightedStartList = -1;
        if (startList) {
            EmptyGrid(*startList);
            startList->SetHighlightedRow(-1);
        }
        if (frame && Settings().ShowResult)
            frame->EmptyLists();
    }
    if (result.Decision == TRefreshDecision::FullRebuild) {
        m_teamCompetition = result.Context.TeamCompetition;
        // Only tables the core built replace the kept ones; the others stay from earlier
        // refreshes.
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
        if (startList && result.StartList.Built) {
            CopyTableToGrid(result.StartList.Grid, *startList);
            startList->SetHighlightedRow(m_highlightedStartList);
            startList->SetTopRow(startList->FixedRows());
            // A highlighted row beyond the first screenful is brought near the middle: with row 40
            // and 20 visible rows the top row becomes 30.
            if (m_highlightedStartList > startList->VisibleRowCount())
                startList->SetTopRow(m_highlightedStartList - startList->VisibleRowCount() / 2);
        }
        // Set before LayoutRefresh so the result frame is laid out with the new context.
        m_state.FirstBuildDone = true;
        LayoutRefresh();
        // Statistics reach the overview only while it is shown and the result page is set to show.
        if (m_overview && m_state.OverviewShown && Settings().ShowResult && result.Statistics) {
            ApplyOverviewDesign();
            m_overview->ShowStatistics(result.Statistics->Caption, result.Statistics->Label);
        }
        if (m_team) {
            // Outside a team competition, or with its window switched off, the team window hides.
            if (m_teamCompetition && m_state.TeamShown && Settings().ShowResult) {
                m_team->ShowTeamRanking(m_teamTable, Settings().Design);
                AShowMannschaft->setChecked(m_state.TeamShown);
            } else {
                m_team->hide();
            }
        }
        ShowLastResult();
        ShowLogos(result);
        // The floating windows just shown get their places beside the rows.
        PlaceSideWindows();
    }
    ApplyLogoEditorAction();
    if (result.TablesOpened)
        AHTMLIndex->setEnabled(true);
    if (TfraTimeTable* timeTable = TimeTableFrame(); timeTable && result.TimeTable) {
        // What the page could show stays; the error goes where every refresh error goes.
        try {
            timeTable->FillTimeTable(*result.TimeTable);
        } catch (const std::exception& error) {
            AppException(ErrorText(error));
        }
    }
    if (TFraScoreboard* board = Scoreboard()) {
        if (result.BoardBuilt)
            board->SetBoard(result.Board);
        board->SetProblem(result.BoardProblem);
    }
    if (reachedTables) {
        const TJumpOffPanel& panel = result.JumpOffPanel;
        // The prompt is for a count only the operator can give: none while the data tell it.
        if (result.Decision == TRefreshDecision::FullRebuild)
            m_jumpOffCountFromData = AnzTeilnStechen->value() == 0 && result.JumpOffParticipants > 0;
        m_jumpOffPanelShown = panel.Visible && !m_jumpOffCountFromData;
        lbNumStechen->setText(panel.Text);
        // Blocking signals keeps the new range and value from calling AnzTeilnStechenChange and
        // starting another refresh.
        const QSignalBlocker blocker(AnzTeilnStechen);
        AnzTeilnStechen->setRange(0, qMax(0, panel.Max));
        if (panel.ResetParticipants)
            AnzTeilnStechen->setValue(0);
    }
    // Skipped and NoTables leave CompetitionChanged as it was; changeEvent reads it for the
    // automatic update check.
    if (result.Decision != TRefreshDecision::Skipped && result.Decision != TRefreshDecision::NoTables)
        m_state.CompetitionChanged = result.CompetitionChanged;
    setWindowTitle(result.Caption);
    ApplyArenaChrome();
    ShowInfoPanel();
    FollowMinimised();
}

void TSvMain::ShowLastResult()
{
    TFraErgebnis* const frame = ResultFrame();
    if (!Settings().ShowResult || !frame)
        return;
    frame->SetStartIntervalKnown(m_context.HasStartInterval);
    // The horse line is head number and horse name joined by a blank, and the rider's name gets a
    // blank after its comma. The frame returns the row that autoscroll continues from.
    m_autoscrollPosition = frame->ShowLastResult(m_context.LastHeadNumber + u" "_s + m_context.LastHorseName,
                                                 NameAsShown(m_context.LastRiderName), m_rankingTable,
                                                 m_highlightedRanking, m_lastResultTable, m_nextStarterTable);
}

// Sponsor logos --------------------------------------------------------------------------

void TSvMain::ShowLogos(const TRefreshResult& result)
{
    // The window is made on demand and never shown here.
    if (!result.LogoFiles.isEmpty()) {
        // The window comes from the factory set by the caller; without a factory there is none. An
        // empty list drops the window.
        if (!m_logoWindow && m_logoWindowFactory)
            m_logoWindow = m_logoWindowFactory();
        if (m_logoWindow)
            m_logoWindow->SetFiles(result.LogoFiles);
    } else {
        m_logoWindow.reset();
    }
    if (TFraScoreboard* board = Scoreboard())
        board->SetLogos(result.LogoFiles);
    // A picture that cannot be loaded is reported; the display goes on.
    try {
        PnLeft->ShowLogos(result.LogoFiles);
    } catch (const std::exception& error) {
        AppException(ErrorText(error));
    }
}

void TSvMain::ApplyLogoEditorAction()
{
    // The editor is offered only when the data folder's tables are in normal mode. This is checked
    // again each time the Extras menu opens.
    ASponsorenlogos->setEnabled(DatabaseTables(Settings().DBPath).Mode == TDatabaseMode::Normal);
}

void TSvMain::ASponsorenlogosExecute()
{
    // Checked again at the call, because the folder may have changed since the menu was shown.
    ApplyLogoEditorAction();
    if (!ASponsorenlogos->isEnabled())
        return;
    // Only the page-change timer pauses, and the scope guard restores its state from before.
    const bool changeViewRunning = tiChangeView->Enabled();
    tiChangeView->SetEnabled(false);
    // Whatever happens in the editor, the pages and logos rotate again afterwards.
    const auto resume =
        qScopeGuard([this, changeViewRunning] { tiChangeView->SetEnabled(changeViewRunning); });
    {
        TFrmSponsorenLogos editor(this);
        editor.setWindowTitle(Translate(u"@Sponsorenlogos@"_s) + u' ' + m_context.Ort + u" ["_s +
                              m_context.VNR + u']');
        editor.HelpFile = QDir(m_programFolder).filePath(u"help/sponsorenlogos.html"_s);
        editor.SetDBPath(Settings().DBPath);
        editor.SetVaNr(m_context.VNR);
        ExecDialog(editor);
    }
    // The editor is destroyed at the end of its block, before the forced refresh shows the edited
    // logos.
    UpdateView(true);
}

} // namespace sv
