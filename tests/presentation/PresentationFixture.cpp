/*
 * Helpers for the presentation tests. A fixture writes DBF tables into a temporary folder and sets
 * a competition context pointing at them; alongside it are an in-memory starter record, a merge of
 * field lists, and text renderings of grids and numbers. Each table writer merges a shared set of
 * division fields into every row before appending it. Data creates the TPresentationData for the
 * folder on its first call and returns that same object afterwards. A global environment switches
 * to "C" before any test runs.
 */
#include "PresentationFixture.h"

#include "TableLayouts.h"
#include "TestPaths.h"
#include "data/DataError.h"
#include "data/dbf/DbfWriter.h"
#include "i18n/Translation.h"
#include "support/Grid.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <algorithm>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sv::test {

namespace {

// PRNUM and ABTEILUNG of the fixture's division, merged into each entries, driving and single-mark
// row; they match Context.CompetitionFilter.
const TFields division{{u"PRNUM"_s, u"01"_s}, {u"ABTEILUNG"_s, u"A"_s}};

// The expected texts hold message ids: no catalogue answers for the code "C".
class TMessageIds : public ::testing::Environment
{
public:
    void SetUp() override { SwitchLanguage(u"C"_s); }
};

// Registering during static initialisation makes gtest run the environment's SetUp before the
// first test; gtest owns the pointer from then on.
[[maybe_unused]] const auto* const messageIds = ::testing::AddGlobalTestEnvironment(new TMessageIds);

} // namespace

// Fields of more overwrite same-named fields of base in place, keeping base's order, and new names
// go to the end. For example, base {A=1, B=2} with more {B=3, C=4} gives {A=1, B=3, C=4}.
TFields Merge(TFields base, const TFields& more)
{
    for (const auto& field : more) {
        const auto same = std::find_if(base.begin(), base.end(),
                                       [&](const auto& known) { return known.first == field.first; });
        if (same != base.end())
            same->second = field.second;
        else
            base.push_back(field);
    }
    return base;
}

// A name given twice keeps its last value, since QHash::insert replaces.
TMapRecord::TMapRecord(std::initializer_list<std::pair<QString, QString>> fields)
{
    for (const auto& [name, value] : fields)
        m_fields.insert(name, value);
}

QString TMapRecord::FieldText(const QString& name) const
{
    const auto found = m_fields.constFind(name);
    // A missing field throws instead of giving an empty text, so tests can check code that must
    // cope with absent columns.
    if (found == m_fields.cend())
        throw DataError(u"record"_s, u"no field "_s + name);
    return *found;
}

// The context names event 1, competition 01, division A in both filters. PRART defaults to SP, so
// a test is jumping with start numbers unless it changes them.
TPresentationFixture::TPresentationFixture()
{
    Context.VNR = u"1"_s;
    Context.PRNR = u"01"_s;
    Context.ABTLG = u"A"_s;
    Context.CompetitionFilter = u"PRNUM='01' AND ABTEILUNG='A'"_s;
    Context.CompetitionFilterPRNR = u"PRNR='01' AND ABTEILUNG='A'"_s;
    Context.EntriesTable = u"1VAPR.DBF"_s;
    Context.TeamResultTable = u"1MS.DBF"_s;
    Context.TeamTable = u"1VAMS.DBF"_s;
    Context.SingleMarkTable = u"1FO.DBF"_s;
    Context.PRART = u"SP"_s;
    Context.HasStartNumbers = true;
}

void TPresentationFixture::Write(const QString& file, const std::vector<DbfField>& fields,
                                 const std::vector<TFields>& rows, const TFields& common)
{
    // The file is created anew from fields, and each row is the common fields overridden by the
    // row's own.
    DbfWriter writer = DbfWriter::create(QDir(m_dir.path()).filePath(file), fields);
    for (const TFields& row : rows) {
        writer.append(Merge(common, row));
    }
}

void TPresentationFixture::Entries(const std::vector<TFields>& rows, const QStringList& without)
{
    std::vector<DbfField> fields = layout::entryFields(layout::EntriesKind::Riding);
    // Dropping the columns named in without builds a table that lacks them, for the tests of
    // missing columns.
    std::erase_if(fields, [&without](const DbfField& field) { return without.contains(field.name); });
    Write(u"1VAPR.DBF"_s, fields, rows, division);
}

void TPresentationFixture::DeleteEntry(int recno)
{
    DbfWriter(QDir(m_dir.path()).filePath(Context.EntriesTable)).markDeleted(recno);
}

void TPresentationFixture::DrivingEntries(const std::vector<TFields>& rows)
{
    Write(u"1VAFA.DBF"_s, layout::entryFields(layout::EntriesKind::Driving), rows, division);
    // From here on the context reads the driving table instead of 1VAPR.DBF.
    Context.EntriesTable = u"1VAFA.DBF"_s;
}

void TPresentationFixture::SingleMarks(const std::vector<TFields>& rows)
{
    Write(u"1FO.DBF"_s, layout::marksFields(), rows, division);
}

void TPresentationFixture::TeamResults(const std::vector<TFields>& rows)
{
    // Team results name the division by PRNR rather than PRNUM, matching CompetitionFilterPRNR.
    Write(u"1MS.DBF"_s, layout::teamResultFields(), rows, {{u"PRNR"_s, u"01"_s}, {u"ABTEILUNG"_s, u"A"_s}});
}

void TPresentationFixture::Teams(const std::vector<TFields>& rows)
{
    // The teams table gets no division fields, so MANUM is its only link.
    Write(u"1VAMS.DBF"_s, layout::teamFields(), rows, {});
}

TPresentationData& TPresentationFixture::Data()
{
    // Created once; later table writes go to the same folder this object reads.
    if (!m_data)
        m_data = std::make_unique<TPresentationData>(m_dir.path(), csASCII, false);
    return *m_data;
}

QString StagedLocaleFolder()
{
    return stageDir() + u"/locale"_s;
}

QString Local(QString number)
{
    // Every '.' becomes the current locale's decimal point, so under "C" the text stays as given.
    return number.replace(u'.', QLocale().decimalPoint());
}

QString Render(const TGrid& grid)
{
    QString text;
    for (int row = 0; row < grid.RowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < grid.ColCount(); ++column)
            cells << grid.GetCell(column, row);
        // An empty cell leaves two spaces between the bars, as the expected texts show.
        text += cells.join(u" | "_s) + u'\n';
    }
    return text;
}

} // namespace sv::test
