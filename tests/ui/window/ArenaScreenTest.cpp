// The arena screen: the display fills its monitor without anything for the operator,
// whichever page shows; the operator gets the window back with a key.
#include <gtest/gtest.h>

#include <QAction>
#include <QDate>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

#include "UiFixture.h"
#include "config/SvSettings.h"
#include "i18n/Translation.h"
#include "ui/pages/FraScoreboard.h"

using namespace Qt::StringLiterals;
using namespace sv;
using sv::test::Child;

namespace {

// Texts of every label the window shows now.
QStringList ShownTexts(const TSvMain& main)
{
    QStringList texts;
    for (const QLabel* label : main.findChildren<QLabel*>()) {
        // Only labels visible within the main window and belonging to it count; hidden labels and
        // labels in other top-level windows are skipped.
        if (label->isVisibleTo(&main) && label->window() == &main)
            texts.append(label->text());
    }
    return texts;
}

// Checks the menu bar, the status bar and the tab bar together. The tab bar is expected only when
// chrome is shown and there is more than one page, so a single page never counts as showing tabs.
void ExpectOperatorChrome(TSvMain& main, bool shown)
{
    EXPECT_EQ(main.menuBar()->isVisible(), shown);
    EXPECT_EQ(main.statusBar()->isVisible(), shown);
    const QTabWidget* pages = Child<QTabWidget>(main, u"PageControl1"_s);
    EXPECT_EQ(pages->tabBar()->isVisible(), shown && pages->count() > 1);
}

// The demo show with the scoreboard rotating with the result page, at the moment its
// jump-off runs.
class ArenaScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = m_fixture.CreateShow();
        m_fixture.WriteConfig(m_folder,
                              {{u"ResultByTimeTable"_s, u"true"_s}, {u"ShowScoreboard"_s, u"true"_s}});
        // The /DATETIME argument fixes the clock at 14:40 on today's date, so what the show runs
        // does not depend on when the test runs.
        m_main = m_fixture.Start(
            {u"/DATETIME:"_s + QDate::currentDate().toString(u"yyyy-MM-dd"_s) + u" 14:40:00"_s});
        m_main->ShowOnStart();
        m_main->UpdateView(true);
    }

    sv::test::TUiFixture m_fixture;
    QString m_folder;
    std::unique_ptr<TSvMain> m_main;
};

TEST_F(ArenaScreen, FullScreenWithoutChromeOnEveryPageUntilTheKey)
{
    TSvMain& main = *m_main;
    ASSERT_NE(main.Scoreboard(), nullptr);
    QTabWidget* pages = Child<QTabWidget>(main, u"PageControl1"_s);
    ASSERT_EQ(pages->count(), 2);
    EXPECT_TRUE(main.isFullScreen());
    // Full screen is measured against the primary screen, the monitor the window starts on.
    EXPECT_EQ(main.geometry(), QGuiApplication::primaryScreen()->geometry()) << "the whole monitor";
    QLabel* hint = Child<QLabel>(main, u"lbFullScreenHint"_s);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(hint->text().startsWith(u"F11"_s)) << hint->text().toStdString();

    // Each page is checked in turn, so the hidden chrome and the missing folder path hold for the
    // scoreboard and for the result page alike.
    for (int page = 0; page < pages->count(); ++page) {
        SCOPED_TRACE(page);
        pages->setCurrentIndex(page);
        ExpectOperatorChrome(main, false);
        for (const QString& text : ShownTexts(main))
            EXPECT_FALSE(text.contains(m_folder)) << "the tournament folder: " << text.toStdString();
    }

    // Leaving full screen through the action brings back every piece of chrome, and the third
    // status field then names the folder.
    Child<QAction>(main, u"AToggleFullScreen"_s)->trigger();
    EXPECT_FALSE(main.isFullScreen());
    ExpectOperatorChrome(main, true);
    EXPECT_TRUE(main.StatusText(2).contains(m_folder)) << "the operator sees which folder is read";
    EXPECT_FALSE(Child<QWidget>(main, u"pnStechen"_s)->isVisible())
        << "no prompt for the jump-off's participants while the data tell them";

    // AVollbild returns to full screen without chrome. A fixed size preset leaves full screen
    // again and sets exactly 1280x1024.
    Child<QAction>(main, u"AVollbild"_s)->trigger();
    EXPECT_TRUE(main.isFullScreen());
    ExpectOperatorChrome(main, false);
    Child<QAction>(main, u"A1280x1024"_s)->trigger();
    EXPECT_FALSE(main.isFullScreen());
    EXPECT_EQ(main.size(), QSize(1280, 1024));
}

TEST_F(ArenaScreen, TheKeyIsReachedWithoutTheMenuBar)
{
    QAction* toggle = Child<QAction>(*m_main, u"AToggleFullScreen"_s);
    EXPECT_EQ(toggle->shortcut(), QKeySequence(Qt::Key_F11));
    // The action is looked up in the window's own action list, not in a menu, because the window
    // has to react to F11 while the menu bar is hidden.
    EXPECT_TRUE(m_main->actions().contains(toggle)) << "a hidden menu bar takes its shortcuts along";
}

// Switching the scoreboard on from the operator's window takes the display to the arena.
TEST(ArenaScreenStart, OpeningTheScoreboardGoesFullScreen)
{
    sv::test::TUiFixture fixture;
    // An operator's configuration: a first start without one opens on the scoreboard.
    fixture.WriteConfig(QString(), {{u"ShowScoreboard"_s, u"false"_s}});
    auto main = fixture.Start();
    ASSERT_FALSE(main->isFullScreen());
    ExpectOperatorChrome(*main, true);
    // The first trigger creates the scoreboard and goes full screen at once. The second trigger
    // removes it and clears ShowScoreboard in the settings.
    Child<QAction>(*main, u"AScoreboard"_s)->trigger();
    ASSERT_NE(main->Scoreboard(), nullptr);
    EXPECT_TRUE(main->isFullScreen());
    ExpectOperatorChrome(*main, false);

    Child<QAction>(*main, u"AScoreboard"_s)->trigger();
    EXPECT_EQ(main->Scoreboard(), nullptr);
    EXPECT_FALSE(main->Settings().ShowScoreboard);
}

} // namespace
