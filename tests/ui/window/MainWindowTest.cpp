/*
 * Tests of TSvMain. Each one starts the window through TUiFixture with its own configuration,
 * often on the demo show that CreateShow writes. They drive the window through its named child
 * actions and call timer slots such as tiChangeViewTimer directly, so each step happens at once
 * without waiting for a timer. Settings written at exit are checked by letting the window go out
 * of scope and reading the file back. FakeLogoWindow records every logo call in a list. Tests that
 * switch the language end by switching back to German for the tests after them.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "ShowPlayer.h"
#include "UiFixture.h"
#include "config/SvSettings.h"
#include "core/ViewTimer.h"
#include "core/ViewerCore.h"
#include "i18n/Translation.h"
#include "support/LogFile.h"
#include "ui/floating/SponsorLogoView.h"
#include "ui/pages/FraErgebnis.h"
#include "ui/pages/FraScoreboard.h"
#include "ui/pages/FraTimeTable.h"
#include "ui/widgets/SvGrid.h"

using namespace Qt::StringLiterals;
using namespace sv;
using sv::TSvMain;
using sv::test::Child;

namespace {

// The settings file as the next start reads it.
std::unique_ptr<TSvSettings> ReadBack(const QString& file)
{
    // A fresh settings object loaded from the file holds what is on disk, not the window's copy in
    // memory.
    auto settings = std::make_unique<TSvSettings>();
    settings->ConfigFile = file;
    settings->LoadSettings();
    return settings;
}

// Captions without their "&" marks, "-" for a separator.
QStringList ItemTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* item : menu->actions())
        texts.append(item->isSeparator() ? u"-"_s : QString(item->text()).remove(u'&'));
    return texts;
}

std::string Joined(const QStringList& texts)
{
    return texts.join(u'|').toStdString();
}

// Compares the raw caption, "&" marks included. Only the menu's own items are searched, not its
// submenus. Returns the first match, or nullptr.
QAction* FindItem(const QMenu* menu, const QString& text)
{
    for (QAction* item : menu->actions()) {
        if (item->text() == text)
            return item;
    }
    return nullptr;
}

// Writes "files", "hide" or "show" into a list owned by the caller. That list has to outlive the
// fake.
class FakeLogoWindow final : public sv::TSponsorLogoView
{
public:
    explicit FakeLogoWindow(QStringList* calls) : m_calls(calls) {}
    void SetFiles(const QStringList&) override { m_calls->append(u"files"_s); }
    void HideLogo() override { m_calls->append(u"hide"_s); }
    void ShowNextLogo() override { m_calls->append(u"show"_s); }

private:
    QStringList* m_calls;
};

} // namespace

// A first start sets the display up as an arena screen: the scoreboard shows first and
// takes turns with the result page; the file written at exit keeps that.
TEST(MainWindow, StartsWithoutConfigurationFileOnTheScoreboardAndSavesAtExit)
{
    sv::test::TUiFixture fixture;
    {
        auto main = fixture.Start();
        QTabWidget* pages = Child<QTabWidget>(*main, u"PageControl1"_s);
        EXPECT_EQ(main->windowTitle(), u"RivavaZerire"_s);
        ASSERT_NE(main->ResultFrame(), nullptr);
        ASSERT_NE(main->Scoreboard(), nullptr);
        EXPECT_EQ(pages->count(), 2);
        EXPECT_TRUE(pages->currentWidget()->isAncestorOf(main->Scoreboard()));
        EXPECT_FALSE(Child<QWidget>(*main, u"pnInfo"_s)->isVisible());
        EXPECT_TRUE(main->State().OnPrimaryMonitor);
        EXPECT_TRUE(Child<sv::TViewTimer>(*main, u"tiUpdateView"_s)->IsRunning());
        EXPECT_TRUE(Child<sv::TViewTimer>(*main, u"tiLaufschrift"_s)->IsRunning());
        EXPECT_EQ(Child<sv::TViewTimer>(*main, u"tiChangeView"_s)->Interval(), 15000);
        EXPECT_TRUE(Child<sv::TViewTimer>(*main, u"tiChangeView"_s)->IsRunning());
        EXPECT_EQ(fixture.Messages().size(), 0) << fixture.Messages().join(u"|"_s).toStdString();
        // One direct call stands for one 15000 ms rotation step.
        main->tiChangeViewTimer();
        EXPECT_TRUE(pages->currentWidget()->isAncestorOf(main->ResultFrame())) << "rotation goes on to it";
        // No database: the refresh ends quietly, the caption stays.
        main->UpdateView(true);
        EXPECT_EQ(main->windowTitle(), u"RivavaZerire"_s);
        // The geometry is set just before the window is destroyed. The saved 900 by 700 shows that
        // the exit save takes the current size.
        main->setGeometry(10, 20, 900, 700);
    }
    // No configuration file was written, so the exit save goes to the default file.
    const auto saved = ReadBack(GetDefaultConfigFile());
    EXPECT_TRUE(saved->ShowResult);
    EXPECT_TRUE(saved->ShowScoreboard);
    EXPECT_TRUE(saved->ChangeView);
    EXPECT_EQ(saved->ChangeViewInterval, 15000);
    EXPECT_EQ(saved->Width, 900);
    EXPECT_EQ(saved->Height, 700);
}

TEST(MainWindow, RestoresGeometryOnlyWhenAllFourValuesAreSetAndTheMonitorIsPrimary)
{
    struct Case
    {
        const char* name;
        QString monitor;
        QString size;
        QRect expected;
    };
    // Left becomes x and Top becomes y: Top 30, Left 40, Width 600, Height 500 give QRect(40, 30,
    // 600, 500). A zero Top drops the saved geometry, and the window keeps the size it has without
    // one.
    const Case cases[] = {
        {"saved geometry", u"0"_s, u"<Top>30</Top><Left>40</Left><Height>500</Height><Width>600</Width>"_s,
         QRect(40, 30, 600, 500)},
        {"a zero value ignores it", u"0"_s,
         u"<Top>0</Top><Left>40</Left><Height>500</Height><Width>600</Width>"_s, QRect(0, 0, 878, 674)},
        {"monitor beyond the screens counts as primary", u"2"_s,
         u"<Top>30</Top><Left>40</Left><Height>500</Height><Width>600</Width>"_s, QRect(40, 30, 600, 500)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own fixture, so one case's configuration never leaks into the next.
        sv::test::TUiFixture fixture;
        fixture.WriteConfig(QString(), {{u"MonitorNum"_s, c.monitor}, {u"Size"_s, c.size}});
        // The command line is parsed as at a real start, with the program name first. The window
        // is built directly on the core that StartViewer returns, instead of through
        // fixture.Start.
        const QStringList arguments{u"sviewer"_s, fixture.ConfigFile()};
        const sv::TCommandLine commandLine = sv::TCommandLine::Parse(arguments);
        TSvMain main(sv::StartViewer(commandLine), commandLine, QString());
        EXPECT_TRUE(main.State().OnPrimaryMonitor);
        EXPECT_EQ(main.geometry(), c.expected);
    }
}

TEST(MainWindow, PagesOpenAndCloseWithTabsInfoPanelAndSettings)
{
    sv::test::TUiFixture fixture;
    fixture.WriteConfig(QString(), {{u"ShowStarterListe"_s, u"true"_s}, {u"ShowTimeTable"_s, u"true"_s}});
    {
        auto main = fixture.Start();
        QTabWidget* pages = Child<QTabWidget>(*main, u"PageControl1"_s);
        // Three pages: the result page plus the two switched on in the configuration.
        ASSERT_EQ(pages->count(), 3);
        EXPECT_EQ(pages->currentIndex(), 0) << "page 0 is active after the start";
        EXPECT_TRUE(pages->tabBar()->isVisible());
        EXPECT_TRUE(Child<QAction>(*main, u"AStarterListe"_s)->isChecked());

        Child<QAction>(*main, u"AStarterListe"_s)->trigger(); // off
        EXPECT_EQ(main->StartListGrid(), nullptr);
        EXPECT_FALSE(main->Settings().ShowStarterListe);
        EXPECT_EQ(pages->count(), 2);

        pages->setCurrentIndex(1); // the timetable
        // ASchliessen closes the current page and clears its setting. With one page left the tab
        // bar hides.
        Child<QAction>(*main, u"ASchliessen"_s)->trigger();
        EXPECT_FALSE(main->Settings().ShowTimeTable);
        EXPECT_EQ(pages->count(), 1);
        EXPECT_FALSE(pages->tabBar()->isVisible());

        // Closing the last page leaves no page at all: the page control hides and the information
        // panel takes its place.
        Child<QAction>(*main, u"ASchliessen"_s)->trigger();
        EXPECT_EQ(main->ResultFrame(), nullptr);
        EXPECT_TRUE(Child<QWidget>(*main, u"pnInfo"_s)->isVisible()) << "no page: the information panel";
        EXPECT_FALSE(pages->isVisible());

        Child<QAction>(*main, u"AErgebnis"_s)->trigger(); // on again
        EXPECT_NE(main->ResultFrame(), nullptr);
        EXPECT_FALSE(Child<QWidget>(*main, u"pnInfo"_s)->isVisible());
        // The result page is closed again before the window is destroyed, so all three pages are
        // saved as off.
        Child<QAction>(*main, u"ASchliessen"_s)->trigger();
    }
    const auto saved = ReadBack(fixture.ConfigFile());
    EXPECT_FALSE(saved->ShowResult);
    EXPECT_FALSE(saved->ShowStarterListe);
    EXPECT_FALSE(saved->ShowTimeTable);
}

TEST(MainWindow, ChangeViewRotatesPagesOrShowsTheLogoEveryPagesPlusOneTicks)
{
    sv::test::TUiFixture fixture;
    fixture.WriteConfig(QString(), {{u"ShowStarterListe"_s, u"true"_s}, {u"ShowTimeTable"_s, u"true"_s}});
    auto main = fixture.Start();
    QTabWidget* pages = Child<QTabWidget>(*main, u"PageControl1"_s);
    // The last page opened at start is the one before the next.
    ASSERT_EQ(main->State().ViewIndex, 2);
    QList<int> shown;
    for (int tick = 0; tick < 4; ++tick) {
        main->tiChangeViewTimer();
        shown.append(pages->currentIndex());
    }
    EXPECT_EQ(shown, QList<int>({0, 1, 2, 0}));

    // With a logo window the page stays and the logo shows once in four ticks.
    QStringList calls;
    // The factory is set before the refresh that reads the show, so the logo window the demo
    // assigns is the fake.
    main->SetLogoWindowFactory([&calls] { return std::make_unique<FakeLogoWindow>(&calls); });
    const QString folder = fixture.CreateShow();
    fixture.WriteConfig(folder);
    // The in-memory path points at the show, so this refresh reads it without a restart.
    main->Settings().DBPath = folder;
    main->UpdateView(true);
    ASSERT_NE(main->LogoWindow(), nullptr) << "the demo show assigns logos to its running division";
    calls.clear();
    const int page = pages->currentIndex();
    ASSERT_EQ(main->State().ViewIndex, 0);
    // Every tick hides the logo, which gives eight "hide". One tick in every pages plus one (four
    // here) shows it instead of changing page: 8 / 4 = 2 "show".
    for (int tick = 0; tick < 8; ++tick)
        main->tiChangeViewTimer();
    EXPECT_EQ(pages->currentIndex(), page);
    EXPECT_EQ(calls.count(u"show"_s), 2);
    EXPECT_EQ(calls.count(u"hide"_s), 8);
}

TEST(MainWindow, RefreshOnTheDemoShowFillsCaptionListsAndJumpOffPanel)
{
    sv::test::TUiFixture fixture;
    const QString folder = fixture.CreateShow();
    fixture.WriteConfig(folder, {{u"ShowStarterListe"_s, u"true"_s}});
    auto main = fixture.Start();
    main->UpdateView(true);
    // The caption keeps the program name and adds a bracketed part from the show's data.
    EXPECT_TRUE(main->windowTitle().startsWith(u"RivavaZerire [123-"_s)) << main->windowTitle().toStdString();
    // An empty first field means the refresh raised no error. The third field names the folder
    // that was read.
    EXPECT_TRUE(main->StatusText(0).isEmpty()) << main->StatusText(0).toStdString();
    EXPECT_EQ(main->StatusText(2), folder);
    EXPECT_TRUE(main->State().FirstBuildDone);
    const sv::TSvGrid* ranking = main->ResultFrame()->ErgebnisGrid;
    EXPECT_GT(ranking->RowCount(), 2);
    // Row 0 is the header, so a highlighted row above 0 is a data row.
    EXPECT_GT(ranking->HighlightedRow(), 0) << "the last result is marked";
    EXPECT_GT(main->StartListGrid()->RowCount(), 2);
    EXPECT_FALSE(main->ResultFrame()->lbPferdeName->text().trimmed().isEmpty());
}

// A page filled while hidden has not had its real size yet: it is fitted again when page
// rotation shows it, so the start list's horse, rider and club columns are not left at 0
// and the spare width of both list pages is spread over the width they really have.
TEST(MainWindow, PagesFilledWhileHiddenAreFittedWhenShown)
{
    sv::test::TUiFixture fixture;
    const QString folder = fixture.CreateShow();
    fixture.WriteConfig(folder, {{u"ShowStarterListe"_s, u"true"_s}, {u"ShowTimeTable"_s, u"true"_s}});
    auto main = fixture.Start();
    QTabWidget* pages = Child<QTabWidget>(*main, u"PageControl1"_s);
    // One tick brings up the result page, so the refresh after it fills the start list and the
    // timetable while both are hidden.
    main->tiChangeViewTimer();
    ASSERT_EQ(pages->currentWidget(), main->ResultFrame()->parentWidget());
    main->UpdateView(true);

    for (const sv::TSvGrid* grid : {main->StartListGrid(), main->TimeTableFrame()->TimeTableGrid}) {
        SCOPED_TRACE(grid == main->StartListGrid() ? "start list" : "timetable");
        ASSERT_GT(grid->RowCount(), 2);
        // Each tick moves on one page: first to the start list, then to the timetable.
        main->tiChangeViewTimer();
        ASSERT_TRUE(pages->currentWidget()->isAncestorOf(grid));
        QCoreApplication::processEvents(); // the page takes its size
        int widths = 0;
        // Each column counts its width plus one grid line. A column left at 0 or unspread spare
        // width makes the sum fall short.
        for (int col = 0; col < grid->ColCount(); ++col) {
            EXPECT_GT(grid->ColWidth(col), 0) << col;
            widths += grid->ColWidth(col) + sv::TSvGrid::GridLineWidth;
        }
        EXPECT_GE(widths, grid->ClientWidth() - sv::TSvGrid::GridLineWidth * grid->ColCount())
            << "the spare width is spread";
    }
}

TEST(MainWindow, AutoscrollAdvancesByTheVisibleRowsAndWrapsToTheFirstRow)
{
    sv::test::TUiFixture fixture;
    fixture.WriteConfig(QString()); // the result page alone, shown
    auto main = fixture.Start();
    QList<QStringList> rows{{u"Platz"_s, u"Name"_s}};
    for (int i = 1; i <= 100; ++i)
        rows.append({QString::number(i), u"Reiter "_s + QString::number(i)});
    // A header plus 100 rows, far more than the visible rows (checked to be between 3 and 50), so
    // scrolling takes several steps before it wraps.
    const TGrid ranking = sv::test::MakeTable(rows);
    const TGrid empty = sv::test::MakeTable({{u"Nr"_s}});
    main->ResultFrame()->ShowLastResult(u"1 Pferd"_s, u"Reiter"_s, ranking, -1, empty, empty);
    sv::TSvGrid* grid = main->ResultFrame()->ErgebnisGrid;
    const int visible = grid->VisibleRowCount();
    ASSERT_GT(visible, 3);
    ASSERT_LT(visible, 50);
    // The leaders stand above the rows that scroll.
    const int first = 1 + grid->FrozenRows();
    // With two frozen rows, for example, scrolling starts at row 3: the header plus the two
    // leaders.
    ASSERT_EQ(grid->TopRow(), first);
    main->tiAutoscrollTimer();
    EXPECT_EQ(grid->TopRow(), first + visible);
    // The loop stops after 100 ticks, so a scroll that never wraps fails the test instead of
    // hanging it.
    for (int tick = 0; tick < 100 && grid->TopRow() != first; ++tick)
        main->tiAutoscrollTimer();
    EXPECT_EQ(grid->TopRow(), first) << "after the end it starts again at the first row that scrolls";
    // The window's own position agrees with the grid after the wrap.
    EXPECT_EQ(main->AutoscrollPosition(), first);
}

TEST(MainWindow, TickerMovesOneCharacterPerTick)
{
    sv::test::TUiFixture fixture;
    auto main = fixture.Start();
    const QString text = main->State().TickerText;
    ASSERT_GT(text.size(), 2);
    main->tiLaufschriftTimer();
    // Each tick moves the first character to the end: "abc" becomes "bca", then "cab".
    EXPECT_EQ(main->StatusText(1), text.mid(1) + text.left(1));
    main->tiLaufschriftTimer();
    EXPECT_EQ(main->StatusText(1), text.mid(2) + text.left(2));
}

TEST(MainWindow, DisableTimerSwitchesOnlyTheRefreshTimersAndItsCaption)
{
    sv::test::TUiFixture fixture;
    auto main = fixture.Start();
    sv::TViewTimer* forceTimer = Child<sv::TViewTimer>(*main, u"tiForceUpdateView"_s);
    sv::TViewTimer* updateTimer = Child<sv::TViewTimer>(*main, u"tiUpdateView"_s);
    QAction* disableTimer = Child<QAction>(*main, u"ADisableTimer"_s);
    // German is set first, so the caption the action sets at run time can be compared with German
    // text.
    SwitchLanguage(u"de"_s);
    main->RetranslateForm();
    disableTimer->trigger();
    EXPECT_FALSE(updateTimer->Enabled());
    EXPECT_FALSE(forceTimer->Enabled());
    // The ticker timer keeps running; only the two refresh timers are switched.
    EXPECT_TRUE(Child<sv::TViewTimer>(*main, u"tiLaufschrift"_s)->Enabled());
    EXPECT_EQ(disableTimer->text(), u"Timer aktivieren"_s);
    // A second retranslation must keep the caption set at run time, not put back the one from the
    // form.
    main->RetranslateForm();
    EXPECT_EQ(disableTimer->text(), u"Timer aktivieren"_s) << "the caption set at run time survives";
    disableTimer->trigger();
    EXPECT_TRUE(updateTimer->Enabled());
    EXPECT_TRUE(forceTimer->Enabled());
    EXPECT_EQ(disableTimer->text(), u"Timer deaktivieren"_s);
}

TEST(MainWindow, RefreshErrorReachesStatusBarAndLog)
{
    sv::test::TUiFixture fixture;
    const QString folder = fixture.CreateShow();
    fixture.WriteConfig(folder);
    auto main = fixture.Start();
    // With one of the show's tables removed, the refresh fails.
    ASSERT_TRUE(QFile::remove(QDir(folder).filePath(u"PR1.DBF"_s)));
    main->UpdateView(true);
    EXPECT_FALSE(main->StatusText(0).isEmpty());
    bool logged = false;
    // Looks for an error entry whose text contains the message the status bar shows.
    for (const TLogEntry& entry : main->Log()->Entries())
        logged = logged || (entry.Severity == lesError && entry.Text.contains(main->StatusText(0)));
    EXPECT_TRUE(logged) << main->StatusText(0).toStdString();
    // The failed refresh leaves the refresh timer enabled.
    EXPECT_TRUE(Child<sv::TViewTimer>(*main, u"tiUpdateView"_s)->Enabled()) << "the next tick retries";

    // AppException shows its text in the status bar and adds a log entry titled "Global Error".
    main->AppException(u"boom"_s);
    EXPECT_EQ(main->StatusText(0), u"boom"_s);
    EXPECT_EQ(main->Log()->Entries().constLast().Title, u"Global Error"_s);
}

TEST(MainWindow, LanguageSwitchRetranslatesMenusAndTheirCopies)
{
    sv::test::TUiFixture fixture;
    auto main = fixture.Start();
    QMenu* context = Child<QMenu>(*main, u"poContext"_s);
    SwitchLanguage(u"de"_s);
    main->RetranslateForm();
    // The menu bar item at index 1 is the view menu.
    EXPECT_EQ(main->menuBar()->actions().at(1)->text(), u"Ansicht"_s);
    // The copies in the context menu are translated along with the menu bar.
    EXPECT_TRUE(ItemTexts(context).contains(u"Ansicht"_s));
    EXPECT_EQ(Child<QAction>(*main, u"AShowUebersicht"_s)->text(), u"Übersicht anzeigen"_s);
    SwitchLanguage(u"en"_s);
    main->RetranslateForm();
    EXPECT_EQ(main->menuBar()->actions().at(1)->text(), u"View"_s);
    EXPECT_TRUE(ItemTexts(context).contains(u"View"_s));
    EXPECT_TRUE(ItemTexts(Child<QMenu>(*main, u"poSysTray"_s)).contains(u"Help"_s));
    EXPECT_EQ(main->windowTitle(), u"RivavaZerire"_s) << "the caption is never translated";
    EXPECT_EQ(main->ResultFrame()->grpErgebnis->title(), u"Ranking"_s);
    // German is restored so the tests after this one start in it.
    SwitchLanguage(u"de"_s);
}

TEST(MainWindow, TaggedMenusAreCopiedIntoBothPopupsAndWorkThere)
{
    sv::test::TUiFixture fixture;
    auto main = fixture.Start();
    QMenu* context = Child<QMenu>(*main, u"poContext"_s);
    SwitchLanguage(u"en"_s);
    main->RetranslateForm();
    // Joined with "|", so a mismatch prints the whole menu in one string.
    EXPECT_EQ(Joined(ItemTexts(context)), "Close|-|Show on|-|View|Tools|Help|-|Exit");
    EXPECT_EQ(Joined(ItemTexts(Child<QMenu>(*main, u"poSysTray"_s))),
              "Show on|-|Restore|Minimise|-|View|Tools|Help|-|Exit");
    // One monitor: the monitor choice is hidden.
    QMenu* monitors = context->actions().at(2)->menu();
    // FillMonitorMenu hides its submenu when there is only one monitor.
    main->FillMonitorMenu(monitors);
    EXPECT_FALSE(monitors->menuAction()->isVisible());
    // Hiding the main menu and showing it again from the copy in the context menu.
    Child<QAction>(*main, u"AMainMenu"_s)->trigger();
    EXPECT_FALSE(main->menuBar()->isVisible());
    QAction* view = FindItem(context, u"View"_s);
    ASSERT_NE(view, nullptr);
    QAction* mainMenu = FindItem(view->menu(), u"Main menu"_s);
    ASSERT_NE(mainMenu, nullptr);
    mainMenu->trigger();
    EXPECT_TRUE(main->menuBar()->isVisible());
    EXPECT_TRUE(main->Settings().ShowMainMenu);
    SwitchLanguage(u"de"_s);
}

TEST(MainWindow, ANewNotificationRefreshesAtOnceAndABurstOnlyOnce)
{
    sv::test::TUiFixture fixture;
    const QString folder = fixture.CreateShow();
    // The timers alone would take ten minutes.
    fixture.WriteConfig(folder, {{u"UpdateInterval"_s, u"600000"_s}, {u"UpdateInterval2"_s, u"600000"_s}});
    auto main = fixture.Start();
    main->UpdateView(true);
    // The spy is connected before the player writes, so the first refresh is not missed.
    QSignalSpy refreshes(main.get(), &TSvMain::RefreshApplied);

    sv::showsim::ShowPlayer player(folder);
    // step writes the show's next change. The refresh it causes has to be a full rebuild and
    // arrive within two seconds.
    ASSERT_TRUE(player.step().has_value());
    ASSERT_TRUE(refreshes.wait(2000));
    EXPECT_EQ(refreshes.constLast().at(0).value<sv::TRefreshDecision>(), sv::TRefreshDecision::FullRebuild);

    refreshes.clear();
    // The same notification written three times in a row.
    QFile notification(QDir(folder).filePath(u"NOTIFY.DBF"_s));
    ASSERT_TRUE(notification.open(QIODevice::ReadOnly));
    const QByteArray content = notification.readAll();
    notification.close();
    // The same bytes are written three times, 10 ms apart. Opening with WriteOnly empties the file
    // before each write.
    for (int write = 0; write < 3; ++write) {
        ASSERT_TRUE(notification.open(QIODevice::WriteOnly));
        notification.write(content);
        notification.close();
        QTest::qWait(10);
    }
    // Waiting four settle periods leaves time for any further refresh, so a count of exactly one
    // shows the burst was merged.
    QTest::qWait(4 * sv::TViewerCore::ChangeSettleMs);
    EXPECT_EQ(refreshes.size(), 1);
}

TEST(MainWindow, OptionsWithAnotherLanguageRebuildPagesInIt)
{
    sv::test::TUiFixture fixture;
    fixture.WriteConfig(QString(), {{u"Language"_s, u"de"_s}, {u"ShowStarterListe"_s, u"true"_s}});
    auto main = fixture.Start();
    QTabWidget* pages = Child<QTabWidget>(*main, u"PageControl1"_s);
    EXPECT_EQ(pages->tabText(0), u"Ergebnis"_s);
    // A German text set at run time has to survive the language change.
    Child<QLabel>(*main, u"lbNumStechen"_s)->setText(u"1. Stechen"_s);
    // The timers are switched off first, so the later check shows that ApplyOptions turns them on
    // again.
    Child<QAction>(*main, u"ADisableTimer"_s)->trigger();

    // The new configuration goes into the same file: English, the start list, and rotation every
    // 5000 ms.
    fixture.WriteConfig(QString(), {{u"Language"_s, u"en"_s},
                                    {u"ShowStarterListe"_s, u"true"_s},
                                    {u"ChangeView"_s, u"true"_s},
                                    {u"ChangeViewInterval"_s, u"5000"_s}});
    main->ApplyOptions(fixture.ConfigFile());
    EXPECT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->tabText(0), u"Result"_s);
    EXPECT_EQ(pages->tabText(1), u"Start list"_s);
    EXPECT_EQ(main->menuBar()->actions().at(1)->text(), u"View"_s);
    EXPECT_EQ(Child<QLabel>(*main, u"lbNumStechen"_s)->text(), u"1. Stechen"_s)
        << "a text set at run time is not translated";
    // Rebuilding the pages starts the rotation again from page 0.
    EXPECT_EQ(main->State().ViewIndex, 0);
    EXPECT_TRUE(Child<sv::TViewTimer>(*main, u"tiUpdateView"_s)->Enabled())
        << "the options switch every timer on again";
    EXPECT_TRUE(Child<sv::TViewTimer>(*main, u"tiChangeView"_s)->IsRunning());
    SwitchLanguage(u"de"_s);
}
