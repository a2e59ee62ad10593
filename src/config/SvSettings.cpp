/*
 * Loads and saves the viewer's settings as an XML tree, and its design (font and colours) as
 * separate template files. LoadSettings resets every member through SetDefaults, reads the
 * configuration file with the shared m_parser and hands the tree to ReadSettingsTree, which fills
 * the members element by element and ends by loading the design template. SaveSettings builds the
 * same tree from scratch and writes it, unless the last load marked that file as kept in
 * m_keptFile. The constructor also creates and locks a working HTML folder for this instance and
 * removes the folders of viewers that are gone; the destructor deletes its own folder. Free
 * helpers turn font properties, orientations, client names and passwords into their text forms and
 * back.
 */
#include "config/SvSettings.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include "config/TextForms.h"
#include "i18n/Translation.h"
#include "support/Exception.h"
#include "support/ProgramInfo.h"
#include "support/Tools.h"
#include "support/XmlParser.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

// Fixed one-byte key of the password scramble.
constexpr char16_t PasswordKey = 0xA7;
// Private alphabet of the six-bit password text: letters, digits and two characters
// that need no escaping in XML.
constexpr std::u16string_view PasswordAlphabet =
    u"KLMNOPQRSTUVWXYZABCDEFGHIJklmnopqrstuvwxyzabcdefghij5678901234-_";
// The encoder picks characters with six-bit indices (0 to 63), so exactly 64 entries keep every
// index inside the alphabet.
static_assert(PasswordAlphabet.size() == 64);

// Both tables are searched in order and in both directions, and their names are what template
// files hold. A pitch missing here is written as the first entry, fpDefault, and a style flag
// missing here is left out of the written list.
constexpr std::array<std::pair<TFontPitch, std::u16string_view>, 3> PitchNames{{
    {TFontPitch::fpDefault, u"fpDefault"},
    {TFontPitch::fpVariable, u"fpVariable"},
    {TFontPitch::fpFixed, u"fpFixed"},
}};
constexpr std::array<std::pair<TFontStyle, std::u16string_view>, 4> StyleNames{{
    {TFontStyle::fsBold, u"fsBold"},
    {TFontStyle::fsItalic, u"fsItalic"},
    {TFontStyle::fsUnderline, u"fsUnderline"},
    {TFontStyle::fsStrikeOut, u"fsStrikeOut"},
}};

QString ViewText(std::u16string_view text)
{
    // The length comes from the view, so the literal needs no terminating NUL.
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

QString ErrorReport(const Exception& error)
{
    // Every failure the loaders catch is reduced to one text of this form, so callers only need to
    // test whether the returned report is empty.
    return error.ClassName() + u" error raised, with message : "_s + error.Message();
}

// mkpath also succeeds for a folder that already exists. With no problem pointer the first failure
// throws. With one, failures are collected and construction goes on, so the caller can show the
// first message once all folders have been tried.
void ForceFolder(const QString& path, QString* problem)
{
    if (QDir().mkpath(path))
        return;
    const QString message = u"Cannot create "_s + path;
    if (!problem)
        throw Exception(message);
    // The first folder that failed names the cause; the ones inside it fail with it.
    if (problem->isEmpty())
        *problem = message;
}

QString WorkingFolderLock(const QString& folder)
{
    // The lock file lives inside the folder it guards, so removing an abandoned folder removes its
    // lock too.
    return folder + u"/owner.lock"_s;
}

// A working folder is abandoned when the process that locked it is gone. A folder
// without a lock (left by an older version) goes once it has stood for a minute, so
// that a viewer starting at this moment has time to lock the folder it just made.
void RemoveAbandonedWorkingFolders(const QString& root, const QString& own)
{
    constexpr qint64 lockGraceSeconds = 60;
    const QFileInfoList folders =
        QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo& folder : folders) {
        const QString path = folder.absoluteFilePath();
        // This instance's own folder is compared by absolute path and never removed, even though
        // its lock is held by this same process.
        if (path == QFileInfo(own).absoluteFilePath())
            continue;
        const QString lockPath = WorkingFolderLock(path);
        // Only an unlocked folder is judged by age. A folder that has a lock file always goes on
        // to the lock test, however old it is.
        if (!QFileInfo::exists(lockPath) &&
            folder.lastModified().secsTo(QDateTime::currentDateTime()) < lockGraceSeconds)
            continue;
        QLockFile owner(lockPath);
        // With a stale time of 0 the age of the lock file never counts. Only the absence of its
        // owning process lets tryLock take the lock over, and that is what marks the folder as
        // abandoned.
        owner.setStaleLockTime(0);
        if (!owner.tryLock(0))
            continue; // a running viewer still uses it
        // The lock is released before removal because its file is one of the files being deleted.
        owner.unlock();
        QDir(path).removeRecursively();
    }
}

