/*
 * Checks the floating sponsor-logo window and the side logo panel. PictureFolder writes test
 * pictures of chosen sizes into a temporary directory, and the tests hand those paths to TFraLogo
 * or TLogoPanel, then compare the sizes, positions and files that come out. Two tests run the
 * whole viewer on the demo show through TUiFixture. They check that the logo window follows the
 * page rotation and that a missing picture is reported without a dialog. The last test shows the
 * logo editor action disabled once the show folder holds an expfold.sel file.
 */
#include <gtest/gtest.h>

#include <QAction>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "UiFixture.h"
#include "ui/floating/FraLogo.h"
#include "ui/pages/FraErgebnis.h"
#include "ui/widgets/SvGrid.h"
#include "ui/window/LogoPanel.h"

using namespace Qt::StringLiterals;
using namespace sv;

namespace {

// Pictures of the given sizes, in the formats the show office uses.
class PictureFolder
{
public:
    // The whole picture is filled with one colour, so its content does not matter to the size
    // checks. A format Qt cannot write fails the EXPECT with the file name, but the path is
    // returned either way.
    QString Add(const QString& name, QSize size, const char* format = "PNG")
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QString file = m_dir.filePath(name);
        EXPECT_TRUE(image.save(file, format)) << name.toStdString();
        return file;
    }
    // Qt writes no GIF: a one-pixel GIF whose screen is as large as asked.
    QString AddGif(const QString& name, QSize size)
    {
        QByteArray bytes = QByteArray::fromHex("474946383961010001008000"
                                               "00ffffff00000021f90401000000002c00000000"
                                               "010001000002024401003b");
        // char() keeps only the low byte, so a width or height above 255 would wrap. The 80 by 40
        // case below stays inside that range.
        bytes[6] = char(size.width());
        bytes[8] = char(size.height());
        const QString file = m_dir.filePath(name);
        QFile gif(file);
        EXPECT_TRUE(gif.open(QIODevice::WriteOnly));
        gif.write(bytes);
        return file;
    }
    // The SVG declares 300 by 150. That fits within the 950 by 600 limit, so the rotation test
    // expects it back unchanged as the target size.
    QString AddSvg(const QString& name)
    {
        const QString file = m_dir.filePath(name);
        QFile svg(file);
        EXPECT_TRUE(svg.open(QIODevice::WriteOnly));
        svg.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="150">)"
                  R"(<rect width="300" height="150" fill="navy"/></svg>)");
        return file;
    }
    // Builds a path in the folder without creating any file, for the missing and broken picture
    // cases.
    QString Path(const QString& name) const { return m_dir.filePath(name); }

private:
    // The directory and every picture in it are removed when the PictureFolder goes out of scope,
    // so the paths it hands out must not be used after that.
    QTemporaryDir m_dir;
};

// Spins the event loop in 10 ms steps until the animation ends. It gives up after 10 seconds, so a
// stuck animation fails the later checks instead of hanging the test.
void WaitWhileAnimating(const TFraLogo& window)
{
    QElapsedTimer timer;
    timer.start();
    while (window.Animating() && timer.elapsed() < 10000)
        QTest::qWait(10);
}

TEST(LogoWindow, SizeOfEachPictureAndTheRotation)
{
    PictureFolder pictures;
    QWidget main;
    main.setGeometry(100, 50, 1000, 800); // at most 950 wide and 600 high
    // Each target keeps the aspect ratio inside the 950 by 600 limit. The tall picture is scaled
    // by 600/1200 = 0.5 to 200 by 600. The wide one is scaled by 950/1900 to 950 by 250.
    const struct
    {
        QString file;
        QSize target;
    } cases[] = {
        {pictures.AddGif(u"small.gif"_s, {80, 40}), {88, 44}}, // 10 percent larger, once
        {pictures.Add(u"tall.jpg"_s, {400, 1200}, "JPEG"), {200, 600}},
        {pictures.Add(u"wide.bmp"_s, {1900, 500}, "BMP"), {950, 250}},
        {pictures.AddSvg(u"vector.svg"_s), {300, 150}},
    };
    QStringList files;
    for (const auto& c : cases)
        files.append(c.file);
    TFraLogo window(&main);
    window.SetFiles(files);
    // Two rounds show that Position wraps back to 0 after the last file, and that each picture
    // gets the same target size the second time.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < int(files.size()); ++i) {
            window.NextLogo();
            EXPECT_EQ(window.Position(), i);
            EXPECT_EQ(window.TargetSize(), cases[i].target) << files[i].toStdString();
        }
    }
    // The centre is the middle of main's geometry: 100 + 1000/2 = 600 and 50 + 800/2 = 450.
    EXPECT_EQ(window.CentrePoint(), QPoint(600, 450));

    // One logo: shown again without loading it again.
    window.SetFiles({files[0]});
    window.NextLogo();
    window.NextLogo();
    EXPECT_EQ(window.LoadedPosition(), 0);
    // An empty list makes NextLogo set Position to -1 and leave no pixmap, without throwing.
    window.SetFiles({});
    window.NextLogo();
    EXPECT_EQ(window.Position(), -1);
    EXPECT_EQ(window.Image1->pixmap().isNull(), true);

    // Unlike the empty list, a path to a file that does not exist makes NextLogo throw.
    window.SetFiles({pictures.Path(u"missing.png"_s)});
    EXPECT_THROW(window.NextLogo(), std::exception);
}

