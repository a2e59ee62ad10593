#pragma once

#include <array>
#include <functional>
#include <memory>

#include <QMainWindow>
#include <QPointer>

#include "refresh/CommandLine.h"
#include "refresh/RefreshCycle.h"
#include "refresh/ViewerStart.h"
#include "support/Grid.h"

class QLabel;
class QMenu;
class QSpinBox;
class QTabWidget;
class QTextBrowser;
class QTimer;

namespace sv {

class TFraErgebnis;
class TFraScoreboard;
class THtmlIndexWindow;
class TLogoPanel;
class TfraTimeTable;
class TFrmMannschaft;
class TFrmUebersicht;
class TScreenSaverInhibitor;
class TSponsorLogoView;
class TSvGrid;
class TTrayIcon;
class TViewerCore;
class TViewTimer;

// The display's one main window: start and shutdown, actions and menus, the view
// pages and their timers, tray icon, monitors and sizes. The viewer core decides and
// runs the refreshes; this window applies what each one returns. Its components carry
// their names as objectName.
class TSvMain final : public QMainWindow
{
    Q_OBJECT

public:
    // Page tags.
    enum
    {
        ptResult = 1,
        ptStartList = 2,
        ptHtml = 3,
        ptTimeTable = 5,
        ptScoreboard = 6
    };

    // State of the window read across its parts.
    struct TState
    {
        bool Creating = false;
        bool OnPrimaryMonitor = true;
        bool HtmlOutput = false;
        bool FirstBuildDone = false;
        bool PlaceTeamWindow = false;
        bool PlaceOverviewWindow = false;
        bool OverviewShown = true;
        bool TeamShown = true;
        bool CompetitionChanged = true;
        bool StyleSheetChanged = true;
        int ViewIndex = -1;
        QString TickerText;
        QString HelpFile;
    };

    // start holds the settings, log and language set up before any window; programFolder
    // holds help/ and the other files shipped beside the program.
    TSvMain(TViewerStart start, const TCommandLine& commandLine, const QString& programFolder,
            QWidget* parent = nullptr);
    ~TSvMain() override;

    // The floating windows, created after the main window.
    void SetSideWindows(TFrmUebersicht* overview, TFrmMannschaft* team);
    // The sponsor-logo window is made on demand by this factory (none: no logos shown).
    void SetLogoWindowFactory(std::function<std::unique_ptr<TSponsorLogoView>()> factory);
    // Shows the window maximised on its screen (the start's maximise command).
    void ShowOnStart();
    // The display starts on the arena screen: the scoreboard page is open or "Vollbild" chosen.
    bool StartsFullScreen() const;

    // After the options dialog closed with OK: reads configFile and applies what changed
    // (folder, style sheet, monitor, design, language with the pages built anew, timers).
    void ApplyOptions(const QString& configFile);

    void UpdateView(bool Force);
    void EnableTimers();
    void DisableTimers();
    void LogInfo(const QString& Title, const QString& Text);
    void LogError(int Severity, const QString& Title, const QString& Text);
    // An error that reached the top: status panel 0 and the log, never a dialog.
    void AppException(const QString& message);

    bool MoveToMonitor(int N);
    QString TrayHint(const QString& Extra) const;
    void FillMonitorMenu(QMenu* Item);
    void ApplyMainMenu();
    void ApplyOrientation();
    void RetranslateForm();
    // Layout pass after each refresh and resize: result frame, start list, floating windows.
    void LayoutRefresh();
    void RemovePages(int Tag);
    void UpdateTabs();

    void tiLaufschriftTimer();
    void tiChangeViewTimer();
    void tiAutoscrollTimer();

    TViewerCore& Core() { return *m_core; }
    TSvSettings& Settings();
    LogFile* Log();
    const TState& State() const { return m_state; }
    QString StatusText(int panel) const;
    TFraErgebnis* ResultFrame() const;
    TSvGrid* StartListGrid() const;
    TfraTimeTable* TimeTableFrame() const;
    TFraScoreboard* Scoreboard() const;
    TSponsorLogoView* LogoWindow() const { return m_logoWindow.get(); }
    int AutoscrollPosition() const { return m_autoscrollPosition; }

signals:
    // Every refresh, after its result was applied.
    void RefreshApplied(sv::TRefreshDecision decision);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // One view page: what opens, closes and applies it.
    struct TViewPage
    {
        int Tag = 0;
        QString CaptionId;
        bool TSvSettings::*Setting = nullptr;
        // Makes the page's content inside the given tab page.
        QWidget* (TSvMain::*Create)(QWidget* page) = nullptr;
        QAction* Action = nullptr;
        QWidget* Content = nullptr;
    };

    void FormCreate(const QStringList& startProblems);
    void FormClose();
    void FormDestroy();
    void CreateComponents();
    void CreateActions();
    void CreateMenus();
    void ConnectCore();
    void AddTrayIcon();
    void HideTaskbarButton();
    void ModifyTrayIcon(bool minimised, const QString& tip);
    void ShowStartBalloon();
    void ReportStartProblem(const QString& text);
    void RemoveTrayIcon();
    void ShowInfoPanel();
    void Maximize();
    // Really full screen on the window's monitor, without frame or title bar.
    void ShowFullScreen();
    void AToggleFullScreenExecute();
    // Names the key that leaves the full screen, for a few seconds.
    void ShowFullScreenHint();
    void PlaceFullScreenHint();
    QScreen* CurrentScreen() const;
    void FollowMinimised();
    void ApplyDesign();
    // Also before each statistics update: the overview comes after the pages at start.
    void ApplyOverviewDesign();
    void ApplyScreenSaver();
    TRefreshInputs RefreshInputs(bool force) const;
    void ApplyRefreshResult(const TRefreshResult& result);
    void ShowLastResult();
    void PlaceSideWindows();
    void FitStartList();

