#pragma once

#include <QString>
#include <QStringList>

namespace sv {

// Message ids ("@Einstellungen@", "{Ergebnis}") translated through GNU gettext
// catalogues: <locale folder>/<code>/LC_MESSAGES/<domain>.mo, where a code such
// as de_DE falls back to the catalogue of its first two letters (de). An id
// without translation comes back unchanged, markers included.
// Everything here runs on the user-interface thread.

// The text of id in the current language, domain "default".
QString Translate(const QString& id);
// The form of a text for the count n in the current language, domain "default":
// the catalogue's plural entry for singularId; without one, singularId for 1 and
// pluralId otherwise.
QString TranslatePlural(const QString& singularId, const QString& pluralId, qint64 n);
// The same in the domain "default", "languagecodes" or "update".
QString TranslateInDomain(const QString& domain, const QString& id);
// From now on every domain uses the catalogues of code; a code without
// catalogues shows the ids. Qt's own texts (dialog buttons) follow through Qt's
// translations where the system has them, and QLocale() formats numbers, dates,
// times, day and month names as the language writes them (C for a code Qt does not know).
void SwitchLanguage(const QString& code);
// The language a start uses: configured when the settings name one; otherwise the
// environment's language when our catalogues serve it, and English when they do not
// (LANG=C, POSIX or a language we ship nothing for), so that no id reaches the screen.
QString StartLanguage(const QString& configured);
// The code in use; before the first switch, EnvironmentLanguage().
QString CurrentLanguage();
// Codes (small letters, each once) of the locale folder's sub-folders that hold
// the domain's catalogue.
QStringList LanguagesOfDomain(const QString& domain);

// The language the program starts with: LANG cut before its first "."; when
// LANG is empty, the user's locale as language_COUNTRY ("no" becomes "nb");
// when that has no country, on Windows the code of the thread's language id,
// elsewhere "C".
QString EnvironmentLanguage();
// Windows language id to code (1031 -> de_DE, 1033 -> en_US, 2057 -> en_GB);
// "C" for an id without code.
QString LanguageIdToCode(int languageId);

// The program folder's "locale" folder, unless set otherwise.
QString LocaleFolder();
// Reads catalogues from folder from now on (tests, other installations); an
// empty folder restores the default.
void SetLocaleFolder(const QString& folder);

} // namespace sv