TEST(LogoWindow, GrowsAndShrinksWhileTheEventLoopRuns)
{
    PictureFolder pictures;
    QWidget main;
    main.setGeometry(0, 0, 1000, 800);
    TFraLogo window(&main);
    window.SetFiles({pictures.Add(u"logo.png"_s, {400, 200})});

    bool tickDuringAnimation = false;
    // The single shot fires three animation steps after ShowLogo and records whether the window
    // was still animating then. This shows the animation advances from timer events while the
    // event loop runs.
    QTimer::singleShot(3 * TFraLogo::StepMs, &window, [&] { tickDuringAnimation = window.Animating(); });
    window.ShowLogo();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.Animating()) << "ShowLogo returns at once";
    WaitWhileAnimating(window);
    EXPECT_TRUE(tickDuringAnimation);
    EXPECT_EQ(window.size(), QSize(400, 200));
    // With main at the origin its centre is (500, 400). The top left corner of the 400 by 200
    // window plus half its size must land there.
    EXPECT_EQ(window.pos() + QPoint(200, 100), QPoint(500, 400)) << "grown around the centre";

    window.HideLogo();
    EXPECT_TRUE(window.Animating());
    WaitWhileAnimating(window);
    EXPECT_FALSE(window.isVisible());
    // Hiding shrinks the window to at most 11 pixels wide before it disappears.
    EXPECT_LE(window.width(), 11);
}

TEST(LogoPanel, FirstAndThirdLogoAndWhatStays)
{
    PictureFolder pictures;
    const QString a = pictures.Add(u"a.png"_s, {400, 100});
    const QString b = pictures.Add(u"b.png"_s, {50, 50});
    const QString c = pictures.Add(u"c.png"_s, {60, 60});
    TLogoPanel panel;
    const struct
    {
        QStringList files;
        QString first;
        QString second;
    } steps[] = {
        {{a, b, c}, a, c},
        {{b, c}, b, c}, // two logos: the second is never in the panel
        {{}, b, c},
        {{c}, c, c},
    };
    // Each step hands ShowLogos a list. File1 takes the first entry and File2 the third. An empty
    // list keeps what is shown, and a single file goes into both places.
    for (const auto& s : steps) {
        panel.ShowLogos(s.files);
        EXPECT_EQ(panel.File1(), s.first);
        EXPECT_EQ(panel.File2(), s.second);
    }
    panel.ShowLogos({a});
    // Scaled down with the aspect ratio kept.
    EXPECT_EQ(panel.Image1->pixmap().size(), QSize(169, 42));
    // A picture that cannot be read makes ShowLogos throw.
    EXPECT_THROW(panel.ShowLogos({pictures.Path(u"broken.png"_s)}), std::exception);
}