// Reads a configuration or template file. A file the reader could not read to its end
// raises the reader's error; one it read around damage (a tag never closed, the file
// cut short) is read all the same, and the damage comes back so that the user learns
// why the settings may not be those of the file.
QString ReadXmlFile(TXMLParser& parser, const QString& path, TXMLTag& root)
{
    // false means the file could not be read at all. true with a non-empty LastError is the
    // damaged case, and an empty LastError means a clean read.
    if (!parser.LoadFromFile(path, &root))
        throw EXMLException(parser.LastError());
    return parser.LastError();
}

// The report of damage the reader read around, unless an error came first.
QString WithDamage(const QString& report, const QString& damage)
{
    // Example: an empty report with damage "D" gives the EXMLException report for "D". A non-empty
    // report is returned as it is and the damage is dropped, because the earlier error is what the
    // user must see.
    return report.isEmpty() && !damage.isEmpty() ? ErrorReport(EXMLException(damage)) : report;
}

// Reading helpers: a missing element (or parent) leaves the value as it is.
const TXMLTag* Child(const TXMLTag* parent, const QString& name)
{
    // A null parent yields null, so when an element is missing anywhere in a chain of Child calls,
    // the ReadX helpers called on it leave their value unchanged.
    return parent ? parent->Items.FindTag(name) : nullptr;
}

void ReadText(const TXMLTag* parent, const QString& name, QString& value)
{
    if (const TXMLTag* tag = Child(parent, name))
        value = tag->GetText();
}

void ReadInteger(const TXMLTag* parent, const QString& name, int& value)
{
    if (const TXMLTag* tag = Child(parent, name))
        value = ReadIntegerText(tag->GetText());
}

QString Correction(const QString& name, const QString& text, int taken)
{
    // The translated text takes the setting's name, the file's text and the value actually used,
    // in that order.
    return Translate(u"@Einstellung %1 \"%2\" ist nicht verwendbar, es gilt %3@"_s)
        .arg(name, text, QString::number(taken));
}

// An integer setting whose value in the file may not serve: take gives the value used
// for what the file holds (none when that is no integer), and a value used other than
// the file's is said in corrections.
void ReadChecked(const TXMLTag* parent, const QString& name, int& value,
                 const std::function<int(std::optional<std::int32_t>)>& take, QStringList& corrections)
{
    const TXMLTag* tag = Child(parent, name);
    if (!tag)
        return;
    const QString text = tag->GetText();
    const std::optional<std::int32_t> read = TextToInteger(text);
    const int taken = take(read);
    // A missing optional never equals an int, so text that is no integer is always reported. An
    // integer is reported only when take changed it: for example, a read of 50 taken as 100 is
    // reported, and 200 taken as 200 is not.
    if (read != taken)
        corrections << Correction(name, text, taken);
    value = taken;
}

// A timer interval: none, not a number, below zero, or 0 where 0 is no "off" gives the
// default (what value holds before reading); one below minimum gives minimum.
void ReadInterval(const TXMLTag* parent, const QString& name, int& value, int minimum, bool zeroIsOff,
                  QStringList& corrections)
{
    // The fallback is captured before ReadChecked assigns to value. Examples: "-5" gives the
    // fallback; "0" gives 0 only where zeroIsOff is set and the fallback elsewhere; "abc" gives
    // the fallback; a positive number below minimum gives minimum. Each of these is reported as a
    // correction.
    const int fallback = value;
    ReadChecked(
        parent, name, value,
        [&](std::optional<std::int32_t> read) {
            if (read && *read == 0 && zeroIsOff)
                return 0;
            if (read && *read > 0)
                return qMax(*read, minimum);
            return fallback;
        },
        corrections);
}

void ReadBool(const TXMLTag* parent, const QString& name, bool& value)
{
    if (const TXMLTag* tag = Child(parent, name))
        value = TextToBool(tag->GetText());
}

void ReadColor(const TXMLTag* parent, const QString& name, TColor builtIn, TColor& value)
{
    if (const TXMLTag* tag = Child(parent, name))
        value = TextToColor(tag->GetText(), builtIn);
}

// The new element belongs to its parent.
TXMLTag* AddElement(TXMLTag* parent, const QString& name)
{
    return new TXMLTag(parent, name);
}

void AddValue(TXMLTag* parent, const QString& name, const QString& text)
{
    // As with AddElement, the new tag is left to its parent, which owns it.
    new TXMLTag(parent, name, text);
}

void AddValue(TXMLTag* parent, const QString& name, int value)
{
    AddValue(parent, name, QString::number(value));
}

void AddValue(TXMLTag* parent, const QString& name, bool value)
{
    AddValue(parent, name, BoolToText(value));
}

// No form of a NUL in the file is read back by every reader of it: such a value is
// refused, naming its setting, before anything is written.
void RefuseUnstorable(const TXMLTag& element)
{
    // This walks the tree depth first and throws at the first text child that holds a NUL. Both
    // callers run it before SaveToFile, so a refused value leaves the file on disk untouched.
    for (int i = 0; i < element.Items.Count(); ++i) {
        const TXMLBase* item = element.Items.Item(i);
        if (const auto* text = dynamic_cast<const TXMLText*>(item); text && text->Text.contains(QChar(0)))
            throw EInOutError(
                Translate(u"@Der Wert von %1 enthält ein Nullzeichen und kann nicht gespeichert werden@"_s)
                    .arg(element.Name));
        if (const auto* tag = dynamic_cast<const TXMLTag*>(item))
            RefuseUnstorable(*tag);
    }
}

