#pragma once

#include <QLocale>
#include <QString>

namespace sv {

// While it lives, Translate, TranslateInDomain, CurrentLanguage and the default
// locale's number and date formats work in code (texts built for a reader who chose
// another language, such as a web page's); Qt's own texts stay. Scopes nest; each
// restores what was before it.
class TLanguageScope final
{
public:
    explicit TLanguageScope(const QString& code);
    ~TLanguageScope();
    TLanguageScope(const TLanguageScope&) = delete;
    TLanguageScope& operator=(const TLanguageScope&) = delete;

private:
    QString m_previous;
    QLocale m_previousLocale;
};

} // namespace sv