    TViewPage& Page(int tag);
    const TViewPage& Page(int tag) const;
    void OpenPage(TViewPage& view);
    void ClosePage(TViewPage& view);
    void ApplyPage(TViewPage& view);
    void OpenPagesOfSettings();
    void CloseAllPages();
    QWidget* CreateResultPage(QWidget* page);
    QWidget* CreateStartListPage(QWidget* page);
    QWidget* CreateHtmlPage(QWidget* page);
    QWidget* CreateTimeTablePage(QWidget* page);
    QWidget* CreateScoreboardPage(QWidget* page);
    QTextBrowser* HtmlView() const;
    // While the scoreboard fills the screen, nothing for the operator shows.
    void ApplyArenaChrome();
    void ShowLogos(const TRefreshResult& result);
    // The logo editor works on the logo table, which only the normal mode has.
    void ApplyLogoEditorAction();
    void ASponsorenlogosExecute();
    // The HTML view shows the page just written.
    void ShowHtmlPage(const QString& path);
    void AHTMLIndexExecute();
    void AOptionenExecute();

    void poContextPopup(const QPoint& pos);
    template <typename Handler> void Guarded(Handler handler);

    void AStandardgroesseExecute(int tag);
    void ADisableTimerExecute();
    void AShowUebersichtExecute();
    void AShowMannschaftExecute();
    void ASchliessenExecute();
    void APortraitExecute();
    void ALandscapeExecute();
    void AMainMenuExecute();
    void AInhaltExecute();
    void AShowLogExecute();
    void AMinimizeExecute();
    void ARestoreExecute();
    void AViewChangeLogExecute();
    void AUpdateExecute();
    void AAboutExecute();
    // The update check of the menu, or the automatic one at activation.
    void CheckForUpdates(bool byMenu);
    void AnzTeilnStechenChange(int value);

    QString m_programFolder;
    TViewerCore* m_core = nullptr;
    TState m_state;
    TTrayIcon* m_tray = nullptr;
    std::unique_ptr<TScreenSaverInhibitor> m_screenSaver;
    std::unique_ptr<TSponsorLogoView> m_logoWindow;
    std::function<std::unique_ptr<TSponsorLogoView>()> m_logoWindowFactory;
    QPointer<TFrmUebersicht> m_overview;
    QPointer<TFrmMannschaft> m_team;
    // Floating windows hidden while the display is minimised, shown again on restoring.
    QList<QPointer<QWidget>> m_hiddenWhileMinimised;
    // The window of the running HTML index.
    QPointer<THtmlIndexWindow> m_indexWindow;
    QLabel* m_statusPanels[4] = {};
    // In the order the pages open at start and after a language change.
    std::array<TViewPage, 5> m_pages;

    // Components.
    QTabWidget* PageControl1 = nullptr;
    QWidget* pnInfo = nullptr;
    QLabel* lbNoFolder = nullptr;
    TLogoPanel* PnLeft = nullptr;
    QWidget* pnStechen = nullptr;
    QLabel* lbNumStechen = nullptr;
    QSpinBox* AnzTeilnStechen = nullptr;
    QLabel* lbFullScreenHint = nullptr;
    QTimer* m_fullScreenHintTimer = nullptr;
    QMenu* poContext = nullptr;
    QMenu* poSysTray = nullptr;
    TViewTimer* tiLaufschrift = nullptr;
    TViewTimer* tiChangeView = nullptr;
    TViewTimer* tiAutoscroll = nullptr;

    QAction* ABeenden = nullptr;
    QAction* AOptionen = nullptr;
    QAction* AStandardgroesse = nullptr;
    QAction* A1024x768 = nullptr;
    QAction* A800x600 = nullptr;
    QAction* A1280x1024 = nullptr;
    QAction* AVollbild = nullptr;
    QAction* AToggleFullScreen = nullptr;
    QAction* A1680x1050 = nullptr;
    QAction* A1920x1080 = nullptr;
    QAction* ADisableTimer = nullptr;
    QAction* AAktualisieren = nullptr;
    QAction* AShowUebersicht = nullptr;
    QAction* AShowMannschaft = nullptr;
    QAction* ASchliessen = nullptr;
    QAction* AShowTextsAtNextStarter = nullptr;
    QAction* AShowBreaksAtNextStarter = nullptr;
    QAction* AShowTextsAtStarter = nullptr;
    QAction* AShowBreaksAtStarter = nullptr;
    QAction* ARankingDoubleSpaced = nullptr;
    QAction* APortrait = nullptr;
    QAction* ALandscape = nullptr;
    QAction* AMainMenu = nullptr;
    QAction* ASponsorenlogos = nullptr;
    QAction* AHTMLIndex = nullptr;
    QAction* AInhalt = nullptr;
    QAction* AUpdate = nullptr;
    QAction* AShowLog = nullptr;
    QAction* AMinimize = nullptr;
    QAction* ARestore = nullptr;
    QAction* AAbout = nullptr;
    QAction* AViewChangeLog = nullptr;

    // The four cell tables of the last full rebuild.
    TGrid m_rankingTable;
    TGrid m_lastResultTable;
    TGrid m_nextStarterTable;
    TGrid m_teamTable;
    TCompetitionContext m_context;
    int m_highlightedRanking = -1;
    int m_highlightedStartList = -1;
    bool m_teamCompetition = false;
    int m_autoscrollPosition = 1;
    bool m_destroyed = false;
    bool m_jumpOffPanelShown = false;
    bool m_jumpOffCountFromData = false;
    bool m_showChangeLog = false;
    bool m_updateRunning = false;
    bool m_autoUpdateDone = false;
};

} // namespace sv