TFontPitch TextToPitch(const QString& text)
{
    for (const auto& [pitch, name] : PitchNames) {
        // The comparison ignores case, so "FPFIXED" reads as fpFixed. Any other text throws, and
        // the exception leaves ReadFont, so the properties read after Pitch are not applied.
        if (text.compare(ViewText(name), Qt::CaseInsensitive) == 0)
            return pitch;
    }
    throw EConvertError(u"Invalid property value: "_s + text);
}

QString PitchToText(TFontPitch pitch)
{
    for (const auto& [value, name] : PitchNames) {
        if (value == pitch)
            return ViewText(name);
    }
    // This line is reached only for a pitch missing from the table, which is written as the first
    // entry.
    return ViewText(PitchNames[0].second);
}

// Member names joined by commas; brackets around the list are accepted too.
TFontStyles TextToStyle(const QString& text)
{
    // Example: " [fsBold, fsItalic] " is trimmed, its brackets stripped, then split and trimmed
    // per item, giving Bold|Italic. "[]" and "" give no style. "fsBold,," throws, because the
    // empty items match no name. An unmatched "[fsBold" keeps its bracket and throws too.
    QString list = text.trimmed();
    if (list.startsWith(u'[') && list.endsWith(u']'))
        list = list.mid(1, list.size() - 2).trimmed();
    TFontStyles styles;
    if (list.isEmpty())
        return styles;
    for (const QString& item : list.split(u',')) {
        const QString member = item.trimmed();
        bool known = false;
        for (const auto& [style, name] : StyleNames) {
            // A name given twice only sets the same flag again, and the case of the name does not
            // matter.
            if (member.compare(ViewText(name), Qt::CaseInsensitive) == 0) {
                styles |= style;
                known = true;
            }
        }
        if (!known)
            throw EConvertError(u"Invalid property element: "_s + member);
    }
    return styles;
}

QString StyleToText(TFontStyles styles)
{
    // The names follow StyleNames order, with no brackets or spaces: Bold|Underline gives
    // "fsBold,fsUnderline", and no style gives "".
    QStringList names;
    for (const auto& [style, name] : StyleNames) {
        if (styles.testFlag(style))
            names << ViewText(name);
    }
    return names.join(u',');
}

// A font colour without identifier is written in hexadecimal ("$00FF8040").
QString FontColorToText(TColor color)
{
    // Example: 0x8040 with no identifier gives "$00008040". value_or builds the hex text even when
    // an identifier exists, but then only the identifier is used.
    return ColorToIdent(color).value_or(
        u"$"_s + QString::number(static_cast<std::uint32_t>(color), 16).toUpper().rightJustified(8, u'0'));
}

QString OrientationToText(TOrientation orientation)
{
    return orientation == TOrientation::Landscape ? u"Landscape"_s : u"Portrait"_s;
}

// A text that names neither value reads as the default, Portrait.
TOrientation TextToOrientation(const QString& text)
{
    // Only the whole word counts, in any case: "landscape" reads as Landscape, while "Land" reads
    // as Portrait.
    return text.compare(u"Landscape"_s, Qt::CaseInsensitive) == 0 ? TOrientation::Landscape
                                                                  : TOrientation::Portrait;
}

} // namespace

TSvSettings::TSvSettings(QString* folderProblem) : InstanceGuid(QUuid::createUuid())
{
    // GetDataFolder always ends with '/', and chop(1) removes it before the folder is created and
    // stored.
    QString dataFolder = GetDataFolder();
    dataFolder.chop(1);
    ForceFolder(dataFolder, folderProblem);
    DataDir = dataFolder;
    const QString htmlRoot = DataDir + u"/html"_s;
    ForceFolder(htmlRoot, folderProblem);
    // The per-instance folder is named by this object's GUID, in braces and upper case, so two
    // viewers on one data folder never share a folder.
    const QString htmlDir = htmlRoot + u'/' + InstanceGuid.toString(QUuid::WithBraces).toUpper();
    ForceFolder(htmlDir, folderProblem);
    HtmlDir = htmlDir;
    // The lock is taken before the cleanup and held for the object's lifetime. Another viewer
    // running the same cleanup therefore finds this folder locked and leaves it alone.
    m_htmlLock = std::make_unique<QLockFile>(WorkingFolderLock(htmlDir));
    m_htmlLock->setStaleLockTime(0);
    m_htmlLock->tryLock(0);
    RemoveAbandonedWorkingFolders(htmlRoot, htmlDir);
    m_parser = std::make_unique<TXMLParser>();
}

