// The result page of the demo show as the arena sees it, in every discipline, at the
// two common screen sizes and in both languages: no floating window over a row,
// nothing scrolled sideways, the leaders in sight, nothing cut that has room, and no
// text of the other language.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTest>

#include "TestPaths.h"
#include "UiFixture.h"
#include "core/DesignFont.h"
#include "i18n/Translation.h"
#include "ui/floating/FraLogo.h"
#include "ui/floating/FrmMannschaft.h"
#include "ui/floating/FrmUebersicht.h"
#include "ui/pages/FraErgebnis.h"
#include "ui/widgets/GridTools.h"
#include "ui/widgets/SvGrid.h"

using namespace Qt::StringLiterals;
using namespace sv;
using sv::test::sourceDir;

namespace {

// msgid → msgstr of every catalogue of a language.
QHash<QString, QString> Catalogue(const QString& language)
{
    // Reads every .po file under locale/<language>/default in the source tree and skips files that
    // cannot be opened.
    QHash<QString, QString> messages;
    const QDir folder(sourceDir() + u"/locale/"_s + language + u"/default"_s);
    // Only entries whose msgid and msgstr each sit on one line, directly after each other, match.
    // Entries continued over several quoted lines are not taken.
    static const QRegularExpression entry(u"msgid \"(.*)\"\\nmsgstr \"(.*)\""_s);
    for (const QString& name : folder.entryList({u"*.po"_s})) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = entry.globalMatch(text); match.hasNext();) {
            const auto found = match.next();
            if (!found.captured(1).isEmpty())
                messages.insert(found.captured(1), found.captured(2).replace(u"\\\""_s, u"\""_s));
        }
    }
    return messages;
}

// The texts that only one language says: the translations of language whose text
// in the other language differs. Figures and single letters say nothing of a language.
QSet<QString> OnlyIn(const QString& language, const QString& other)
{
    const QHash<QString, QString> mine = Catalogue(language);
    const QHash<QString, QString> theirs = Catalogue(other);
    QSet<QString> only;
    for (auto it = mine.cbegin(); it != mine.cend(); ++it) {
        QString text = it.value();
        text.remove(u'&');
        // Mnemonic ampersands are removed on both sides before comparing. Texts of two characters
        // or fewer and texts with % placeholders are left out, since they carry no language.
        if (text.size() > 2 && !text.contains(u'%') && theirs.value(it.key()).remove(u'&') != text)
            only.insert(text.trimmed());
    }
    return only;
}

// Every text the window and its floating windows show now.
QStringList ShownTexts(const TSvMain& main, const QList<QWidget*>& floating)
{
    // Hidden windows are skipped whole. Inside a visible window, labels, group boxes and grids
    // count only if visible relative to that window.
    QStringList texts;
    QList<const QWidget*> windows{&main};
    for (const QWidget* window : floating)
        windows.append(window);
    for (const QWidget* window : windows) {
        if (!window->isVisible())
            continue;
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            if (label->isVisibleTo(window))
                texts.append(label->text());
        }
        for (const QGroupBox* group : window->findChildren<QGroupBox*>()) {
            if (group->isVisibleTo(window))
                texts.append(group->title());
        }
        for (const TSvGrid* grid : window->findChildren<TSvGrid*>()) {
            if (!grid->isVisibleTo(window))
                continue;
            for (int row = 0; row < grid->RowCount(); ++row) {
                for (int col = 0; col < grid->ColCount(); ++col)
                    texts.append(grid->Cell(col, row).split(QRegularExpression(u"\r\n|\n"_s)));
            }
        }
    }
    // Tab titles are taken for every page, not only the current one.
    const auto* pages = main.findChild<QTabWidget*>(u"PageControl1"_s);
    for (int page = 0; page < pages->count(); ++page)
        texts.append(pages->tabText(page));
    QList<const QMenu*> menus;
    for (const QAction* top : main.menuBar()->actions()) {
        if (top->menu())
            menus.append(top->menu());
    }
    // Breadth-first walk through the menu bar and all submenus. Only visible actions add their
    // text, but the submenus of hidden actions are still searched.
    while (!menus.isEmpty()) {
        const QMenu* menu = menus.takeFirst();
        for (const QAction* action : menu->actions()) {
            if (action->isVisible())
                texts.append(action->text());
            if (action->menu())
                menus.append(action->menu());
        }
    }
    // The ticker text is taken from the main window's state, not from a widget.
    texts.append(main.State().TickerText);
    // Removes ampersands and trims, the same normalisation OnlyIn applies, so the texts compare
    // directly with the foreign set.
    for (QString& text : texts)
        text = text.remove(u'&').trimmed();
    return texts;
}

