#pragma once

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
class QSystemTrayIcon;
class QTabWidget;
class QTextBrowser;

namespace sv {

class TFraErgebnis;
class TFrmMannschaft;
class TFrmUebersicht;
class TChangeWatcher;
class TScreenSaverInhibitor;
class TSponsorLogoView;
class TSvGrid;
class TViewTimer;

// The display's one main window: start and shutdown, actions and menus, the view
// pages and their timers, tray icon, monitors and sizes. The refresh cycle does the
// work; this window applies what it returns.
class TSvMain final : public QMainWindow
{
    Q_OBJECT

public:
    // Page tags.
    enum { ptResult = 1, ptStartList = 2, ptHtml = 3, ptTimeTable = 5 };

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

    void OpenResultPage();
    void CloseResultPage();
    void ApplyResultPage();
    void OpenStartListPage();
    void CloseStartListPage();
    void ApplyStartListPage();
    void OpenHtmlPage();
    void CloseHtmlPage();
    void ApplyHtmlPage();
    void OpenTimeTablePage();
    void CloseTimeTablePage();
    void ApplyTimeTablePage();
    void RemovePages(int Tag);
    void UpdateTabs();

    // Quiet time after a burst of writes to the notification table (or the export
    // pointer) before the light refresh runs.
    static constexpr int ChangeSettleMs = 100;

    void tiUpdateViewTimer(int tag);
    void tiLaufschriftTimer();
    void tiChangeViewTimer();
    void tiAutoscrollTimer();

    TSvSettings& Settings() { return *m_settings; }
    LogFile* Log() { return m_log.get(); }
    QString StatusText(int panel) const;
    TFraErgebnis* ResultFrame() const { return m_result; }
    TSvGrid* StartListGrid() const { return m_startList; }
    TSponsorLogoView* LogoWindow() const { return m_logoWindow.get(); }
    int AutoscrollPosition() const { return m_autoscrollPosition; }

    // State read across the window's parts.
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

    // Components.
    QTabWidget* PageControl1 = nullptr;
    QWidget* pnInfo = nullptr;
    QWidget* pnStechen = nullptr;
    QLabel* lbNumStechen = nullptr;
    QSpinBox* AnzTeilnStechen = nullptr;
    QMenu* poContext = nullptr;
    QMenu* poSysTray = nullptr;
    QMenu* miAnsicht = nullptr;
    QMenu* miExtras = nullptr;
    QMenu* miHilfe = nullptr;
    TViewTimer* tiUpdateView = nullptr;
    TViewTimer* tiForceUpdateView = nullptr;
    TViewTimer* tiLaufschrift = nullptr;
    TViewTimer* tiChangeView = nullptr;
    TViewTimer* tiAutoscroll = nullptr;
    QSystemTrayIcon* TrayIcon = nullptr;

    QAction* ABeenden = nullptr;
    QAction* AOptionen = nullptr;
    QAction* AStandardgroesse = nullptr;
    QAction* A1024x768 = nullptr;
    QAction* A800x600 = nullptr;
    QAction* A1280x1024 = nullptr;
    QAction* AVollbild = nullptr;
    QAction* A1680x1050 = nullptr;
    QAction* A1920x1080 = nullptr;
    QAction* ADisableTimer = nullptr;
    QAction* AAktualisieren = nullptr;
    QAction* AShowUebersicht = nullptr;
    QAction* AShowMannschaft = nullptr;
    QAction* AStarterListe = nullptr;
    QAction* AErgebnis = nullptr;
    QAction* AErgebnisHTML = nullptr;
    QAction* ATimeTable = nullptr;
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

signals:
    // Every refresh, after its result was applied.
    void RefreshApplied(sv::TRefreshDecision decision);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FormCreate(TViewerStart start, const TCommandLine& commandLine);
    void FormClose();
    void FormDestroy();
    void CreateComponents();
    void CreateActions();
    void CreateMenus();
    void AddTrayIcon();
    void HideTaskbarButton();
    void ModifyTrayIcon(bool minimised, const QString& tip);
    void ShowStartBalloon();
    void RemoveTrayIcon();
    void ShowInfoPanel();
    void Maximize();
    QScreen* CurrentScreen() const;
    void ApplyDesign();
    void ApplyRefreshResult(TRefreshResult& result);
    void ApplyTimerChanges(const TTimerChanges& timers);
    void ShowLastResult();
    void PlaceSideWindows();
    QWidget* AddPage(int tag, const QString& captionId);
    void ClosePageOf(QWidget*& content, QAction* action, int tag);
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
    std::unique_ptr<TSvSettings> m_settings;
    std::unique_ptr<LogFile> m_log;
    std::unique_ptr<TRefreshCycle> m_refresh;
    std::unique_ptr<TScreenSaverInhibitor> m_screenSaver;
    std::unique_ptr<TSponsorLogoView> m_logoWindow;
    std::function<std::unique_ptr<TSponsorLogoView>()> m_logoWindowFactory;
    TChangeWatcher* m_watcher = nullptr;
    QPointer<TFrmUebersicht> m_overview;
    QPointer<TFrmMannschaft> m_team;
    QLabel* m_statusPanels[4] = {};

    TFraErgebnis* m_result = nullptr;
    TSvGrid* m_startList = nullptr;
    QTextBrowser* m_html = nullptr;
    QWidget* m_timeTable = nullptr;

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
    bool m_showChangeLog = false;
    bool m_updateRunning = false;
    bool m_autoUpdateDone = false;
};

} // namespace sv
