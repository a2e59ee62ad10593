// The main window with its two floating windows, as the operator minimises, restores
// and resizes it.
#include <gtest/gtest.h>

#include <QAction>
#include <QDate>
#include <QLabel>

#include "TestPaths.h"
#include "UiFixture.h"
#include "config/SvSettings.h"
#include "core/DesignFont.h"
#include "ui/floating/FrmMannschaft.h"
#include "ui/floating/FrmUebersicht.h"
#include "ui/widgets/DesignColors.h"

using namespace Qt::StringLiterals;
using namespace sv;
using sv::test::Child;

namespace {

// The demo show at the moment its team competition runs, in the dark arena design,
// with both floating windows.
class DisplayWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString folder = m_fixture.CreateShow();
        // The design is given as a template path in Template tags, pointing at the dark arena
        // template in the source tree.
        m_fixture.WriteConfig(folder, {{u"ResultByTimeTable"_s, u"true"_s},
                                       {u"Design"_s, u"<Template>"_s + sv::test::sourceDir() +
                                                         u"/templates/Arena dark.svclr</Template>"_s}});
        // The /DATETIME argument fixes the clock at 11:40 today, so the team competition is
        // running when the window refreshes.
        m_main = m_fixture.Start(
            {u"/DATETIME:"_s + QDate::currentDate().toString(u"yyyy-MM-dd"_s) + u" 11:40:00"_s});
        // The floating windows are handed over before the first refresh, so UpdateView can show
        // them at once.
        m_main->SetSideWindows(&m_overview, &m_team);
        m_main->UpdateView(true);
    }

    sv::test::TUiFixture m_fixture;
    std::unique_ptr<TSvMain> m_main;
    TFrmUebersicht m_overview;
    TFrmMannschaft m_team;
};

TEST_F(DisplayWindowTest, TheOverviewTakesTheDesignFontAndColours)
{
    const TDesign& design = m_main->Settings().Design;
    ASSERT_TRUE(m_overview.isVisible());
    // Size, family (through ToQFont), window background and label text colour all have to follow
    // the design the settings loaded.
    EXPECT_EQ(m_overview.font().pointSize(), design.Font.Size());
    EXPECT_EQ(m_overview.font().family(), ToQFont(design.Font).family());
    EXPECT_EQ(m_overview.palette().color(QPalette::Window), ToQColor(design.BackgroundColor));
    EXPECT_EQ(m_overview.lbUebersicht->palette().color(QPalette::WindowText), ToQColor(design.Font.Color));
}

TEST_F(DisplayWindowTest, MinimiseTakesTheFloatingWindowsAlongAndRestoreKeepsTheSizePreset)
{
    ASSERT_TRUE(m_overview.isVisible());
    ASSERT_TRUE(m_team.isVisible()) << "the demo's team competition runs at this moment";
    // The preset fixes a known geometry, so the restore afterwards can be compared with it
    // exactly.
    Child<QAction>(*m_main, u"A1280x1024"_s)->trigger();
    const QRect preset = m_main->geometry();
    ASSERT_EQ(preset.size(), QSize(1280, 1024));

    Child<QAction>(*m_main, u"AMinimize"_s)->trigger();
    ASSERT_TRUE(m_main->isMinimized());
    EXPECT_FALSE(m_overview.isVisible());
    EXPECT_FALSE(m_team.isVisible());
    // This refresh checks that UpdateView, which shows the floating windows, does not bring them
    // back while the main window is minimised.
    m_main->UpdateView(true);
    EXPECT_FALSE(m_overview.isVisible()) << "a refresh while minimised leaves them away";
    EXPECT_FALSE(m_team.isVisible());

    // ARestore returns to the preset geometry rather than maximising, and shows both floating
    // windows again.
    Child<QAction>(*m_main, u"ARestore"_s)->trigger();
    EXPECT_FALSE(m_main->isMinimized());
    EXPECT_FALSE(m_main->isMaximized());
    EXPECT_EQ(m_main->geometry(), preset);
    EXPECT_TRUE(m_overview.isVisible());
    EXPECT_TRUE(m_team.isVisible());
}

} // namespace
