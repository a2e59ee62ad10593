/*
 * Tests of how the column lists for ranking and start tables are built from a competition context,
 * and of the captions for those columns. A helper builds a context from a type, special code,
 * judge count and jump-off count, with five named judges. Each table case then compares
 * BuildColumnList's joined text with the expected comma-separated columns. The caption tests call
 * GetColCaption with the division row and discipline kind and expect message ids in braces, except
 * the last test, which loads the German catalogue.
 */
#include "presentation/ColumnList.h"

#include "PresentationFixture.h"
#include "i18n/Translation.h"
#include "presentation/CompetitionContext.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace sv;
using sv::TCompetitionContext;

namespace {

// DisciplineKind comes from PRART through DisciplineKindOf, and the division row repeats PRART and
// the judge count as text, so context and row agree. Five judge names and SPK positions E, H, C,
// M, B are always filled whatever the count, so the count and blank names alone decide which
// judges become columns.
TCompetitionContext competition(const QString& prart, const QString& spezial, int judges, int jumpOffCount,
                                bool startNumbers = true)
{
    TCompetitionContext context;
    context.PRART = prart;
    context.SPEZIAL = spezial;
    context.ANZRI = judges;
    context.JumpOffCount = jumpOffCount;
    context.HasStartNumbers = startNumbers;
    context.DisciplineKind = sv::DisciplineKindOf(prart, {});
    context.DivisionRow.PRART = prart;
    context.DivisionRow.ANZRI = QString::number(judges);
    context.DivisionRow.RICHTER = {u"Ehlers"_s, u"Hahn"_s, u"Claus"_s, u"Mohr"_s, u"Beck"_s};
    context.DivisionRow.SPK = {u"E"_s, u"H"_s, u"C"_s, u"M"_s, u"B"_s};
    return context;
}

// One table case: a trace name, the context, the mode passed to BuildColumnList (the cases named
// as start lists use 1, the others 0), and the expected joined text.
struct TColumnCase
{
    const char* name;
    TCompetitionContext context;
    int mode;
    QString expected;
};

TEST(ColumnList, ColumnsPerDisciplineAndJudgeCount)
{
    TCompetitionContext fourJudges = competition(u"DSG"_s, {}, 4, 0);
    // Blanking the name of the judge at C takes DRE_C out of the front judge columns. The
    // four-judge case expects E, H, M, B first and C after STEXT.
    fourJudges.DivisionRow.RICHTER[2] = u"  "_s;
    // A start list without start numbers, with a start interval and with a name pair built from "
    // t". The expected text has STARTDS, and STARTNAM and PSTARTNAM both among the results and
    // again after STARTNUM in the tail.
    TCompetitionContext startList = competition(u"SP"_s, {}, 0, 0, false);
    startList.HasStartInterval = true;
    startList.NamePair = sv::NamePairOf(u" t"_s);
    TCompetitionContext driving = competition(u"FAH"_s, {}, 0, 0);
    driving.HasStartInterval = true;

    // Most result lists end with this tail. Jumping with a jump-off puts STECHEN after AUSGRUND,
    // and driving and the other type append KOPFNR.
    const QString tail = u"AUSGRUND,SBEREIT,STARTNUM,RPNR"_s;
    // The dressage cases show the judge order. With one judge, all five come after STEXT. With two
    // or three, H, C (and M) come before STEXT and the rest after it. With five, all come before
    // STEXT. Special code 05 keeps the first round after the jump-off columns; 07 drops it.
    const TColumnCase cases[] = {
        {"jumping", competition(u"SP"_s, u"  "_s, 0, 0), 0,
         u"PLATZ,KOPFNR,PFNAM,NAME,FEHLER,ZEITFEHL1,ZEIT1,STEXT,"_s + tail},
        {"jumping 05 with jump-off", competition(u"SP"_s, u"05"_s, 0, 1), 0,
         u"PLATZ,KOPFNR,PFNAM,NAME,DRE_H,FEHLER3,ZEITFEHL3,ZEIT3,FEHLER,ZEITFEHL1,ZEIT1,STEXT,"
         "AUSGRUND,STECHEN,SBEREIT,STARTNUM,RPNR"_s},
        {"jumping 07 with jump-off", competition(u"SP"_s, u"07"_s, 0, 1), 0,
         u"PLATZ,KOPFNR,PFNAM,NAME,DRE_H,FEHLER3,ZEITFEHL3,ZEIT3,STEXT,"
         "AUSGRUND,STECHEN,SBEREIT,STARTNUM,RPNR"_s},
        {"single mark with jump-off", competition(u"DS"_s, {}, 1, 1), 0,
         u"PLATZ,KOPFNR,PFNAM,NAME,DRE_H,FEHLER5,DRE_C,STEXT,AUSGRUND,STECHEN,SBEREIT,STARTNUM,RPNR"_s},
        {"one judge", competition(u"DSG"_s, {}, 1, 0), 0,
         u"PLATZ,KOPFNR,PFNAM,NAME,STEXT,ZEITFEHL1,DRE_E,DRE_H,DRE_C,DRE_M,DRE_B,"_s + tail},
        {"two judges", competition(u"DSG"_s, {}, 2, 0), 0,
         u"PLATZ,KOPFNR,PFNAM,NAME,DRE_H,DRE_C,STEXT,DRE_E,DRE_M,DRE_B,ZEITFEHL1,"_s + tail},
        {"three judges", competition(u"DSG"_s, {}, 3, 0), 0,
         u"PLATZ,KOPFNR,PFNAM,NAME,DRE_H,DRE_C,DRE_M,STEXT,DRE_E,DRE_B,ZEITFEHL1,"_s + tail},
        {"four judges, none at C", fourJudges, 0,
         u"PLATZ,KOPFNR,PFNAM,NAME,DRE_E,DRE_H,DRE_M,DRE_B,STEXT,DRE_C,ZEITFEHL1,"_s + tail},
        {"five judges", competition(u"DSG"_s, {}, 5, 0), 0,
         u"PLATZ,KOPFNR,PFNAM,NAME,DRE_E,DRE_H,DRE_C,DRE_M,DRE_B,STEXT,ZEITFEHL1,"_s + tail},
        {"driving", driving, 0, u"PLATZ,GESPANN,NAME,FEHLER,ZEITFEHL1,ZEIT1,STEXT,"_s + tail + u",KOPFNR"_s},
        {"other type", competition(u"FDG"_s, {}, 0, 0), 0,
         u"PLATZ,GESPANN,NAME,STEXT,"_s + tail + u",KOPFNR"_s},
        {"start list without start numbers", startList, 1,
         u"STARTNUM,STARTDS,KOPFNR,PFNAM,NAME,TEAM,VNAME,PLATZ,FEHLER,ZEITFEHL1,ZEIT1,"
         "STARTNAM,PSTARTNAM,STEXT,AUSGRUND,SBEREIT,STARTNUM,STARTNAM,PSTARTNAM,RPNR"_s},
        {"driving start list", driving, 1,
         u"STARTNUM,STARTZEIT,GESPANN,NAME,TEAM,VNAME,PLATZ,FEHLER,ZEITFEHL1,ZEIT1,STEXT,"_s + tail +
             u",KOPFNR"_s},
    };
    for (const TColumnCase& c : cases) {
        SCOPED_TRACE(c.name);
        sv::TSvColumnList list;
        // A leftover entry in Hidden must be replaced, not appended to: no expected text contains
        // "left over".
        list.Hidden << u"left over"_s;
        sv::BuildColumnList(list, c.mode, c.context);
        EXPECT_EQ(list.JoinedText(), c.expected);
        // Positions count from 1, so the hidden columns start one past the sum of fixed and result
        // columns.
        EXPECT_EQ(list.FirstHiddenPosition(), list.Fixed.size() + list.Result.size() + 1);
    }
}

TEST(ColumnList, JoinedTextSkipsEmptyLists)
{
    sv::TSvColumnList list;
    list.Fixed << u"PLATZ"_s;
    list.Hidden << u"STEXT"_s;
    EXPECT_EQ(list.JoinedText(), u"PLATZ,STEXT"_s);
    // With one fixed column and no result columns, the result columns would start at position 2.
    EXPECT_EQ(list.FirstResultPosition(), 2);
    list.Fixed.clear();
    // An empty Fixed list adds no leading comma.
    EXPECT_EQ(list.JoinedText(), u"STEXT"_s);

    QStringList notes{u"x"_s};
    // BuildNoteList replaces the contents: "x" is gone after a count of 3, and a count of 0 leaves
    // the list empty.
    sv::BuildNoteList(notes, 3);
    EXPECT_EQ(notes, (QStringList{u"NOTE1"_s, u"NOTE2"_s, u"NOTE3"_s}));
    sv::BuildNoteList(notes, 0);
    EXPECT_TRUE(notes.isEmpty());
    // IsJudgeColumn ignores case but accepts only the five positions E, H, C, M and B.
    EXPECT_TRUE(sv::TSvDREList().IsJudgeColumn(u"dre_m"_s));
    EXPECT_FALSE(sv::TSvDREList().IsJudgeColumn(u"DRE_X"_s));
}

// Captions for each column, taken from the context's division row, special code and discipline
// kind; the second argument is 0 throughout these tests.
QStringList captions(const TCompetitionContext& context, const QStringList& columns)
{
    QStringList result;
    for (const QString& column : columns)
        result << sv::GetColCaption(&context.DivisionRow, 0, column, context.SPEZIAL, context.DisciplineKind);
    return result;
}

TEST(ColumnList, JudgeAndJumpOffCaptions)
{
    const QStringList judges{u"DRE_E"_s, u"DRE_H"_s, u"DRE_C"_s, u"DRE_M"_s, u"DRE_B"_s};
    TCompetitionContext context = competition(u"DSG"_s, {}, 4, 0);
    // The division's header texts are the tournament system's words: the display's
    // language heads the judges by their positions.
    context.DivisionRow.SPK = {u" Frau E "_s, u"Herr H"_s, {}, u"Frau M"_s, u"Herr B"_s};
    // None of the header texts appears, whether padded, plain or empty: all five positions give
    // their own id.
    EXPECT_EQ(captions(context, judges),
              (QStringList{u"{DRE_E}"_s, u"{DRE_H}"_s, u"{DRE_C}"_s, u"{DRE_M}"_s, u"{DRE_B}"_s}));
    context = competition(u"DSG"_s, {}, 3, 0);
    EXPECT_EQ(captions(context, {u"DRE_H"_s, u"DRE_C"_s, u"DRE_M"_s}),
              (QStringList{u"{DRE_H}"_s, u"{DRE_C}"_s, u"{DRE_M}"_s}));

    // Setting dkDressageHorse leaves the H caption unchanged here.
    context.DisciplineKind = sv::dkDressageHorse;
    EXPECT_EQ(captions(context, {u"DRE_H"_s}), QStringList{u"{DRE_H}"_s});

    // In DS with STECHYN "J", DRE_C, NOTE1, NOTE2 and DRE_H get their own ids, while NOTE3 falls
    // back to its number. With "N", NOTE1 is plain "1".
    context = competition(u"DS"_s, {}, 1, 0);
    context.DivisionRow.STECHYN = u"J"_s;
    EXPECT_EQ(captions(context, {u"DRE_C"_s, u"NOTE1"_s, u"NOTE2"_s, u"NOTE3"_s, u"DRE_H"_s}),
              (QStringList{u"{WNST}"_s, u"{ANOTE}"_s, u"{BNOTE}"_s, u"3"_s, u"{WN}"_s}));
    context.DivisionRow.STECHYN = u"N"_s;
    EXPECT_EQ(captions(context, {u"NOTE1"_s}), QStringList{u"1"_s});

    // Style marks of jumping; the team table passes a blank special code.
    context = competition(u"SP"_s, u"13"_s, 0, 0);
    EXPECT_EQ(captions(context, {u"DRE_H"_s}), QStringList{u"{WN}"_s});
    // A null division row is accepted. A blank special code with kind 0 gives the plain judge id,
    // and dkDriving turns NAME into {FAHRER}.
    EXPECT_EQ(sv::GetColCaption(nullptr, 0, u"DRE_H"_s, u" "_s, 0), u"{DRE_H}"_s);
    EXPECT_EQ(sv::GetColCaption(nullptr, 0, u"NAME"_s, u" "_s, sv::dkDriving), u"{FAHRER}"_s);
}

TEST(ColumnList, EveryListedColumnHasAGermanHeading)
{
    // Each of these columns must have an external caption that is a brace id and has a German
    // translation in the staged catalogue.
    const QStringList columns{
        u"STARTNUM"_s,  u"STARTDS"_s, u"STARTZEIT"_s, u"PLATZ"_s,     u"GESPANN"_s,   u"KOPFNR"_s,
        u"PFNAM"_s,     u"NAME"_s,    u"TEAM"_s,      u"VNAME"_s,     u"PSTARTNAM"_s, u"STARTNAM"_s,
        u"DRE_E"_s,     u"DRE_H"_s,   u"DRE_C"_s,     u"DRE_M"_s,     u"DRE_B"_s,     u"FEHLER"_s,
        u"ZEITFEHL1"_s, u"ZEIT1"_s,   u"FEHLER3"_s,   u"ZEITFEHL3"_s, u"ZEIT3"_s,     u"FEHLER5"_s,
        u"MANUM"_s,     u"MANAME"_s,  u"ERGEBNIS"_s,
    };
    // This test loads German itself and restores "C" and an empty folder at its end, so later
    // tests see ids again.
    SetLocaleFolder(sv::test::StagedLocaleFolder());
    SwitchLanguage(u"de"_s);
    for (const QString& column : columns) {
        SCOPED_TRACE(column.toStdString());
        const QString id = sv::GetColCaptionExternal(0, column, {}, 0);
        ASSERT_TRUE(id.startsWith(u'{')) << id.toStdString();
        EXPECT_NE(Translate(id), id);
    }
    EXPECT_EQ(sv::GetColCaption(nullptr, 0, u"KOPFNR"_s, {}, 0), u"Kopf-Nr."_s);
    EXPECT_EQ(sv::GetColCaption(nullptr, 0, u"PFNAM"_s, {}, 0), u"Pferd"_s);
    EXPECT_EQ(sv::GetColCaption(nullptr, 0, u"NAME"_s, {}, 0), u"Reiter"_s);
    EXPECT_EQ(sv::GetColCaption(nullptr, 0, u"STARTNUM"_s, {}, 0), u"Nr."_s);
    // Note columns give their number, and an unknown column gives an empty caption.
    EXPECT_EQ(sv::GetColCaption(nullptr, 0, u"NOTE2"_s, {}, 0), u"2"_s);
    EXPECT_EQ(sv::GetColCaption(nullptr, 0, u"UNKNOWN"_s, {}, 0), QString());
    SwitchLanguage(u"C"_s);
    SetLocaleFolder({});
}

} // namespace
