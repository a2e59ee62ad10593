/*
 * Makes sure the update shows no untranslated text. `ShownTexts` runs the same checks, downloads
 * and failures in one language and collects every line shown, through `TextPrompts` and the
 * progress signals. The test runs it in German and in English and compares the results line by
 * line by position.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include "QtPrinters.h"
#include "TestPaths.h"
#include "UpdateServer.h"
#include "i18n/Translation.h"
#include "update/AutoUpdate.h"
#include "update/UpdatePrompts.h"

using namespace Qt::StringLiterals;
using namespace sv;
using sv::test::TUpdateServer;

namespace {

// Keeps every text the update shows, line by line.
class TextPrompts final : public TUpdatePrompts
{
public:
    // The reason goes only to the log, so it is not compared.
    void ReportError(const QString& text, const QString&) override { Add(text); }
    void LogRefusal(const QString&) override {}
    void ShowNoUpdate(const QString& message) override { Add(message); }
    bool ShowNewVersion(const QString& message, const QString& changes) override
    {
        Add(message);
        Add(changes);
        return true;
    }
    QString AskTarget(const QString&, const QString& fileName) override
    {
        // Every save lands in `Folder` under the offered name, so no dialog is needed.
        return QDir(Folder).filePath(fileName);
    }

    void Add(const QString& text) { Lines.append(text.split(u'\n')); }

    QString Folder;
    QStringList Lines;
};

// Every text of a check, its download and its failures, in one language.
QStringList ShownTexts(const QString& language, TUpdateServer& server, const QString& folder)
{
    SwitchLanguage(language);
    TextPrompts prompts;
    prompts.Folder = folder;
    const QByteArray setup = server.WriteSetup(u"setup.exe"_s, 1000);
    // A correct, a null and a wrong checksum, so the success text and both checksum failure texts
    // are shown.
    for (const QByteArray& sha256 :
         {TUpdateServer::Sha256(setup), QByteArray(), TUpdateServer::Sha256("other")}) {
        server.WriteInfo(u"9.0.0.0"_s, u"setup.exe"_s, sha256);
        TAutoUpdate update(prompts);
        QObject::connect(&update, &TAutoUpdate::DownloadStarted,
                         [&](const QString& text) { prompts.Add(text); });
        QObject::connect(&update, &TAutoUpdate::SizeText, [&](const QString& text) { prompts.Add(text); });
        QObject::connect(&update, &TAutoUpdate::ResultText, [&](const QString& text, bool) {
            prompts.Add(text);
            // Every outcome page is answered with Cancel one turn later, so even a verified
            // download is never finished.
            QTimer::singleShot(0, &update, &TAutoUpdate::CancelDownload);
        });
        update.SetUpdateURL(server.Url());
        update.SetInfoFile(u"update.ini"_s);
        update.ShowNoUpdate();
        update.OfferUpdate();
    }
    // A missing information file adds its load-error text.
    TAutoUpdate missing(prompts);
    missing.SetUpdateURL(server.Url());
    missing.SetInfoFile(u"nowhere.ini"_s);
    // Switches back before returning, so the chosen language does not carry over into later tests.
    SwitchLanguage(u"C"_s);
    return prompts.Lines;
}

TEST(UpdateTextsTest, EveryTextHasItsEnglishTranslation)
{
    SetLocaleFolder(sv::test::stageDir() + u"/locale"_s);
    TUpdateServer server;
    QTemporaryDir folder;
    ASSERT_TRUE(server.Start());
    const QStringList german = ShownTexts(u"de"_s, server, folder.path());
    const QStringList english = ShownTexts(u"en"_s, server, folder.path());
    SetLocaleFolder(QString());

    // Lines are paired by position, so both runs must show the same number of lines.
    ASSERT_EQ(german.size(), english.size());
    // Three Latin letters in a row mark a line that holds words worth comparing.
    static const QRegularExpression words(u"[A-Za-z]{3}"_s);
    int compared = 0;
    for (qsizetype i = 0; i < german.size(); ++i) {
        // Lines of only versions, numbers and addresses read the same in both.
        if (!german[i].contains(words) || german[i].startsWith(u"http"_s))
            continue;
        ++compared;
        EXPECT_NE(german[i], english[i]) << "not translated: " << german[i].toStdString();
    }
    // A floor of 15 compared lines, so the test cannot pass on a run that showed almost nothing.
    EXPECT_GE(compared, 15);
}

} // namespace