// What a data row of a grid covers on the screen now, clipped to the grid.
QRect RowOnScreen(const TSvGrid& grid, int row)
{
    // The row spans from its first cell to its last. Intersecting with the grid's rect drops any
    // part outside the visible area, and a row wholly outside yields a null rect.
    const QRect cells = grid.CellRect(0, row).united(grid.CellRect(grid.ColCount() - 1, row));
    const QRect shown = cells.intersected(grid.rect());
    // Mapped to global coordinates so it can be compared with the frameGeometry of the floating
    // windows.
    return shown.isEmpty() ? QRect() : QRect(grid.mapToGlobal(shown.topLeft()), shown.size());
}

// Waits up to 10 seconds, in 10 ms steps, for the logo animation to end.
void WaitWhileAnimating(const TFraLogo& logo)
{
    QElapsedTimer timer;
    timer.start();
    while (logo.Animating() && timer.elapsed() < 10000)
        QTest::qWait(10);
}

void CheckLayout(TSvMain& main, const QList<QWidget*>& floating)
{
    TFraErgebnis* frame = main.ResultFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->isVisible());
    // The readable floor depends on the frame's font. A grid at or below it may cut text, so the
    // cut check further down is skipped for such a grid.
    const int floor = ReadableFloorPoints(frame->font());
    for (const TSvGrid* grid : {frame->EinzelErgGrid, frame->ErgebnisGrid, frame->NextStarterGrid}) {
        if (!grid->isVisible())
            continue;
        int total = 0;
        // Each column is counted with one grid line. If the sum exceeded the client width, the
        // grid would need a horizontal scroll bar.
        for (int col = 0; col < grid->ColCount(); ++col)
            total += grid->ColWidth(col) + TSvGrid::GridLineWidth;
        EXPECT_LE(total, grid->ClientWidth()) << "a grid never scrolls sideways";
        EXPECT_GE(grid->font().pointSize(), floor);

        // Data rows start after the fixed caption rows. Rows out of sight and text rows are not
        // checked.
        for (int row = grid->FixedRows(); row < grid->RowCount(); ++row) {
            const QRect shown = RowOnScreen(*grid, row);
            if (shown.isEmpty() || grid->IsTextRow(row))
                continue;
            for (const QWidget* window : floating) {
                if (window->isVisible())
                    EXPECT_FALSE(window->frameGeometry().intersects(shown))
                        << window->objectName().toStdString() << " over row " << row << " of "
                        << grid->Cell(0, row).toStdString();
            }
            // Where the type did not have to get smaller, every name and figure is whole.
            if (grid->font().pointSize() <= floor)
                continue;
            for (int col = 0; col < grid->ColCount(); ++col) {
                for (const QString& line : grid->Cell(col, row).split(QRegularExpression(u"\r\n|\n"_s)))
                    EXPECT_LE(TextPixelWidth(grid->font(), line) + TSvGrid::TextInset, grid->ColWidth(col))
                        << "cut: " << line.toStdString();
            }
        }
    }

    // The leaders stay in sight above the scrolling part.
    const TSvGrid* ranking = frame->ErgebnisGrid;
    // With fewer data rows than LeaderRows, only as many rows are frozen as exist: for example, 2
    // data rows freeze 2.
    const int leaders = qMin(TFraErgebnis::LeaderRows, ranking->RowCount() - ranking->FixedRows());
    EXPECT_EQ(ranking->FrozenRows(), leaders);
    // Starting at row 1 treats the caption as the only fixed row.
    for (int row = 1; row <= leaders; ++row) {
        const QRect cells = ranking->CellRect(0, row);
        EXPECT_TRUE(ranking->rect().contains(cells)) << "leader " << row;
    }
    // Only when rows exist beyond the leaders must the top row lie past them.
    if (ranking->RowCount() > leaders + 1)
        EXPECT_GT(ranking->TopRow(), leaders) << "the scrolling part begins below the leaders";
}

