/*
 * Drives the options dialog against configuration files written by TUiFixture. Answering installs
 * one handler through SetDialogAnswer, and that handler answers every dialog the options dialog
 * opens from a TAnswers record, so file, colour, font, question and client dialogs never block and
 * their names are logged in Asked. Tests set fields and click buttons by object name, then read
 * the written file back with Contents and Element. Choose and Leave emit the signals a user's
 * action would, because setting values from code emits only the change signals. TReadOnlyFolder
 * supplies an unwritable folder even to a root run. SetUp switches to German, which the expected
 * message texts use.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDialog>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>

#include "ShowFixture.h"
#include "TestPaths.h"
#include "UiFixture.h"
#include "config/Autostart.h"
#include "config/SvSettings.h"
#include "core/ViewTimer.h"
#include "i18n/Translation.h"
#include "ui/dialogs/FrmSvOptionen.h"
#include "ui/dialogs/ModalDialog.h"
#include "ui/widgets/ColorComboBox.h"
#include "ui/widgets/IntegerEdit.h"

using namespace Qt::StringLiterals;
using namespace sv;
using sv::test::Child;

namespace {

// What the user answers in the dialogs the options dialog opens.
struct TAnswers
{
    QString File;                         // file dialogs; empty: cancelled
    QColor Color;                         // colour dialog
    QFont Font;                           // font dialog
    int Question = QMessageBox::No;       // "save the design?"
    QString Client;                       // client choice
    std::function<int(QDialog&)> Options; // the options dialog itself (main window)
    QStringList Asked;                    // object names of the dialogs shown
};

// Installs the answering handler on construction and removes it on destruction. It keeps a
// reference to the TAnswers, which must outlive it.
class Answering
{
public:
    explicit Answering(TAnswers& answers)
    {
        // Each dialog's name is recorded before it is answered, even when it is then rejected. Any
        // dialog no branch recognises is rejected.
        SetDialogAnswer([&answers](QDialog& dialog) {
            answers.Asked << dialog.objectName();
            if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
                if (answers.File.isEmpty())
                    return int(QDialog::Rejected);
                files->selectFile(answers.File);
                return int(QDialog::Accepted);
            }
            if (auto* colors = qobject_cast<QColorDialog*>(&dialog)) {
                colors->setCurrentColor(answers.Color);
                return int(QDialog::Accepted);
            }
            if (auto* fonts = qobject_cast<QFontDialog*>(&dialog)) {
                fonts->setCurrentFont(answers.Font);
                return int(QDialog::Accepted);
            }
            // Every message box gets the same answer, No by default.
            if (qobject_cast<QMessageBox*>(&dialog))
                return answers.Question;
            if (dialog.objectName() == u"dlgNetworkClients"_s) {
                // The client dialog is known only by its object name. Trimming and upper case are
                // left to the options dialog, as the client test shows.
                Child<QComboBox>(dialog, u"cbClientNames"_s)->setCurrentText(answers.Client);
                return int(QDialog::Accepted);
            }
            // The options dialog itself is answered only when a test sets Options, as the
            // settings-command test does; otherwise it is rejected.
            if (qobject_cast<TFrmSvOptionen*>(&dialog) && answers.Options)
                return answers.Options(dialog);
            return int(QDialog::Rejected);
        });
    }
    ~Answering() { SetDialogAnswer({}); }
};

// The text of each element of that name in the file, in file order.
QString Element(const QByteArray& file, const QString& name)
{
    // The name is not escaped, and [^<]* skips elements that hold other elements. match yields the
    // first occurrence only, and a missing element gives an empty string.
    const QRegularExpression element(u"<"_s + name + u">([^<]*)</"_s + name + u'>');
    // A long value stands on a line of its own; the settings reader trims it as well.
    return element.match(QString::fromLatin1(file)).captured(1).trimmed();
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a missing file compares equal to an empty
    // byte array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Choose(QComboBox* box, int index)
{
    box->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, the signal for a user's choice, so it is emitted by
    // hand and the dialog reacts as if chosen.
    emit box->activated(index);
}

void Choose(QComboBox* box, const QString& text)
{
    const int index = box->findText(text);
    // A text that is not in the box fails the test and returns before anything is chosen.
    ASSERT_GE(index, 0) << text.toStdString();
    Choose(box, index);
}

void Leave(QLineEdit* field, const QString& text)
{
    field->setText(text);
    // editingFinished is emitted by hand, as leaving the field would; the port's 0-to-21 rule and
    // the folder check run on it.
    emit field->editingFinished();
}

// A folder nobody may write to. Root writes anywhere: a test run as root acts as nobody
// while it touches the folder.
class TReadOnlyFolder
{
public:
    TReadOnlyFolder()
    {
        // The temporary folder is opened to 0755 so an unprivileged user can reach "ro", and "ro"
        // at 0555 refuses writes. The destructor gives back 0755 so the temporary folder can be
        // removed.
        QDir(m_dir.path()).mkdir(u"ro"_s);
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
        ::chmod(QFile::encodeName(Path()).constData(), 0555);
    }
    ~TReadOnlyFolder() { ::chmod(QFile::encodeName(Path()).constData(), 0755); }
    TReadOnlyFolder(const TReadOnlyFolder&) = delete;
    TReadOnlyFolder& operator=(const TReadOnlyFolder&) = delete;

    QString Path() const { return m_dir.filePath(u"ro"_s); }
    QString FilePath(const QString& name) const { return QDir(Path()).filePath(name); }

    // Only the effective id changes, so seteuid(0) can return to root after the action. For a
    // non-root run the action simply runs.
    void AsUser(const std::function<void()>& action) const
    {
        constexpr uid_t nobody = 65534;
        const bool root = ::geteuid() == 0;
        if (root)
            ASSERT_EQ(::seteuid(nobody), 0);
        action();
        if (root)
            ASSERT_EQ(::seteuid(0), 0);
    }

private:
    QTemporaryDir m_dir;
};

class OptionsDialog : public ::testing::Test
{
protected:
    void SetUp() override { SwitchLanguage(u"de"_s); }

    // The configuration is loaded explicitly and the dialog shown, so isVisible reports whether a
    // button closed it.
    std::unique_ptr<TFrmSvOptionen> Open()
    {
        auto dialog = std::make_unique<TFrmSvOptionen>(test::stageDir());
        dialog->OpenConfiguration(m_fixture.ConfigFile());
        dialog->show();
        return dialog;
    }

    // Declaration order matters: m_answers is built before m_answering and destroyed after it, so
    // the handler never points at a dead record.
    test::TUiFixture m_fixture;
    TAnswers m_answers;
    Answering m_answering{m_answers};
};

TEST_F(OptionsDialog, EveryPageReachesTheFileOnOk)
{
    const QString show = m_fixture.CreateShow();
    m_fixture.WriteConfig(show, {{u"UpdateInterval"_s, u"1500"_s}, {u"StyleSheet"_s, u"Neon.css"_s}});
    auto dialog = Open();
    TFrmSvOptionen& d = *dialog;
    // 1500 ms shows as 1 second, and the file at the end still holds 1500 because the field was
    // never touched.
    EXPECT_EQ(Child<QSpinBox>(d, u"spInterval"_s)->value(), 1)
        << "1500 ms are shown as whole seconds, and kept when the field is not changed";

    Child<QLineEdit>(d, u"edCLName"_s)->setText(u"RING1"_s);
    Child<QSpinBox>(d, u"spInterval2"_s)->setValue(90);
    Child<QCheckBox>(d, u"cbDeactivateScreenSaver"_s)->setChecked(true);
    Child<QCheckBox>(d, u"cbChangeView"_s)->setChecked(true);
    Child<QSpinBox>(d, u"SpChangeInterval"_s)->setValue(7);
    Child<QCheckBox>(d, u"cbAutoScroll"_s)->setChecked(true);
    Child<QSpinBox>(d, u"spAutoscrollInterval"_s)->setValue(4);
    Child<QSpinBox>(d, u"SpEMonitorNum"_s)->setValue(1);
    Child<QCheckBox>(d, u"cbUseTimeTable"_s)->setChecked(true);
    Child<QSpinBox>(d, u"spStartMinutesBefore"_s)->setValue(20);
    Child<QLineEdit>(d, u"edtCourt"_s)->setText(u"Halle"_s);

    // Template names carry the translated "predefined" marker in parentheses.
    Choose(Child<QComboBox>(d, u"cbTemplate"_s), u"Arena dark ("_s + Translate(u"@predefined@"_s) + u')');
    Child<QSpinBox>(d, u"spSize"_s)->setValue(14);
    m_answers.Color = QColor(0x40, 0x80, 0xFF);
    auto* caption = Child<TColorComboBox>(d, u"cbbBackgroundColorCaption"_s);
    // Choosing the custom entry opens the colour dialog, which is answered with Color.
    Choose(caption, caption->CustomIndex());

    Choose(Child<QComboBox>(d, u"cbStyle"_s), u"Blue"_s);
    auto* languages = Child<QComboBox>(d, u"cbLanguages"_s);
    Choose(languages, languages->findData(u"en"_s));

    Child<QLineEdit>(d, u"edHost"_s)->setText(u"ftp.example.org"_s);
    Child<QLineEdit>(d, u"edUsername"_s)->setText(u"rider"_s);
    Child<QLineEdit>(d, u"edPassword"_s)->setText(u"geheim 1!"_s);
    auto* port = Child<TIntegerEdit>(d, u"edPort"_s);
    Leave(port, u"0"_s);
    EXPECT_EQ(port->text(), u"21"_s) << "leaving the port at 0 sets it to 21";
    Child<QLineEdit>(d, u"edDefaultDirectory"_s)->setText(u"/www"_s);
    Child<QCheckBox>(d, u"cbFTPUpload"_s)->setChecked(true);
    Child<QCheckBox>(d, u"cbAutoUpdate"_s)->setChecked(true);

    // The changed design is offered as a template before the file is written; the
    // template saved then is the one the file names.
    const QString savedDesign = QDir(m_fixture.DataDir()).filePath(u"Show.svclr"_s);
    // OK first asks whether to save the design (answered Yes), then opens a file dialog, answered
    // with savedDesign.
    m_answers.Question = QMessageBox::Yes;
    m_answers.File = savedDesign;
    Child<QPushButton>(d, u"okBtn"_s)->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.GetConfigurationFile(), m_fixture.ConfigFile());

    const QByteArray file = Contents(m_fixture.ConfigFile());
    // Seconds fields are stored in milliseconds (90 gives 90000, 7 gives 7000, 4 gives 4000), the
    // style name gains ".css", and the template is stored as an absolute path.
    const std::pair<QString, QString> expected[] = {
        {u"DBPath"_s, show},
        {u"CLName"_s, u"RING1"_s},
        {u"UpdateInterval"_s, u"1500"_s},
        {u"UpdateInterval2"_s, u"90000"_s},
        {u"DeactivateScreenSaver"_s, u"true"_s},
        {u"MonitorNum"_s, u"1"_s},
        {u"ChangeView"_s, u"true"_s},
        {u"ChangeViewInterval"_s, u"7000"_s},
        {u"AutoScroll"_s, u"true"_s},
        {u"AutoScrollInterval"_s, u"4000"_s},
        {u"AutoUpdate"_s, u"true"_s},
        {u"Language"_s, u"en"_s},
        {u"ResultByTimeTable"_s, u"true"_s},
        {u"StartMinutesBefore"_s, u"20"_s},
        {u"Court"_s, u"Halle"_s},
        {u"Host"_s, u"ftp.example.org"_s},
        {u"Port"_s, u"21"_s},
        {u"Username"_s, u"rider"_s},
        {u"Upload"_s, u"true"_s},
        {u"DefaultDirectory"_s, u"/www"_s},
        {u"StyleSheet"_s, u"Blue.css"_s},
        {u"Template"_s, QFileInfo(savedDesign).absoluteFilePath()},
    };
    for (const auto& [name, text] : expected)
        EXPECT_EQ(Element(file, name), text) << name.toStdString();
    EXPECT_NE(Element(file, u"Password"_s), u"geheim 1!"_s) << "the password is never stored as typed";
    TSvSettings readBack;
    readBack.ConfigFile = m_fixture.ConfigFile();
    readBack.LoadSettings();
    // Passing the loaded password through ScramblePassword gives back the typed text.
    EXPECT_EQ(ScramblePassword(readBack.Ftp.Password), u"geheim 1!"_s);

    const QByteArray design = Contents(savedDesign);
    EXPECT_EQ(Element(design, u"Size"_s), u"14"_s);
    // QColor(0x40, 0x80, 0xFF) is stored as 0x00FF8040: red in the lowest byte, blue in the third.
    EXPECT_EQ(Element(design, u"BackgroundColorCaption"_s), QString::number(0x00FF8040));
}

TEST_F(OptionsDialog, CancelOrAFolderWithoutEventDataLeaveTheFileAsItWas)
{
    QTemporaryDir noData;
    // Both cases must leave the file byte for byte as it was. Only the OK case keeps the dialog
    // open and reports a message.
    const struct
    {
        const char* name;
        QString folder;
        const char* button;
        bool staysOpen;
    } cases[] = {
        {"cancel", m_fixture.CreateShow(), "abbrBtn", false},
        {"OK on a folder without va.dbf", noData.path(), "okBtn", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is rewritten each round, so "before" is taken fresh.
        m_fixture.WriteConfig(QString(), {{u"CLName"_s, u"RING1"_s}});
        const QByteArray before = Contents(m_fixture.ConfigFile());
        auto dialog = Open();
        // Leave triggers the folder check, which fills lbFolderPreview before any button is
        // pressed.
        Leave(Child<QLineEdit>(*dialog, u"edDBPath"_s), c.folder);
        Child<QLineEdit>(*dialog, u"edCLName"_s)->setText(u"RING9"_s);
        // The message count is taken first, to prove exactly one new message.
        const qsizetype messages = m_fixture.Messages().size();
        Child<QPushButton>(*dialog, QString::fromLatin1(c.button))->click();
        EXPECT_EQ(dialog->isVisible(), c.staysOpen);
        EXPECT_EQ(Contents(m_fixture.ConfigFile()), before);
        if (c.staysOpen) {
            ASSERT_EQ(m_fixture.Messages().size(), messages + 1);
            EXPECT_EQ(m_fixture.Messages().constLast(),
                      u"Verzeichnis "_s + c.folder + u" ist kein Selvan-Datenverzeichnis"_s);
            EXPECT_EQ(Child<QLabel>(*dialog, u"lbFolderPreview"_s)->text(), m_fixture.Messages().constLast())
                << "the field says so before OK";
        }
    }
}

TEST_F(OptionsDialog, TemplatesShippedSavedAndChosenAgain)
{
    m_fixture.WriteConfig(m_fixture.CreateShow());
    auto dialog = Open();
    auto* templates = Child<QComboBox>(*dialog, u"cbTemplate"_s);
    const QString predefined = u" ("_s + Translate(u"@predefined@"_s) + u')';
    for (const QString& shipped : {u"Arena dark"_s, u"Arena light"_s, u"default"_s})
        EXPECT_GE(templates->findText(shipped + predefined), 0) << shipped.toStdString();

    auto* bold = Child<QCheckBox>(*dialog, u"cbBold"_s);
    Choose(templates, u"default"_s + predefined);
    ASSERT_FALSE(bold->isChecked());
    // The face the font dialog settles on depends on the faces a machine has (a fresh one
    // has no italic serif), so the dialog sets family and size and the boxes the styles.
    m_answers.Font = QFont(u"DejaVu Serif"_s, 20);
    Child<QPushButton>(*dialog, u"btnFontDialog"_s)->click();
    EXPECT_EQ(Child<QFontComboBox>(*dialog, u"cbbFont"_s)->currentText(), u"DejaVu Serif"_s);
    EXPECT_EQ(Child<QSpinBox>(*dialog, u"spSize"_s)->value(), 20);
    EXPECT_TRUE(dialog->DesignModified());
    auto* italic = Child<QCheckBox>(*dialog, u"cbItalic"_s);
    bold->setChecked(true);
    italic->setChecked(true);

    QTemporaryDir elsewhere;
    const struct
    {
        const char* name;
        QString file;
        QString shownAs; // empty: not in the list
    } saves[] = {
        {"into the data folder", QDir(m_fixture.DataDir()).filePath(u"Mine.svclr"_s),
         u"Mine ("_s + Translate(u"@customized@"_s) + u')'},
        {"into another folder", elsewhere.filePath(u"Away.svclr"_s), QString()},
    };
    for (const auto& save : saves) {
        SCOPED_TRACE(save.name);
        m_answers.File = save.file;
        Child<QPushButton>(*dialog, u"btnSaveTemplate"_s)->click();
        EXPECT_TRUE(QFileInfo::exists(save.file));
        EXPECT_FALSE(dialog->DesignModified());
        // A save into the data folder is listed and selected with the "customized" marker. A save
        // elsewhere leaves the current text empty.
        EXPECT_EQ(templates->currentText(), save.shownAs);
    }

    // Another template shows its design; the saved one brings the bold font back.
    Choose(templates, u"default"_s + predefined);
    EXPECT_FALSE(bold->isChecked());
    Choose(templates, saves[0].shownAs);
    EXPECT_TRUE(bold->isChecked());
    EXPECT_TRUE(italic->isChecked());
    EXPECT_FALSE(dialog->DesignModified()) << "choosing a template is no change of the design";

    // A template outside both folders cannot be chosen: OK stores none.
    m_answers.File = saves[1].file;
    Child<QPushButton>(*dialog, u"btnSaveTemplate"_s)->click();
    // Saving outside both folders leaves nothing selected (index -1), which is why OK stores an
    // empty Template.
    ASSERT_EQ(templates->currentIndex(), -1);
    // Asked is cleared so any dialog OK opens would show up.
    m_answers.Asked.clear();
    Child<QPushButton>(*dialog, u"okBtn"_s)->click();
    EXPECT_TRUE(m_answers.Asked.isEmpty()) << "nothing changed since the save: no question";
    EXPECT_EQ(Element(Contents(m_fixture.ConfigFile()), u"Template"_s), QString());
}

// A folder that cannot be written never costs an edit nor the dialog: "Save...", the
// template save and the design question of OK each say why and keep the dialog open,
// and the configuration file stays what the main window uses until OK succeeds.
TEST_F(OptionsDialog, AFolderThatCannotBeWrittenKeepsTheDialogAndItsEdits)
{
    m_fixture.WriteConfig(m_fixture.CreateShow(), {{u"CLName"_s, u"RING1"_s}});
    const QByteArray before = Contents(m_fixture.ConfigFile());
    // The folder is declared before the dialog, so the dialog is destroyed first and the folder
    // gets its rights back afterwards.
    const TReadOnlyFolder readOnly;
    auto dialog = Open();
    auto* client = Child<QLineEdit>(*dialog, u"edCLName"_s);
    auto* status = Child<QStatusBar>(*dialog, u"OptStatusBar"_s);
    client->setText(u"RING9"_s);
    Child<QSpinBox>(*dialog, u"spSize"_s)->setValue(17);
    ASSERT_TRUE(dialog->DesignModified());
    // The status bar shows the configuration file. A failed save must not replace it with the
    // failed path.
    const QString shownFile = status->currentMessage();

    const struct
    {
        const char* name;
        const char* button;
        QString file;
    } saves[] = {
        {"Save...", "saveBtn", readOnly.FilePath(u"copy.svcfg"_s)},
        {"template save", "btnSaveTemplate", readOnly.FilePath(u"design.svclr"_s)},
        {"design question of OK", "okBtn", readOnly.FilePath(u"design.svclr"_s)},
        {"design question of cancel", "abbrBtn", readOnly.FilePath(u"design.svclr"_s)},
    };
    for (const auto& save : saves) {
        SCOPED_TRACE(save.name);
        m_answers.File = save.file;
        m_answers.Question = QMessageBox::Yes;
        const qsizetype messages = m_fixture.Messages().size();
        // Only the click runs as the unprivileged user; the checks that follow run as before.
        readOnly.AsUser([&] { Child<QPushButton>(*dialog, QString::fromLatin1(save.button))->click(); });
        EXPECT_EQ(m_fixture.Messages().size(), messages + 1) << "the failure is shown";
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(client->text(), u"RING9"_s);
        EXPECT_TRUE(dialog->DesignModified());
        EXPECT_EQ(dialog->GetConfigurationFile(), m_fixture.ConfigFile());
        EXPECT_EQ(status->currentMessage(), shownFile);
        EXPECT_EQ(Contents(m_fixture.ConfigFile()), before);
        EXPECT_FALSE(QFileInfo::exists(save.file));
    }

    // Declining the design, OK writes the edits.
    m_answers.Question = QMessageBox::No;
    Child<QPushButton>(*dialog, u"okBtn"_s)->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Element(Contents(m_fixture.ConfigFile()), u"CLName"_s), u"RING9"_s);
}

// Intervals the seconds fields cannot show keep their milliseconds unless the field is
// changed; a refresh timer is never given 0, and the lead time stays within a day.
TEST_F(OptionsDialog, IntervalsKeepTheFilesMillisecondsUnlessChanged)
{
    // None of these fits whole seconds: 500, 1500 and 2500 are not multiples of 1000, and 0 is
    // stored for the scroll interval.
    m_fixture.WriteConfig(m_fixture.CreateShow(), {{u"UpdateInterval"_s, u"500"_s},
                                                   {u"UpdateInterval2"_s, u"1500"_s},
                                                   {u"ChangeViewInterval"_s, u"2500"_s},
                                                   {u"AutoScrollInterval"_s, u"0"_s}});
    auto dialog = Open();
    auto* refresh = Child<QSpinBox>(*dialog, u"spInterval"_s);
    auto* forced = Child<QSpinBox>(*dialog, u"spInterval2"_s);
    auto* lead = Child<QSpinBox>(*dialog, u"spStartMinutesBefore"_s);
    EXPECT_EQ(refresh->minimum(), 1);
    EXPECT_EQ(forced->minimum(), 1);
    EXPECT_EQ(refresh->value(), 1);
    // The spin box clamps 0 to its minimum of 1, the value it already shows, so nothing counts as
    // changed and 500 is kept.
    refresh->setValue(0);
    EXPECT_EQ(refresh->value(), 1) << "no refresh timer of 0";
    // INT_MAX is clamped to the box's maximum, MaxStartMinutesBefore, and that value is written.
    lead->setValue(INT_MAX);
    EXPECT_EQ(lead->value(), MaxStartMinutesBefore);
    Child<QPushButton>(*dialog, u"okBtn"_s)->click();
    QByteArray file = Contents(m_fixture.ConfigFile());
    const std::pair<QString, QString> kept[] = {
        {u"UpdateInterval"_s, u"500"_s},
        {u"UpdateInterval2"_s, u"1500"_s},
        {u"ChangeViewInterval"_s, u"2500"_s},
        {u"AutoScrollInterval"_s, u"0"_s},
        {u"StartMinutesBefore"_s, QString::number(MaxStartMinutesBefore)}};
    for (const auto& [name, text] : kept)
        EXPECT_EQ(Element(file, name), text) << name.toStdString();

    // Only changed fields are rewritten: 3 becomes 3000, while UpdateInterval keeps 500.
    dialog = Open();
    Child<QSpinBox>(*dialog, u"spInterval2"_s)->setValue(3);
    Child<QSpinBox>(*dialog, u"SpChangeInterval"_s)->setValue(0);
    Child<QPushButton>(*dialog, u"okBtn"_s)->click();
    file = Contents(m_fixture.ConfigFile());
    EXPECT_EQ(Element(file, u"UpdateInterval"_s), u"500"_s);
    EXPECT_EQ(Element(file, u"UpdateInterval2"_s), u"3000"_s);
    EXPECT_EQ(Element(file, u"ChangeViewInterval"_s), u"0"_s) << "0 switches the page change off";
}

// What the fields can hold comes back from the file as typed; a NUL is refused by name.
TEST_F(OptionsDialog, FieldValuesSurviveTheFileAndANulIsRefused)
{
    const QString show = m_fixture.CreateShow();
    m_fixture.WriteConfig(show);
    // XML special characters, text that looks like entities, quotes and surrounding spaces all
    // must come back exactly as typed.
    const QString texts[] = {u"&"_s, u"R&D;x"_s, u"&amp; <&> \"'"_s, u" &#65; "_s};
    const char* fields[] = {"edCLName",   "edtCourt",   "edHost",
                            "edUsername", "edPassword", "edDefaultDirectory"};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        auto dialog = Open();
        for (const char* field : fields)
            Child<QLineEdit>(*dialog, QString::fromLatin1(field))->setText(text);
        Child<QPushButton>(*dialog, u"okBtn"_s)->click();
        ASSERT_EQ(dialog->result(), QDialog::Accepted);
        // A fresh dialog reads the file again, so equal texts prove the round trip through the
        // file.
        dialog = Open();
        for (const char* field : fields)
            EXPECT_EQ(Child<QLineEdit>(*dialog, QString::fromLatin1(field))->text(), text) << field;
    }

    const QByteArray before = Contents(m_fixture.ConfigFile());
    auto dialog = Open();
    // A NUL character in the middle must be refused by OK with a message naming the field. The
    // dialog stays open and the file is unchanged.
    Child<QLineEdit>(*dialog, u"edUsername"_s)->setText(u"a"_s + QChar(0) + u"b"_s);
    const qsizetype messages = m_fixture.Messages().size();
    Child<QPushButton>(*dialog, u"okBtn"_s)->click();
    ASSERT_EQ(m_fixture.Messages().size(), messages + 1);
    EXPECT_TRUE(m_fixture.Messages().constLast().contains(u"Username"_s))
        << m_fixture.Messages().constLast().toStdString();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Contents(m_fixture.ConfigFile()), before);
}

TEST_F(OptionsDialog, LoadsAndSavesWholeConfigurationFiles)
{
    m_fixture.WriteConfig(QString(), {{u"CLName"_s, u"RING1"_s}});
    auto dialog = Open();
    auto* client = Child<QLineEdit>(*dialog, u"edCLName"_s);
    auto* status = Child<QStatusBar>(*dialog, u"OptStatusBar"_s);

    // Saving writes the working copy as loaded to the new file, which the dialog keeps.
    const QString copy = QDir(m_fixture.DataDir()).filePath(u"copy.svcfg"_s);
    m_answers.File = copy;
    // Save writes the loaded copy to the chosen file, and afterwards the dialog and its status bar
    // use that file.
    Child<QPushButton>(*dialog, u"saveBtn"_s)->click();
    EXPECT_EQ(Element(Contents(copy), u"CLName"_s), u"RING1"_s);
    EXPECT_EQ(dialog->GetConfigurationFile(), copy);
    EXPECT_EQ(status->currentMessage(), copy);

    QTemporaryDir other;
    const QString second = other.filePath(u"second.svcfg"_s);
    QFile file(second);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A minimal file with only a Viewer element holding CLName.
    file.write("<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<settings><Viewer><CLName>RING7</CLName>"
               "</Viewer></settings>\r\n");
    file.close();
    const QString notSettings = other.filePath(u"other.svcfg"_s);
    QFile foreign(notSettings);
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    // A settings file without a Viewer element.
    foreign.write("<?xml version=\"1.0\"?>\r\n<settings><Common/></settings>\r\n");
    foreign.close();
    const struct
    {
        const char* name;
        QString file;
        QString client;     // shown after loading
        QString configFile; // of the dialog after loading
        bool message;
    } loads[] = {
        {"a configuration file", second, u"RING7"_s, second, false},
        {"a file without viewer settings", notSettings, u"RING7"_s, second, true},
    };
    for (const auto& load : loads) {
        SCOPED_TRACE(load.name);
        const qsizetype messages = m_fixture.Messages().size();
        m_answers.File = load.file;
        Child<QPushButton>(*dialog, u"loadBtn"_s)->click();
        EXPECT_EQ(client->text(), load.client);
        EXPECT_EQ(dialog->GetConfigurationFile(), load.configFile);
        EXPECT_EQ(m_fixture.Messages().size(), messages + (load.message ? 1 : 0));
    }
}

TEST_F(OptionsDialog, ClientsAndCourtsOfTheFolder)
{
    test::TShowFixture show;
    show.AddNotification(u"RING2"_s, u"011"_s, 1);
    show.AddNotification(u"RING1"_s, u"021"_s, 2);
    show.AddDivision({{u"PRNR"_s, u"01"_s}, {u"PLATZTXT"_s, u"B"_s}});
    show.AddDivision({{u"PRNR"_s, u"02"_s}, {u"PLATZTXT"_s, u"C"_s}});
    m_fixture.WriteConfig(show.Folder(), {{u"CLName"_s, u"X,Y"_s}, {u"Court"_s, u"A,B"_s}});
    auto dialog = Open();

    auto* grid = Child<QTableWidget>(*dialog, u"ZQDBGrid1"_s);
    ASSERT_EQ(grid->rowCount(), 2);
    // Rows follow the order checked here: RING2, then RING1.
    EXPECT_EQ(grid->item(0, 0)->text(), u"RING2"_s);
    EXPECT_EQ(grid->item(1, 0)->text(), u"RING1"_s);
    auto* client = Child<QLineEdit>(*dialog, u"edCLName"_s);
    // A double click in column 1 changes nothing; one in column 0 copies that row's client name.
    emit grid->cellDoubleClicked(1, 1);
    EXPECT_EQ(client->text(), u"X,Y"_s) << "the sign-in column chooses nothing";
    emit grid->cellDoubleClicked(1, 0);
    EXPECT_EQ(client->text(), u"RING1"_s);
    // "ring3 " comes back as "RING3": trimmed and upper-cased.
    m_answers.Client = u"ring3 "_s;
    Child<QToolButton>(*dialog, u"btnNetworkClients"_s)->click();
    EXPECT_EQ(client->text(), u"RING3"_s);
    Child<QToolButton>(*dialog, u"btnCLClear"_s)->click();
    EXPECT_EQ(client->text(), QString());

    auto* courts = Child<QListWidget>(*dialog, u"cblCourt"_s);
    auto* court = Child<QLineEdit>(*dialog, u"edtCourt"_s);
    Child<QToolButton>(*dialog, u"spbtnCourt"_s)->click();
    ASSERT_TRUE(courts->isVisible());
    QStringList shown;
    for (int row = 0; row < courts->count(); ++row)
        shown << courts->item(row)->text() +
                     (courts->item(row)->checkState() == Qt::Checked ? u"*"_s : u""_s);
    // The show's courts B and C come first, then A, which is configured but not in the show. B and
    // A are ticked because the file names them.
    EXPECT_EQ(shown, (QStringList{u"B*"_s, u"C"_s, u"A*"_s}));
    courts->item(1)->setCheckState(Qt::Checked);
    // Ticking C rebuilds the text from every ticked court in list order.
    EXPECT_EQ(court->text(), u"B,C,A"_s) << "ticked courts in list order";
    // The same button hides the list again.
    Child<QToolButton>(*dialog, u"spbtnCourt"_s)->click();
    EXPECT_FALSE(courts->isVisible());
}

TEST_F(OptionsDialog, FtpCheckShowsItsOutcomeInTheDialog)
{
    QTemporaryDir root;
    QDir(root.path()).mkdir(u"www"_s);
    test::TAnonymousFtpServer server(root.path());
    ASSERT_NE(server.Port(), 0) << "pyftpdlib did not start";
    m_fixture.WriteConfig(QString());
    auto dialog = Open();
    // The language is switched after the dialog opens, so the English line proves the outcome text
    // is made when the check runs.
    SwitchLanguage(u"en"_s);
    const QString connected = u"Connected to server 127.0.0.1 successfully"_s;
    const struct
    {
        const char* name;
        int port;
        QString folder;
        QString shownFirst;
        bool folderError;
    } cases[] = {
        {"server and folder there", server.Port(), u"www"_s, connected, false},
        {"folder missing", server.Port(), u"nowhere"_s, connected, true},
        {"nobody listening", 1, QString(), QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Child<QLineEdit>(*dialog, u"edHost"_s)->setText(u"127.0.0.1"_s);
        Child<QLineEdit>(*dialog, u"edUsername"_s)->setText(u"anonymous"_s);
        Child<QLineEdit>(*dialog, u"edPassword"_s)->setText(u"rider@example.org"_s);
        Child<TIntegerEdit>(*dialog, u"edPort"_s)->SetValue(c.port);
        Child<QLineEdit>(*dialog, u"edDefaultDirectory"_s)->setText(c.folder);
        // A new spy each case, made before the click, catches only this check's end.
        QSignalSpy done(dialog.get(), &TFrmSvOptionen::FtpCheckDone);
        auto* check = Child<QPushButton>(*dialog, u"btnftpCheck"_s);
        check->click();
        EXPECT_FALSE(check->isEnabled()) << "one check at a time, the dialog stays usable";
        ASSERT_TRUE(done.wait(60000));
        EXPECT_TRUE(check->isEnabled());
        const QStringList lines = Child<QLabel>(*dialog, u"lbFtpCheck"_s)->text().split(u'\n');
        if (c.shownFirst.isEmpty())
            EXPECT_NE(lines.constFirst(), connected);
        else
            EXPECT_EQ(lines.constFirst(), c.shownFirst);
        // A missing folder adds a second line after the connection line.
        EXPECT_EQ(lines.size(), c.folderError ? 2 : 1);
        EXPECT_FALSE(lines.join(u' ').contains(u"rider@example.org"_s)) << "no password in what is shown";
    }
    SwitchLanguage(u"de"_s);
}

// A server that takes the connection and never greets: the check would wait for it up
// to its limits. Closing the dialog cancels the check and does not wait for it to end.
TEST_F(OptionsDialog, ClosingDuringAnFtpCheckCancelsItWithoutWaiting)
{
    QTcpServer silent;
    // The server listens on a free local port, accepts, and never sends a greeting.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    m_fixture.WriteConfig(QString());
    auto dialog = Open();
    Child<QLineEdit>(*dialog, u"edHost"_s)->setText(u"127.0.0.1"_s);
    Child<TIntegerEdit>(*dialog, u"edPort"_s)->SetValue(silent.serverPort());
    Child<QPushButton>(*dialog, u"btnftpCheck"_s)->click();
    ASSERT_TRUE(silent.waitForNewConnection(20000));
    QTcpSocket* peer = silent.nextPendingConnection();
    ASSERT_NE(peer, nullptr);

    // Past its first moments the check waits for the greeting that never comes.
    QThread::msleep(1500);
    Child<QPushButton>(*dialog, u"abbrBtn"_s)->click();
    dialog.reset();
    char byte = 0;
    // A non-blocking peek returning -1 means the socket is still open with no data; 0 would mean
    // the check had already closed it.
    EXPECT_EQ(::recv(int(peer->socketDescriptor()), &byte, 1, MSG_PEEK | MSG_DONTWAIT), -1)
        << "the connection ended before the dialog had gone: it waited for the check";
    // Well before its own limits (20 s to be connected), the check ends: it was cancelled.
    EXPECT_TRUE(peer->waitForDisconnected(15000));
}

TEST_F(OptionsDialog, SettingsCommandPausesTheTimersAndAppliesOnlyOk)
{
    m_fixture.WriteConfig(m_fixture.CreateShow(), {{u"UpdateInterval2"_s, u"60000"_s}});
    auto main = m_fixture.Start();
    auto* update = Child<TViewTimer>(*main, u"tiUpdateView"_s);
    auto* force = Child<TViewTimer>(*main, u"tiForceUpdateView"_s);
    const struct
    {
        const char* name;
        const char* button;
        int forceInterval;
    } cases[] = {{"cancel", "abbrBtn", 60000}, {"OK", "okBtn", 77000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool pausedWhileOpen = false;
        // This runs while the options dialog is open. It records whether both timers were paused,
        // sets the forced interval to 77 and clicks the case's button.
        m_answers.Options = [&](QDialog& dialog) {
            pausedWhileOpen = !update->Enabled() && !force->Enabled();
            Child<QSpinBox>(dialog, u"spInterval2"_s)->setValue(77);
            Child<QPushButton>(dialog, QString::fromLatin1(c.button))->click();
            return dialog.result();
        };
        Child<QAction>(*main, u"AOptionen"_s)->trigger();
        EXPECT_TRUE(pausedWhileOpen);
        EXPECT_TRUE(update->Enabled());
        EXPECT_TRUE(force->Enabled());
        // Cancel keeps 60000, while OK applies 77 seconds as 77000 ms.
        EXPECT_EQ(force->Interval(), c.forceInterval);
    }
}

// In every language the dialog speaks that language, and its language box names every
// language in it with the language's own flag. A picture of each page is kept in the
// build folder to be looked at (text fits or is cut by the layout's own rule).
TEST_F(OptionsDialog, InEveryLanguageWithItsFlags)
{
    const QStringList languages = LanguagesOfDomain(u"default"_s);
    ASSERT_GE(languages.size(), 7);
    // The picture of a missing icon at flag size serves as the reference no flag may equal.
    const QImage missing = QIcon(u":/pictures/Missing.png"_s).pixmap(QSize(24, 16)).toImage();
    const QString folder = QDir(test::stageDir()).filePath(u"../screenshots"_s);
    QDir().mkpath(folder);
    for (const QString& language : languages) {
        SCOPED_TRACE(language.toStdString());
        SwitchLanguage(language);
        auto dialog = Open();
        EXPECT_EQ(Child<QPushButton>(*dialog, u"abbrBtn"_s)->text(), Translate(u"@Abbrechen@"_s));
        auto* box = Child<QComboBox>(*dialog, u"cbLanguages"_s);
        ASSERT_EQ(box->count(), languages.size());
        for (int i = 0; i < box->count(); ++i) {
            const QString code = box->itemData(i).toString();
            // Each entry shows the language's name, taken from the languagecodes domain, never its
            // bare code.
            EXPECT_NE(box->itemText(i), code);
            EXPECT_EQ(box->itemText(i), TranslateInDomain(u"languagecodes"_s, code));
            EXPECT_NE(box->itemIcon(i).pixmap(QSize(24, 16)).toImage(), missing) << code.toStdString();
        }
        auto* pages = Child<QTabWidget>(*dialog, u"PageControl1"_s);
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            // One PNG per language and tab page, named with the language code and page number.
            dialog->grab().save(QDir(folder).filePath(u"options-%1-%2.png"_s.arg(language).arg(page)));
        }
    }
}

} // namespace

TEST_F(OptionsDialog, StartWithTheDesktopWritesAndRemovesTheAutostartEntry)
{
    const QTemporaryDir userConfig;
    // The autostart folder is steered into a temporary folder, and the check below confirms the
    // entry lands there.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(userConfig.path()));
    m_fixture.WriteConfig(m_fixture.CreateShow());
    const QString entry = AutostartEntryFile(m_fixture.ConfigFile(), AutostartFolder());
    ASSERT_TRUE(entry.startsWith(userConfig.path() + u"/autostart/"_s)) << entry.toStdString();
    // Ticked first, then unticked, so the second round must remove the entry the first wrote.
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "ticked" : "unticked");
        auto dialog = Open();
        Child<QCheckBox>(*dialog, u"cbStartWithDesktop"_s)->setChecked(on);
        Child<QPushButton>(*dialog, u"okBtn"_s)->click();
        EXPECT_EQ(Element(Contents(m_fixture.ConfigFile()), u"StartWithDesktop"_s),
                  on ? u"true"_s : u"false"_s);
        EXPECT_EQ(QFileInfo::exists(entry), on);
        if (on)
            EXPECT_TRUE(Contents(entry).contains(QFile::encodeName(m_fixture.ConfigFile())));
    }
    qunsetenv("XDG_CONFIG_HOME");
}