TSvSettings::~TSvSettings()
{
    // The folder is unlocked first because its lock file is inside HtmlDir, which is removed next.
    if (m_htmlLock)
        m_htmlLock->unlock();
    if (!HtmlDir.isEmpty())
        QDir(HtmlDir).removeRecursively();
}

void TSvSettings::SetDefaults()
{
    // LoadSettings calls this first, so every element missing from the file keeps the value set
    // here. These are also the values ReadInterval falls back to.
    Left = 0;
    Height = 0;
    Top = 0;
    Width = 0;
    DBPath.clear();
    CLName.clear();
    UpdateInterval = 10000;
    UpdateInterval2 = 120000;
    DeactivateScreenSaver = false;
    MonitorNum = 0;
    ShowMainMenu = true;
    ShowResult = true;
    ShowStarterListe = false;
    ShowHTML = false;
    ShowTimeTable = false;
    ShowTextsAtNextStarter = true;
    ShowBreaksAtNextStarter = true;
    ShowTextsAtStarter = true;
    ShowBreaksAtStarter = true;
    RankingDoubleSpaced = false;
    ChangeView = false;
    ChangeViewInterval = 0;
    AutoScroll = false;
    AutoScrollInterval = 0;
    // The whole FTP record is reset first, so no host, user or password from an earlier load
    // survives. Only the port gets a value of its own.
    Ftp = RFtp{};
    Ftp.Port = 21;
    AutoUpdate = false;
    StyleSheet = u"Neon.css"_s;
    Language.clear();
    ResultByTimeTable = false;
    StartMinutesBefore = 0;
    Court.clear();
    Template.clear();
    Orientation = TOrientation::Portrait;
    Percentage = 66.66;
    ShowScoreboard = false;
    UpdateURL = DefaultUpdateURL();
    FeedPort = 0;
    FeedAddress = u"127.0.0.1"_s;
    StartWithDesktop = false;
    SetDefaultDesign();
}

void TSvSettings::SetDefaultDesign()
{
    Design = TDesign{};
}

QString TSvSettings::LoadSettings()
{
    SetDefaults();
    // The kept file and the corrections are cleared on each load, so a reload does not carry over
    // state from the previous file.
    m_keptFile.clear();
    m_corrections.clear();
    const QFileInfo info(ConfigFile);
    // A missing file gives no report and is not kept, so the first save creates it.
    if (!info.exists())
        return {};
    QString report;
    bool readAsSettings = false;
    // A path that exists but is not a regular file, such as a folder, is never read and falls
    // through to the kept case below.
    if (info.isFile()) {
        try {
            TXMLTag root;
            const QString damage = ReadXmlFile(*m_parser, ConfigFile, root);
            const bool hasSettings = root.Items.FindTag(u"settings"_s) != nullptr;
            // ReadSettingsTree still applies whatever a damaged file holds, but only a clean read
            // that has a settings element counts as settings.
            report = WithDamage(ReadSettingsTree(root), damage);
            readAsSettings = hasSettings && damage.isEmpty();
        } catch (const Exception& error) {
            report = ErrorReport(error);
        }
    }
    if (readAsSettings)
        return report;
    // Saving the defaults over it at exit would lose the show's settings for good,
    // or overwrite a table or picture given as the configuration file by mistake.
    m_keptFile = ConfigFile;
    // Example: a damaged file returns its damage report and is still kept; a folder or a file
    // without settings gives no report, so the message below says why it will not be saved.
    if (!report.isEmpty())
        return report;
    // The translated text carries "%s", filled by plain replacement rather than arg.
    return Translate(u"@Datei %s bleibt unverändert: Die Einstellungen werden nicht in sie gespeichert.@"_s)
        .replace(u"%s"_s, ConfigFile);
}

