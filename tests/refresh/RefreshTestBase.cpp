/*
 * Sets up each refresh test. It creates a temporary data folder named through the environment, a
 * fresh show fixture, and default settings pointing at that fixture. It also makes a refresh cycle
 * on first use, whose clock reads m_now. Tests fill the show through AddJumping and AddPlaced,
 * then call Refresh, which passes one fixed set of inputs to that cycle. The cycle is made only
 * once, so a test that swaps m_show, or wants remembered values forgotten, has to reset m_cycle
 * itself.
 */
#include "RefreshTestBase.h"

#include <QFile>

#include "i18n/Translation.h"

using namespace Qt::StringLiterals;

namespace sv::test {

void RefreshTestBase::SetUp()
{
    // This must be set before anything reads the data folder. TearDown unsets it so that no later
    // test sees this run's temporary path.
    qputenv("SVIEWER_DATA_DIR", QFile::encodeName(m_dataDir.path()));
    // A language without catalogue: every text stays its message id.
    SwitchLanguage(u"xx"_s);
    m_show = std::make_unique<TShowFixture>();
    m_settings = std::make_unique<TSvSettings>();
    m_settings->SetDefaults();
    // DBPath is the fixture's outer folder, not its table folder. In export mode the tables stand
    // in a sub-folder that the pointer file names.
    m_settings->DBPath = m_show->Folder();
}

void RefreshTestBase::TearDown()
{
    // The cycle is released before the settings it was built from.
    m_cycle.reset();
    m_settings.reset();
    qunsetenv("SVIEWER_DATA_DIR");
}

TRefreshCycle& RefreshTestBase::Cycle()
{
    // The lambda captures this, not the time, so a test that changes m_now after the cycle exists
    // is still read at the next refresh.
    if (!m_cycle)
        m_cycle = std::make_unique<TRefreshCycle>(
            *m_settings, [this] { return m_now; }, nullptr);
    return *m_cycle;
}

TRefreshResult RefreshTestBase::Refresh(bool force, int jumpOffParticipants)
{
    TRefreshInputs inputs;
    inputs.Force = force;
    inputs.ResultPageOpen = true;
    inputs.StartListPageOpen = true;
    inputs.ViewWidth = 1920;
    inputs.PercentTextWidth = 60;
    inputs.JumpOffParticipants = jumpOffParticipants;
    return Cycle().UpdateView(inputs);
}

void RefreshTestBase::AddJumping(const QString& prnr, const QString& abtlg, const QString& startds,
                                 const QString& court)
{
    m_show->AddCompetition({{u"PRNR"_s, prnr},
                            {u"PRFBEZ"_s, u"Springprüfung Kl. L"_s},
                            {u"DIS"_s, u"spr"_s},
                            {u"SFTP"_s, u" "_s}});
    // The division's date is m_now's date in dd.MM.yyyy form, so under the fixed clock it always
    // counts as today.
    m_show->AddDivision({{u"PRNR"_s, prnr},
                         {u"ABTLG"_s, abtlg},
                         {u"DATUM"_s, m_now.date().toString(u"dd.MM.yyyy"_s)},
                         {u"STARTDS"_s, startds},
                         {u"PLATZTXT"_s, court},
                         {u"PRART"_s, u"sp"_s},
                         {u"SPEZIAL"_s, u"01"_s},
                         {u"ANZRI"_s, u"1"_s}});
}

int RefreshTestBase::AddPlaced(const QString& prnr, const QString& abtlg, const QString& startnum,
                               const QString& place, const QString& name)
{
    // IDCODE joins competition, division, start number and the first three letters of the name.
    // For example "01", "A", "001" and "Meier, Anna" give "01A001Mei".
    return m_show->AddEntry({{u"IDCODE"_s, prnr + abtlg + startnum + name.left(3)},
                             {u"PRNUM"_s, prnr},
                             {u"ABTEILUNG"_s, abtlg},
                             {u"STARTNUM"_s, startnum},
                             {u"STARTNAM"_s, name},
                             {u"PSTARTNAM"_s, name},
                             {u"SBEREIT"_s, TShowFixture::Active()},
                             {u"PLATZ"_s, place},
                             {u"KOPFNR"_s, u"K"_s + startnum},
                             {u"RPNR"_s, u"R"_s + startnum},
                             {u"PFNAM"_s, u"Horse "_s + startnum},
                             {u"NAME"_s, name},
                             {u"FEHLER"_s, u"0"_s},
                             {u"ZEIT1"_s, u"61.20"_s}});
}

} // namespace sv::test