TEST(LogoWindow, RotatesWithThePagesOfTheDemoShow)
{
    sv::test::TUiFixture fixture;
    const QString folder = fixture.CreateShow();
    fixture.WriteConfig(folder, {{u"ShowStarterListe"_s, u"true"_s}, {u"ShowTimeTable"_s, u"true"_s}});
    auto main = fixture.Start();
    // UpdateView asks this factory for the logo window, which is why it is set before the first
    // UpdateView.
    main->SetLogoWindowFactory([&main] { return std::make_unique<TFraLogo>(main.get()); });
    main->UpdateView(true);
    auto* window = dynamic_cast<TFraLogo*>(main->LogoWindow());
    ASSERT_NE(window, nullptr) << "the running division of the demo show has logos";
    EXPECT_EQ(sv::test::Child<TLogoPanel>(*main, u"PnLeft"_s)->File1(),
              QDir(folder).filePath(u"logos/sponsor1.png"_s));
    EXPECT_EQ(sv::test::Child<TLogoPanel>(*main, u"PnLeft"_s)->File2(),
              QDir(folder).filePath(u"logos/sponsor4.png"_s));
    // Both panel files are filled even though the panel itself stays hidden.
    EXPECT_FALSE(sv::test::Child<TLogoPanel>(*main, u"PnLeft"_s)->isVisible());

    const int pages = sv::test::Child<QTabWidget>(*main, u"PageControl1"_s)->count();
    ASSERT_EQ(pages, 3);
    const int page = sv::test::Child<QTabWidget>(*main, u"PageControl1"_s)->currentIndex();
    QList<int> shownAt;
    // 2 * (pages + 1) = 8 ticks cover two rounds. Each tick waits for any animation to end before
    // checking whether the logo is visible.
    for (int tick = 1; tick <= 2 * (pages + 1); ++tick) {
        main->tiChangeViewTimer();
        // A refresh in the middle of the animation is applied at once.
        if (window->Animating()) {
            main->UpdateView(true);
            EXPECT_EQ(main->LogoWindow(), window);
        }
        WaitWhileAnimating(*window);
        if (window->isVisible())
            shownAt.append(tick);
        // The tab control keeps its current index on every tick.
        EXPECT_EQ(sv::test::Child<QTabWidget>(*main, u"PageControl1"_s)->currentIndex(), page);
    }
    // The rotation starts on the page opened last: the logo comes after the first tick,
    // then after every round of the three pages.
    EXPECT_EQ(shownAt, QList<int>({1, 5}));
    // After two showings the logo rotation stands on the second file, position 1.
    EXPECT_EQ(window->Position(), 1);
    // An empty first status field shows that no error came up during the rotation.
    EXPECT_TRUE(main->StatusText(0).isEmpty()) << main->StatusText(0).toStdString();
}

TEST(LogoWindow, MissingPictureGoesToTheStatusBarAndTheLog)
{
    sv::test::TUiFixture fixture;
    const QString folder = fixture.CreateShow();
    // Removing the first sponsor picture of the demo show makes loading that logo fail.
    ASSERT_TRUE(QFile::remove(QDir(folder).filePath(u"logos/sponsor1.png"_s)));
    fixture.WriteConfig(folder);
    auto main = fixture.Start();
    main->UpdateView(true);
    EXPECT_TRUE(main->StatusText(0).contains(u"sponsor1.png"_s)) << main->StatusText(0).toStdString();
    // Messages collects what would have been shown as dialogs, and none of them may name the
    // missing file.
    for (const QString& message : fixture.Messages())
        EXPECT_FALSE(message.contains(u"sponsor1.png"_s)) << "no dialog on the unattended screen";
    EXPECT_GT(main->ResultFrame()->ErgebnisGrid->RowCount(), 2) << "the display goes on";
    QFile log(QDir(fixture.DataDir()).filePath(u"SViewer.log"_s));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log in the data folder records the file name as well.
    EXPECT_TRUE(log.readAll().contains("sponsor1.png"));
}

TEST(LogoEditorAction, EnabledOnlyInTheNormalMode)
{
    sv::test::TUiFixture fixture;
    const QString folder = fixture.CreateShow();
    fixture.WriteConfig(folder);
    auto main = fixture.Start();
    // Emitting aboutToShow runs whatever the Extras menu does on opening, before the action's
    // enabled state is read.
    emit sv::test::Child<QMenu>(*main, u"miExtras"_s)->aboutToShow();
    EXPECT_TRUE(sv::test::Child<QAction>(*main, u"ASponsorenlogos"_s)->isEnabled());

    // expfold.sel receives the show folder's own path followed by CR LF. The next opening of the
    // menu then disables the logo editor.
    QFile pointer(QDir(folder).filePath(u"expfold.sel"_s));
    ASSERT_TRUE(pointer.open(QIODevice::WriteOnly));
    pointer.write(QFile::encodeName(folder) + "\r\n");
    pointer.close();
    emit sv::test::Child<QMenu>(*main, u"miExtras"_s)->aboutToShow();
    EXPECT_FALSE(sv::test::Child<QAction>(*main, u"ASponsorenlogos"_s)->isEnabled());
}

} // namespace
