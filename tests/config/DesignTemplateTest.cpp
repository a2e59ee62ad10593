/*
 * Tests how TSvSettings saves and loads design templates: the file written for the built-in design
 * against the shipped default, round trips of unusual designs, how colours are written and read,
 * missing elements, an invalid font value that stops the reading, and a contrast check of the two
 * arena templates. TemplateFile wraps a Design fragment in the XML frame with CR LF line ends, so
 * each test writes only the elements it needs.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "ConfigFixture.h"
#include "config/SvSettings.h"

using namespace Qt::StringLiterals;
using namespace sv;

namespace {

QByteArray TemplateFile(const QByteArray& design)
{
    return "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<svclr>\r\n<Design>\r\n" + design +
           "\r\n</Design>\r\n</svclr>\r\n";
}

} // namespace

using DesignTemplateTest = ConfigTest;

TEST_F(DesignTemplateTest, ShippedDefaultTemplateIsTheBuiltInDesign)
{
    const QString shipped = sv::test::sourceDir() + u"/templates/default.svclr"_s;
    TSvSettings settings;
    settings.SetDefaultDesign();
    // The built-in design, once saved, must match the shipped file byte for byte, so a change to
    // the writer's format or to the defaults has to be made in that template as well.
    settings.SaveDesignTemplate(path(u"builtin.svclr"_s));
    EXPECT_EQ(readFile(path(u"builtin.svclr"_s)), readFile(shipped));

    // The colour is changed first so the load has to overwrite it; afterwards the design equals a
    // default TDesign and Template holds the loaded path.
    settings.Design.BackgroundColor = clAqua;
    EXPECT_EQ(settings.LoadDesignTemplate(shipped), QString());
    EXPECT_EQ(settings.Design, TDesign{});
    EXPECT_EQ(settings.Template, shipped);
}

TEST_F(DesignTemplateTest, DesignsSurviveARoundTrip)
{
    // Three designs go through the cycle: the default, one with unusual values in many fields, and
    // one with variable pitch, italic style and an empty font name.
    TDesign plain;
    TDesign odd;
    odd.Font.Charset = 238;
    odd.Font.Color = static_cast<TColor>(0x00FF8040);
    odd.Font.Name = u"Fett & <Schmal> Ωμέγα 漢字"_s;
    odd.Font.Pitch = TFontPitch::fpFixed;
    odd.Font.SetSize(36);
    odd.Font.Style =
        TFontStyle::fsBold | TFontStyle::fsItalic | TFontStyle::fsUnderline | TFontStyle::fsStrikeOut;
    odd.BackgroundColor = static_cast<TColor>(0x00123456);
    odd.FontColorHighlighted = clNone;
    odd.BackgroundColorHighlighted = clDefault;
    odd.FontColorCaption = static_cast<TColor>(0xFF00001F); // a system colour without name
    odd.BackgroundColorCaption = clInfoBk;
    TDesign variable = plain;
    variable.Font.Pitch = TFontPitch::fpVariable;
    variable.Font.Style = TFontStyle::fsItalic;
    variable.Font.Name.clear();

    TSvSettings settings;
    for (const TDesign& design : {plain, odd, variable}) {
        settings.Design = design;
        settings.SaveDesignTemplate(path(u"round.svclr"_s));
        // Resetting before each load makes the comparison see what was read back, not what was
        // left in memory.
        settings.SetDefaultDesign();
        EXPECT_EQ(settings.LoadDesignTemplate(path(u"round.svclr"_s)), QString());
        EXPECT_EQ(settings.Design, design);
    }
}

TEST_F(DesignTemplateTest, ColoursWithoutNameAreWrittenAsNumbers)
{
    TSvSettings settings;
    settings.Design.Font.Color = static_cast<TColor>(0x00FF8040);
    settings.Design.BackgroundColor = static_cast<TColor>(0x00FF8040);
    settings.Design.FontColorCaption = clCream;
    settings.Design.Font.Style = TFontStyle::fsBold | TFontStyle::fsStrikeOut;
    settings.SaveDesignTemplate(path(u"n.svclr"_s));
    const QByteArray file = readFile(path(u"n.svclr"_s));
    // One value is written in two forms: $00FF8040 for the font colour and its decimal 16744512
    // for the background. A named colour appears as its identifier, and the style as a comma list.
    EXPECT_TRUE(file.contains("<Color>$00FF8040</Color>"));
    EXPECT_TRUE(file.contains("<BackgroundColor>16744512</BackgroundColor>"));
    EXPECT_TRUE(file.contains("<FontColorCaption>clCream</FontColorCaption>"));
    EXPECT_TRUE(file.contains("<Style>fsBold,fsStrikeOut</Style>"));
}

TEST_F(DesignTemplateTest, ColourTextsAreRead)
{
    struct Case
    {
        const char* name;
        QByteArray element;
        TColor TDesign::*field;
        TColor expected;
    };
    // Names match without regard to case; an empty text or an unknown word sets the field's own
    // default instead of keeping the earlier value, and those defaults differ from field to field.
    const Case cases[] = {
        {"identifier in small letters", "<BackgroundColor>clyellow</BackgroundColor>",
         &TDesign::BackgroundColor, clYellow},
        {"hexadecimal", "<BackgroundColor>$00FF0000</BackgroundColor>", &TDesign::BackgroundColor,
         0x00FF0000},
        {"decimal", "<BackgroundColor>16711680</BackgroundColor>", &TDesign::BackgroundColor, 0x00FF0000},
        {"negative decimal", "<FontColorCaption>-16777211</FontColorCaption>", &TDesign::FontColorCaption,
         clWindow},
        {"empty gives the colour's default", "<BackgroundColorHighlighted></BackgroundColorHighlighted>",
         &TDesign::BackgroundColorHighlighted, clYellow},
        {"a word gives the colour's default", "<BackgroundColorCaption>beige</BackgroundColorCaption>",
         &TDesign::BackgroundColorCaption, clBtnFace},
    };
    TSvSettings settings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fuchsia is none of the expected results, so a case whose field is left unread fails.
        settings.Design.*c.field = clFuchsia;
        EXPECT_EQ(settings.LoadDesignTemplate(writeFile(u"c.svclr"_s, TemplateFile(c.element))), QString());
        EXPECT_EQ(settings.Design.*c.field, c.expected);
    }
}

TEST_F(DesignTemplateTest, MissingElementsLeaveTheDesignAsItWas)
{
    TSvSettings settings;
    settings.Design.BackgroundColor = clTeal;
    settings.Design.Font.Name = u"DejaVu Serif"_s;
    // Only the font's Height and Size and the caption colour are given; the other fields must keep
    // the values set above.
    EXPECT_EQ(settings.LoadDesignTemplate(
                  writeFile(u"p.svclr"_s, TemplateFile("<Font><Height>-20</Height><Size>12</Size></Font>"
                                                       "<FontColorCaption>clRed</FontColorCaption>"))),
              QString());
    EXPECT_EQ(settings.Design.BackgroundColor, clTeal);
    EXPECT_EQ(settings.Design.Font.Name, u"DejaVu Serif"_s);
    EXPECT_EQ(settings.Design.FontColorCaption, clRed);
    EXPECT_EQ(settings.Design.Font.Size(), 12); // the size in points decides over the height

    const QString before = settings.Template;
    const TDesign design = settings.Design;
    // A missing file is no error: the report is empty, and Template and the design stay unchanged.
    EXPECT_EQ(settings.LoadDesignTemplate(path(u"gone.svclr"_s)), QString());
    EXPECT_EQ(settings.Template, before);
    EXPECT_EQ(settings.Design, design);
}

TEST_F(DesignTemplateTest, AFontNameThatNamesNothingEndsTheReading)
{
    struct Case
    {
        const char* name;
        QByteArray font;
        QString report;
        bool sizeApplied;
    };
    // A bad pitch or style word stops the reading and yields a report of this form. Elements read
    // before it, such as Charset, Color and Name, stay applied, and those after it are dropped.
    // Pitch comes before Size, so the default size 10 remains; Style comes after Size, so 20 is
    // kept. The background colour after the font is never read and keeps the default clWindow.
    const Case cases[] = {
        {"pitch", "<Pitch>fpWide</Pitch><Size>20</Size>",
         u"EConvertError error raised, with message : Invalid property value: fpWide"_s, false},
        {"style", "<Pitch>fpfixed</Pitch><Size>20</Size><Style>fsBold,fsHuge</Style>",
         u"EConvertError error raised, with message : Invalid property element: fsHuge"_s, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSvSettings settings;
        settings.SetDefaultDesign();
        const QByteArray font = "<Font><Charset>0</Charset><Color>clRed</Color><Height>-13</Height>"
                                "<Name>DejaVu Sans</Name>" +
                                c.font + "</Font><BackgroundColor>clRed</BackgroundColor>";
        EXPECT_EQ(settings.LoadDesignTemplate(writeFile(u"bad.svclr"_s, TemplateFile(font))), c.report);
        EXPECT_EQ(settings.Design.Font.Charset, 0);
        EXPECT_EQ(settings.Design.Font.Color, clRed);
        EXPECT_EQ(settings.Design.Font.Name, u"DejaVu Sans"_s);
        EXPECT_EQ(settings.Design.Font.Size(), c.sizeApplied ? 20 : 10);
        EXPECT_EQ(settings.Design.BackgroundColor, clWindow);
    }
}

// Relative luminance of an RGB colour (0x00BBGGRR) as the web's contrast rules define it.
static double Luminance(TColor color)
{
    // Each 8-bit channel is scaled to 0..1 and made linear: values up to 0.03928 are divided by
    // 12.92, larger ones go through the 2.4 power curve. Red is the lowest byte and blue the
    // third, so white gives 1.0 and black 0.0.
    const auto channel = [color](int shift) {
        const double c = ((static_cast<std::uint32_t>(color) >> shift) & 0xFF) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(0) + 0.7152 * channel(8) + 0.0722 * channel(16);
}

static double Contrast(TColor text, TColor back)
{
    const double a = Luminance(text) + 0.05;
    const double b = Luminance(back) + 0.05;
    // The lighter luminance over the darker, each plus 0.05, gives a ratio from 1 for equal
    // colours to 21 for black on white (1.05 / 0.05).
    return std::max(a, b) / std::min(a, b);
}

TEST_F(DesignTemplateTest, ArenaTemplatesAreReadableWhereverTheirColoursMeet)
{
    // Read from the stands: large type, and every text colour clear on each background
    // it is drawn on. The caption colour titles the frame's groups on the plain
    // background as well as the grids' caption rows.
    for (const QString& name : {u"Arena dark"_s, u"Arena light"_s}) {
        SCOPED_TRACE(name.toStdString());
        TSvSettings settings;
        ASSERT_EQ(settings.LoadDesignTemplate(sv::test::sourceDir() + u"/templates/"_s + name + u".svclr"_s),
                  QString());
        const TDesign& design = settings.Design;
        // The test reads the negated font height as the text's size in pixels.
        EXPECT_GE(-design.Font.Height, 28) << "pixels of text";
        const struct
        {
            const char* where;
            TColor text;
            TColor back;
        } pairs[] = {
            {"rows", design.Font.Color, design.BackgroundColor},
            {"highlighted row", design.FontColorHighlighted, design.BackgroundColorHighlighted},
            {"caption rows", design.FontColorCaption, design.BackgroundColorCaption},
            {"group titles", design.FontColorCaption, design.BackgroundColor},
        };
        for (const auto& pair : pairs) {
            SCOPED_TRACE(pair.where);
            // Luminance only reads RGB bytes, so system colours have to be ruled out before the
            // ratio means anything; each pair must reach 7.0.
            ASSERT_FALSE(IsSystemColor(pair.text) || IsSystemColor(pair.back)) << "the same on every machine";
            EXPECT_GE(Contrast(pair.text, pair.back), 7.0);
        }
    }
}
