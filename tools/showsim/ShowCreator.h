#pragma once

#include <QDate>
#include <QString>
#include <cstdint>

namespace sv::showsim {

enum class ShowSize
{
    Small,
    Large
};

struct ShowOptions
{
    QDate date;                            // first day of the show; invalid means today
    QString event = QStringLiteral("123"); // VNR, first part of the per-event file names
    ShowSize size = ShowSize::Small;
    std::uint64_t seed = 20240615; // same seed and date, same files byte for byte
};

// What was made, for callers that go on working with the show.
struct ShowInfo
{
    QString vnr;
    QString ort;
    int entries = 0;     // live rows of the riding entries table
    QString runningPrnr; // the division that is half way through
    QString runningAbtlg;
    int runningSatz = 0; // record of its last result (the notification's SATZ)
    QString largestPrnr; // the division with the most entries
    QString largestAbtlg;
    int largestEntries = 0;
};

// Writes a complete event in normal mode into dir (created when missing): event,
// competitions and divisions over two days on two arenas, entries with start lists and
// results, teams, single marks, tests, sponsor logos and the notification. Existing
// tables of the same names are replaced. Throws DataError when a table cannot be written.
ShowInfo createShow(const QString& dir, const ShowOptions& options = {});

} // namespace sv::showsim