QString TSvSettings::ReadSettingsTree(const TXMLTag& root)
{
    const TXMLTag* settings = root.Items.FindTag(u"settings"_s);
    // Without settings, or (below) without Viewer, the read ends early. Everything except DBPath
    // then keeps its default, and no design template is loaded.
    if (!settings)
        return {};
    ReadText(Child(settings, u"Common"_s), u"DBPath"_s, DBPath);
    // A blank typed before or after the folder by hand would make it a folder that is not there.
    DBPath = TrimControls(DBPath).toString();
    const TXMLTag* viewer = Child(settings, u"Viewer"_s);
    if (!viewer)
        return {};

    ReadText(viewer, u"CLName"_s, CLName);
    // The two update intervals treat 0 as invalid. The view-change and scroll intervals further
    // down accept 0 as off. All four add their corrections to m_corrections.
    ReadInterval(viewer, u"UpdateInterval"_s, UpdateInterval, MinUpdateInterval, false, m_corrections);
    ReadInterval(viewer, u"UpdateInterval2"_s, UpdateInterval2, MinUpdateInterval2, false, m_corrections);
    ReadBool(viewer, u"DeactivateScreenSaver"_s, DeactivateScreenSaver);
    ReadInteger(viewer, u"MonitorNum"_s, MonitorNum);
    ReadBool(viewer, u"ShowMainMenu"_s, ShowMainMenu);
    ReadBool(viewer, u"ShowResult"_s, ShowResult);
    ReadBool(viewer, u"RankingDoubleSpaced"_s, RankingDoubleSpaced);
    ReadBool(viewer, u"ShowStarterListe"_s, ShowStarterListe);
    ReadBool(viewer, u"ShowHTML"_s, ShowHTML);
    ReadBool(viewer, u"ShowTimeTable"_s, ShowTimeTable);
    ReadBool(viewer, u"ShowTextsAtNextStarter"_s, ShowTextsAtNextStarter);
    ReadBool(viewer, u"ShowBreaksAtNextStarter"_s, ShowBreaksAtNextStarter);
    ReadBool(viewer, u"ShowTextsAtStarter"_s, ShowTextsAtStarter);
    ReadBool(viewer, u"ShowBreaksAtStarter"_s, ShowBreaksAtStarter);
    ReadBool(viewer, u"ChangeView"_s, ChangeView);
    ReadInterval(viewer, u"ChangeViewInterval"_s, ChangeViewInterval, MinViewInterval, true, m_corrections);
    ReadBool(viewer, u"AutoScroll"_s, AutoScroll);
    ReadInterval(viewer, u"AutoScrollInterval"_s, AutoScrollInterval, MinViewInterval, true, m_corrections);
    ReadBool(viewer, u"AutoUpdate"_s, AutoUpdate);
    ReadText(viewer, u"Language"_s, Language);
    ReadBool(viewer, u"ResultByTimeTable"_s, ResultByTimeTable);
    ReadChecked(
        viewer, u"StartMinutesBefore"_s, StartMinutesBefore,
        [](std::optional<std::int32_t> read) {
            // A number outside plus or minus MaxStartMinutesBefore is clamped to the nearer bound,
            // and text that is no integer gives 0. Either case is reported as a correction.
            return read ? qBound(-MaxStartMinutesBefore, *read, MaxStartMinutesBefore) : 0;
        },
        m_corrections);
    ReadText(viewer, u"Court"_s, Court);

    const TXMLTag* size = Child(viewer, u"Size"_s);
    // Without a Size element all four values stay as they were, because Child returns null.
    ReadInteger(size, u"Top"_s, Top);
    ReadInteger(size, u"Left"_s, Left);
    ReadInteger(size, u"Height"_s, Height);
    ReadInteger(size, u"Width"_s, Width);

    const TXMLTag* ftp = Child(viewer, u"FTP"_s);
    ReadText(ftp, u"Host"_s, Ftp.Host);
    ReadInteger(ftp, u"Port"_s, Ftp.Port);
    ReadText(ftp, u"Username"_s, Ftp.Username);
    if (const TXMLTag* password = Child(ftp, u"Password"_s))
        Ftp.Password = DecodePassword(password->GetText());
    // Uploading without a server cannot work: it is switched off while reading.
    if (const TXMLTag* upload = Child(ftp, u"Upload"_s)) {
        // Host is read above, before Upload, so this check sees the file's host. A host of only
        // blanks or control characters counts as none. Without an Upload element, Upload keeps the
        // value it got from RFtp{}.
        const bool hasHost = !TrimControls(Ftp.Host).isEmpty();
        Ftp.Upload = TextToBool(upload->GetText()) && hasHost;
    }
    ReadText(ftp, u"DefaultDirectory"_s, Ftp.DefaultDirectory);
    ReadText(ftp, u"HostKey"_s, Ftp.HostKey);
    ReadText(ftp, u"TlsTrust"_s, Ftp.TlsTrust);

    ReadText(Child(viewer, u"HTML"_s), u"StyleSheet"_s, StyleSheet);
    ReadText(viewer, u"UpdateURL"_s, UpdateURL);

    const TXMLTag* design = Child(viewer, u"Design"_s);
    ReadText(design, u"Template"_s, Template);
    const TXMLTag* result = Child(design, u"Result"_s);
    if (const TXMLTag* orientation = Child(result, u"Orientation"_s))
        Orientation = TextToOrientation(orientation->GetText());
    if (const TXMLTag* percentage = Child(result, u"Percentage"_s))
        Percentage = TextToFloat(percentage->GetText()).value_or(66.66);
    ReadBool(viewer, u"ShowScoreboard"_s, ShowScoreboard);

    const TXMLTag* feed = Child(viewer, u"Feed"_s);
    ReadInteger(feed, u"Port"_s, FeedPort);
    ReadText(feed, u"Address"_s, FeedAddress);
    ReadBool(viewer, u"StartWithDesktop"_s, StartWithDesktop);

    // The Template element was read above. An empty one means the default template, and a path
    // that is not a file leaves the built-in design with no report. The template's report becomes
    // the report of the whole settings read.
    if (Template.isEmpty())
        Template = GetDefaultTemplateFile();
    if (QFileInfo(Template).isFile())
        return LoadDesignTemplate(Template);
    SetDefaultDesign();
    return {};
}

