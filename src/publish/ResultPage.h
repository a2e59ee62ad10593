#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "presentation/CompetitionContext.h"

namespace sv {

class TGrid;

struct TRefreshResult;

// text with every character but ASCII letters, digits, "-" and "_" replaced by "-":
// numbers from the tables become names, never paths.
QString SafeNamePart(const QString& text);
// "VA" + VNR + "_" + PRNR (+ "_" + ABTLG when the division is not blank) + ".html",
// each part made safe.
QString PageFileName(const QString& VNR, const QString& PRNR, const QString& ABTLG);

// The opening line of every table of the pages.
QString TableLine();
// A header cell with the converted text.
QString HeaderCell(const QString& text);
// A row holding one blank cell across three columns.
void AddSpacerRow(QStringList& lines);

// Clears lines and writes the head and the top of a competition page: title,
// refresh line (when pageFileName is not blank), style sheet, heading and the
// division's texts.
void WritePageHead(QStringList& lines, const QString& pageFileName, const TCompetitionContext& context);
// The index's head: the trimmed venue as title, no refresh line, no texts.
void WriteIndexHead(QStringList& lines, const QString& Ort);
// "Last update" with now, the credit paragraph and the closing lines.
void WritePageFooter(QStringList& lines, const QDateTime& now);
// One row for judge n (1 to 5) when that judge is named.
void WriteJudgeRow(QStringList& lines, int n, const TCompetitionContext& context);

// A division is finished when prize money has been entered and no starter is left
// in the next-starter table (rows of text or without any cell do not count).
bool IsCompetitionFinished(bool prizeMoneyEntered, const TGrid& nextStarters);

// The whole result page of a full rebuild. A finished competition leaves out the
// last result and the further starters.
QStringList ResultPageLines(const TRefreshResult& result, bool finished, bool rankingDoubleSpaced,
                            const QDateTime& now);

// The lines as Windows-1252 with CR LF after each line.
QByteArray PageBytes(const QStringList& lines);
// Writes PageBytes, replacing the file at once (a reader sees the old or the new
// page, never a part; a full disk leaves the old one). EInOutError when the file
// cannot be written.
void SavePage(const QString& path, const QStringList& lines);

} // namespace sv
