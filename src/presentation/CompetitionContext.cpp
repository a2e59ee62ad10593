/*
 * Derives two values of the competition context: the discipline kind byte from PRART and DIS, and
 * the order of the name-pair columns from SFTP.
 */
#include "presentation/CompetitionContext.h"

#include "support/Tools.h"

using namespace Qt::StringLiterals;

namespace sv {

std::uint8_t DisciplineKindOf(const QString& prart, const QString& dis)
{
    // Later rules override earlier ones.
    std::uint8_t kind = dkDefault;
    // The PRART values tested are distinct, so at most one rule matches. DSG with any other DIS
    // stays dkDefault.
    if (prart == u"FAH" || prart == u"FAG" || prart == u"FDS" || prart == u"FDG" || prart == u"FVI")
        kind = dkDriving;
    if (prart == u"DSG" && dis == u"RPF")
        kind = dkRidingHorse;
    if (prart == u"DSG" && dis == u"DPF")
        kind = dkDressageHorse;
    if (prart == u"DSG" && dis == u"EPR")
        kind = dkSuitability;
    if (prart == u"DS")
        kind = dkSingleMark;
    return kind;
}

std::array<QString, 2> NamePairOf(const QString& sftp)
{
    // SFTP "t" or " T" counts as "T" after trimming and upper-casing, and puts STARTNAM first; any
    // other value puts PSTARTNAM first.
    if (TrimControls(sftp).toString().toUpper() == u"T")
        return {u"STARTNAM"_s, u"PSTARTNAM"_s};
    return {u"PSTARTNAM"_s, u"STARTNAM"_s};
}

} // namespace sv