struct Moment
{
    const char* name;
    const char* time;
};

// Each moment pairs a label with a time of day. Start passes it as /DATETIME together with today's
// date, so the viewer opens at that point of the demo show.
const Moment moments[] = {
    {"one judge", "09:50:00"}, {"five judges", "11:10:00"}, {"team", "11:40:00"},
    {"jumping", "13:10:00"},   {"driving", "13:40:00"},     {"jump-off", "14:40:00"},
};

class ResultLayout : public ::testing::TestWithParam<QString>
{
};

TEST_P(ResultLayout, EveryDisciplineFitsBothScreensInOneLanguage)
{
    const QString language = GetParam();
    // The foreign set holds what only the other language says: for en, the German-only
    // translations.
    const QSet<QString> foreign = OnlyIn(language == u"en"_s ? u"de"_s : u"en"_s, language);
    // More than 50 texts shows that both catalogues were found and read. An empty set would let
    // every language check pass.
    ASSERT_GT(foreign.size(), 50) << "the catalogues tell the languages apart";
    sv::test::TUiFixture fixture;
    const QString folder = fixture.CreateShow();
    fixture.WriteConfig(
        folder, {{u"Language"_s, language},
                 {u"ResultByTimeTable"_s, u"true"_s},
                 {u"Design"_s, u"<Template>"_s + sourceDir() + u"/templates/Arena dark.svclr</Template>"_s}});
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.name);
        // A new main window is started for each moment, with the same configuration.
        auto main = fixture.Start({u"/DATETIME:"_s + QDate::currentDate().toString(u"yyyy-MM-dd"_s) + u' ' +
                                   QString::fromLatin1(moment.time)});
        TFrmUebersicht overview;
        TFrmMannschaft team;
        main->SetSideWindows(&overview, &team);
        TSvMain* window = main.get();
        main->SetLogoWindowFactory([window] { return std::make_unique<TFraLogo>(window); });
        // Both sizes run on the same main window, the larger first, so the layout must also be
        // redone when the window shrinks.
        for (const QSize size : {QSize(1920, 1080), QSize(1280, 720)}) {
            SCOPED_TRACE(size.width());
            main->setGeometry(QRect(QPoint(0, 0), size));
            main->UpdateView(true);
            // processEvents lets the resize and relayout take effect before anything is measured.
            QApplication::processEvents();
            QList<QWidget*> floating{&overview, &team};
            // Only when UpdateView created a logo window is it shown and its animation waited out,
            // so the overlap check sees it at its final place.
            if (auto* logo = dynamic_cast<TFraLogo*>(main->LogoWindow())) {
                logo->ShowLogo();
                WaitWhileAnimating(*logo);
                floating.append(logo);
            }
            ASSERT_TRUE(overview.isVisible());
            // The team window is required only at the team moment. Elsewhere it may be hidden, and
            // CheckLayout skips hidden windows.
            if (moment.name == std::string("team"))
                ASSERT_TRUE(team.isVisible());
            CheckLayout(*main, floating);
            for (const QString& text : ShownTexts(*main, floating))
                EXPECT_FALSE(foreign.contains(text))
                    << "in " << language.toStdString() << ": " << text.toStdString();
        }
    }
    // The language the other tests expect.
    SwitchLanguage(u"de"_s);
}

// The name generator makes the parameter, de or en, the suffix of each test name.
INSTANTIATE_TEST_SUITE_P(Languages, ResultLayout, ::testing::Values(u"de"_s, u"en"_s),
                         [](const auto& info) { return info.param.toStdString(); });

} // namespace
