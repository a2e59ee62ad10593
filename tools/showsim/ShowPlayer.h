#pragma once

#include <QString>
#include <optional>

namespace sv::showsim {

// One result entered by the player.
struct PlayedStep
{
    QString pruefung; // PRNR + ABTLG, as written to the notification
    int satz = 0;     // record of the entry in the riding entries table
    QString text;     // one line for the console
};

// Enters results into a show folder one at a time as the show office does: division
// by division in timetable order, each starter's round (or jump-off round) with its
// start state, values, marks and elimination, the division's places recomputed, team
// standings updated, and then the notification row of the client rewritten.
// When dir holds the pointer file "expfold.sel", the export copy it names is renewed
// after each result, so a display in export mode follows the show too.
// Holds no state between steps: every step reads the tables afresh, so the player can
// be stopped and started again at any moment.
class ShowPlayer
{
public:
    explicit ShowPlayer(QString dir, QString clientName = {});

    // Enters the next result; nothing when every division of the show is complete.
    // Throws DataError when a table cannot be read or written.
    std::optional<PlayedStep> step();

private:
    QString m_dir;
    QString m_client;
};

} // namespace sv::showsim