void TSvSettings::SaveSettings() const
{
    // The tree is built on the stack, and every element added below is owned by it, so nothing
    // outlives this call.
    TXMLTag settings(nullptr, u"settings"_s);
    AddValue(AddElement(&settings, u"Common"_s), u"DBPath"_s, DBPath);
    TXMLTag* viewer = AddElement(&settings, u"Viewer"_s);
    AddValue(viewer, u"CLName"_s, CLName);
    AddValue(viewer, u"UpdateInterval"_s, UpdateInterval);
    AddValue(viewer, u"UpdateInterval2"_s, UpdateInterval2);
    AddValue(viewer, u"DeactivateScreenSaver"_s, DeactivateScreenSaver);
    AddValue(viewer, u"MonitorNum"_s, MonitorNum);
    AddValue(viewer, u"ShowMainMenu"_s, ShowMainMenu);
    AddValue(viewer, u"ShowResult"_s, ShowResult);
    AddValue(viewer, u"RankingDoubleSpaced"_s, RankingDoubleSpaced);
    AddValue(viewer, u"ShowStarterListe"_s, ShowStarterListe);
    AddValue(viewer, u"ShowHTML"_s, ShowHTML);
    AddValue(viewer, u"ShowTimeTable"_s, ShowTimeTable);
    AddValue(viewer, u"ShowTextsAtNextStarter"_s, ShowTextsAtNextStarter);
    AddValue(viewer, u"ShowBreaksAtNextStarter"_s, ShowBreaksAtNextStarter);
    AddValue(viewer, u"ShowTextsAtStarter"_s, ShowTextsAtStarter);
    AddValue(viewer, u"ShowBreaksAtStarter"_s, ShowBreaksAtStarter);
    AddValue(viewer, u"ChangeView"_s, ChangeView);
    AddValue(viewer, u"ChangeViewInterval"_s, ChangeViewInterval);
    AddValue(viewer, u"AutoScroll"_s, AutoScroll);
    AddValue(viewer, u"AutoScrollInterval"_s, AutoScrollInterval);
    AddValue(viewer, u"AutoUpdate"_s, AutoUpdate);
    AddValue(viewer, u"Language"_s, Language);
    AddValue(viewer, u"ResultByTimeTable"_s, ResultByTimeTable);
    AddValue(viewer, u"StartMinutesBefore"_s, StartMinutesBefore);
    AddValue(viewer, u"Court"_s, Court);

    TXMLTag* size = AddElement(viewer, u"Size"_s);
    AddValue(size, u"Top"_s, Top);
    AddValue(size, u"Left"_s, Left);
    AddValue(size, u"Height"_s, Height);
    AddValue(size, u"Width"_s, Width);

    TXMLTag* ftp = AddElement(viewer, u"FTP"_s);
    AddValue(ftp, u"Host"_s, Ftp.Host);
    AddValue(ftp, u"Port"_s, Ftp.Port);
    AddValue(ftp, u"Username"_s, Ftp.Username);
    AddValue(ftp, u"Password"_s, EncodePassword(Ftp.Password));
    AddValue(ftp, u"Upload"_s, Ftp.Upload);
    AddValue(ftp, u"DefaultDirectory"_s, Ftp.DefaultDirectory);
    AddValue(ftp, u"HostKey"_s, Ftp.HostKey);
    AddValue(ftp, u"TlsTrust"_s, Ftp.TlsTrust);

    AddValue(AddElement(viewer, u"HTML"_s), u"StyleSheet"_s, StyleSheet);

    TXMLTag* design = AddElement(viewer, u"Design"_s);
    AddValue(design, u"Template"_s, Template);
    TXMLTag* result = AddElement(design, u"Result"_s);
    AddValue(result, u"Orientation"_s, OrientationToText(Orientation));
    AddValue(result, u"Percentage"_s, FloatToText(Percentage));
    // Added after the elements every viewer knows, so they stay as they were.
    AddValue(viewer, u"ShowScoreboard"_s, ShowScoreboard);
    AddValue(viewer, u"UpdateURL"_s, UpdateURL);
    TXMLTag* feed = AddElement(viewer, u"Feed"_s);
    AddValue(feed, u"Port"_s, FeedPort);
    AddValue(feed, u"Address"_s, FeedAddress);
    AddValue(viewer, u"StartWithDesktop"_s, StartWithDesktop);

    // The check comes after the tree is built but before anything is written. The kept file is
    // never overwritten, but after ConfigFile is pointed at another path, saving goes ahead.
    if (!m_keptFile.isEmpty() && m_keptFile == ConfigFile)
        throw EInOutError(
            Translate(u"@Datei %s wurde nicht als Einstellungen gelesen und wird nicht überschrieben@"_s)
                .replace(u"%s"_s, ConfigFile));
    RefuseUnstorable(settings);

    m_parser->SaveToFile(&settings, ConfigFile, true, true);
}

