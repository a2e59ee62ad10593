#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace sv {

struct TCompetitionContext;
struct TDivisionRow;

// The columns a list reads, in SELECT order: the shown identification columns,
// the shown score columns and the columns read only for the logic.
class TSvColumnList
{
public:
    QStringList Fixed;
    QStringList Result;
    QStringList Hidden;

    void Clear();
    // The SELECT column list: fixed, result and hidden names joined by ",".
    QString JoinedText() const;
    // 1-based query field positions where the result and the hidden columns begin.
    int FirstResultPosition() const { return int(Fixed.size()) + 1; }
    int FirstHiddenPosition() const { return int(Fixed.size() + Result.size()) + 1; }
};

// The mark columns of the judges at E, H, C, M and B.
class TSvDREList
{
public:
    TSvDREList();
    bool IsJudgeColumn(const QString& column) const;
    const QStringList& Names() const { return m_names; }

private:
    QStringList m_names;
};

enum TColumnListMode
{
    clmRanking = 0,
    clmStartList = 1
};

// Fills the three lists for the current competition.
void BuildColumnList(TSvColumnList& list, int mode, const TCompetitionContext& context);

// "NOTE1" .. "NOTE"k.
void BuildNoteList(QStringList& list, int k);

// The translated caption of a column (at most 255 characters). Without a division
// row (the sponsor-logo editor) only GetColCaptionExternal decides.
QString GetColCaption(const TDivisionRow* row, int A, const QString& columnName, const QString& SPEZIAL,
                      std::uint8_t disciplineKind);

// The caption of a column of the current competition's lists.
QString ColumnCaption(const TCompetitionContext& context, const QString& columnName);

// The message id of a column's heading ("{KOPFNR}" for "KOPFNR"); empty for an
// unknown column. A is handed through and has no meaning here.
QString GetColCaptionExternal(int A, const QString& columnName, const QString& SPEZIAL,
                              std::uint8_t disciplineKind);

} // namespace sv