QString TSvSettings::LoadDesignTemplate(const QString& path)
{
    // A path that is not a file changes nothing: Template and Design stay as they were.
    if (!QFileInfo(path).isFile())
        return {};
    // Template is set before reading, so even a failed read keeps the chosen path for the next
    // save. Design is not reset here, so any property the template lacks keeps the value it held
    // before.
    Template = path;
    try {
        TXMLTag root;
        const QString damage = ReadXmlFile(*m_parser, path, root);
        // A file whose root is not svclr leaves the design unchanged, and only damage, if any, is
        // reported.
        if (const TXMLTag* svclr = root.Items.FindTag(u"svclr"_s))
            ReadDesign(*svclr);
        return WithDamage(QString(), damage);
    } catch (const Exception& error) {
        return ErrorReport(error);
    }
}

void TSvSettings::SaveDesignTemplate(const QString& path) const
{
    TXMLTag svclr(nullptr, u"svclr"_s);
    // WriteDesign produces the same svclr/Design layout that ReadDesign expects, so a saved
    // template loads back.
    WriteDesign(svclr);
    RefuseUnstorable(svclr);
    m_parser->SaveToFile(&svclr, path, true, true);
}

void TSvSettings::ReadDesign(const TXMLTag& element)
{
    const TXMLTag* design = element.Items.FindTag(u"Design"_s);
    if (!design)
        return;
    if (const TXMLTag* font = design->Items.FindTag(u"Font"_s))
        ReadFont(Design.Font, *font);
    // For each colour the built-in value is passed to ReadColor alongside the text.
    const TDesign builtIn;
    ReadColor(design, u"BackgroundColor"_s, builtIn.BackgroundColor, Design.BackgroundColor);
    ReadColor(design, u"FontColorHighlighted"_s, builtIn.FontColorHighlighted, Design.FontColorHighlighted);
    ReadColor(design, u"BackgroundColorHighlighted"_s, builtIn.BackgroundColorHighlighted,
              Design.BackgroundColorHighlighted);
    ReadColor(design, u"FontColorCaption"_s, builtIn.FontColorCaption, Design.FontColorCaption);
    ReadColor(design, u"BackgroundColorCaption"_s, builtIn.BackgroundColorCaption,
              Design.BackgroundColorCaption);
}

void TSvSettings::WriteDesign(TXMLTag& parent) const
{
    TXMLTag* design = AddElement(&parent, u"Design"_s);
    WriteFont(Design.Font, *AddElement(design, u"Font"_s));
    AddValue(design, u"BackgroundColor"_s, ColorToText(Design.BackgroundColor));
    AddValue(design, u"FontColorHighlighted"_s, ColorToText(Design.FontColorHighlighted));
    AddValue(design, u"BackgroundColorHighlighted"_s, ColorToText(Design.BackgroundColorHighlighted));
    AddValue(design, u"FontColorCaption"_s, ColorToText(Design.FontColorCaption));
    AddValue(design, u"BackgroundColorCaption"_s, ColorToText(Design.BackgroundColorCaption));
}

// The properties are read in this order, each as soon as it is found, so that a bad
// Pitch or Style leaves the ones before it applied. Size after Height: the size in
// points decides.
void TSvSettings::ReadFont(TFont& font, const TXMLTag& element)
{
    if (const TXMLTag* charset = element.Items.FindTag(u"Charset"_s))
        font.Charset = ReadIntegerText(charset->GetText()) & 0xFF; // a byte, as the font holds it
    ReadColor(&element, u"Color"_s, 0, font.Color);
    ReadInteger(&element, u"Height"_s, font.Height);
    ReadText(&element, u"Name"_s, font.Name);
    if (const TXMLTag* pitch = element.Items.FindTag(u"Pitch"_s))
        font.Pitch = TextToPitch(pitch->GetText());
    if (const TXMLTag* size = element.Items.FindTag(u"Size"_s))
        font.SetSize(ReadIntegerText(size->GetText()));
    if (const TXMLTag* style = element.Items.FindTag(u"Style"_s))
        font.Style = TextToStyle(style->GetText());
}

void TSvSettings::WriteFont(const TFont& font, TXMLTag& element)
{
    AddValue(&element, u"Charset"_s, font.Charset);
    AddValue(&element, u"Color"_s, FontColorToText(font.Color));
    AddValue(&element, u"Height"_s, font.Height);
    AddValue(&element, u"Name"_s, font.Name);
    AddValue(&element, u"Pitch"_s, PitchToText(font.Pitch));
    // Size is derived from Height, and on reading it overrides Height, so a height with no whole
    // point size can shift. For example, -14 is written as Size 11 (10.5 rounded away from zero)
    // and reads back as -15.
    AddValue(&element, u"Size"_s, font.Size());
    AddValue(&element, u"Style"_s, StyleToText(font.Style));
}

QString TSvSettings::ClientFilter() const
{
    // Client names come from the user: quoted so they stay inside the literal. Blanks
    // alone name no client, like an empty text, and must not leave the query without
    // its condition.
    QStringList conditions;
    for (const QString& name : SplitNames(CLName))
        conditions << u"CLNAME="_s + QuotedSql(name);
    if (conditions.isEmpty())
        return u"CLNAME=''"_s;
    return conditions.join(u" OR "_s);
}

int StartSecondsBefore(int minutes)
{
    // It clamps to the same bounds the reader uses. Example: 5 minutes gives 300 seconds.
    return qBound(-MaxStartMinutesBefore, minutes, MaxStartMinutesBefore) * 60;
}

QString DefaultUpdateURL()
{
    return u"https://update.zq-turnier.de/sviewer/"_s;
}

QString GetDataFolder()
{
    // The environment variable overrides the platform's standard data location.
    QString folder = qEnvironmentVariable("SVIEWER_DATA_DIR");
    if (folder.isEmpty()) {
#ifdef Q_OS_WIN
        const QString common = qEnvironmentVariable("ProgramData");
#else
        QString common = qEnvironmentVariable("XDG_DATA_HOME");
        if (common.isEmpty())
            common = QDir::homePath() + u"/.local/share"_s;
#endif
        folder = common + u"/ZQ/Turnier"_s;
    }
    // Example: "C:\Data\\" becomes "C:/Data" and is returned as "C:/Data/". The constructor relies
    // on this single trailing '/'.
    folder = QDir::fromNativeSeparators(folder);
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder + u'/';
}

QString GetDefaultConfigFile()
{
    // No separator is added because the data folder already ends with '/'.
    return GetDataFolder() + u"SViewer.svcfg"_s;
}

QString GetTemplateFolder()
{
    return TemplateFolderOf(ProgramDataFolder());
}

QString TemplateFolderOf(const QString& programFolder)
{
    return programFolder + u"/templates"_s;
}

QString GetDefaultTemplateFile()
{
    return GetTemplateFolder() + u"/default.svclr"_s;
}

bool IsConfigFile(const QString& path, QString* message)
{
    // report always returns false, so each failure path is a single return that also sets the
    // message.
    const auto report = [&](const QString& text) {
        if (message)
            *message = text;
        return false;
    };
    if (message)
        message->clear();
    if (!QFileInfo(path).isFile())
        return report(Translate(u"@Datei %s existiert nicht@"_s).replace(u"%s"_s, path));
    try {
        TXMLParser parser;
        TXMLTag root;
        const QString damage = ReadXmlFile(parser, path, root);
        const TXMLTag* settings = root.Items.FindTag(u"settings"_s);
        if (!settings)
            return damage.isEmpty() ? false : report(damage);
        if (!settings->Items.FindTag(u"Viewer"_s))
            return report(
                Translate(u"@Datei %s ist keine SViewer-Konfigurationsdatei@"_s).replace(u"%s"_s, path));
        return true;
    } catch (const Exception& error) {
        // Only the message is returned here, not the class-prefixed report the loaders build.
        return report(error.Message());
    }
}

QString ScramblePassword(const QString& text)
{
    QString result = text;
    // The XOR with one key undoes itself: scrambling twice gives the original text. Only the low
    // byte of each UTF-16 unit changes, so surrogate halves stay surrogate halves.
    for (QChar& ch : result)
        ch = QChar(static_cast<char16_t>(ch.unicode() ^ PasswordKey));
    return result;
}

// The scrambled text is taken as its UTF-8 bytes, so that any character survives.
QString EncodePassword(const QString& scrambled)
{
    // The bytes are cut into six-bit groups, as in base64 but with the private alphabet and no
    // padding. For example, three bytes give four characters, and one byte 0x41 gives indices 16
    // and 16.
    const QByteArray bytes = scrambled.toUtf8();
    QString result;
    std::uint32_t bits = 0;
    int bitCount = 0;
    for (const char byte : bytes) {
        bits = (bits << 8) | static_cast<std::uint8_t>(byte);
        bitCount += 8;
        while (bitCount >= 6) {
            bitCount -= 6;
            result += QChar(PasswordAlphabet[(bits >> bitCount) & 0x3F]);
        }
        // Only the bits not yet written are kept, so bits never holds more than 13 bits and cannot
        // overflow.
        bits &= (1u << bitCount) - 1;
    }
    if (bitCount > 0)
        result += QChar(PasswordAlphabet[(bits << (6 - bitCount)) & 0x3F]);
    return result;
}

QString DecodePassword(const QString& encoded)
{
    QByteArray bytes;
    std::uint32_t bits = 0;
    int bitCount = 0;
    for (const QChar ch : encoded) {
        const std::size_t index = PasswordAlphabet.find(ch.unicode());
        // Decoding stops at the first character outside the alphabet, and the rest of the text is
        // ignored.
        if (index == std::u16string_view::npos)
            break;
        bits = (bits << 6) | static_cast<std::uint32_t>(index);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes += static_cast<char>((bits >> bitCount) & 0xFF);
        }
        // Bits left over at the end, fewer than eight, are the encoder's zero padding and are
        // dropped: "16, 16" yields only the byte 0x41.
        bits &= (1u << bitCount) - 1;
    }
    return QString::fromUtf8(bytes);
}

} // namespace sv
