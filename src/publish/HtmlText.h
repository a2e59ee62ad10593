#pragma once

#include <QString>

namespace sv {

// A text of the database or the settings made safe for a page: "&", "<", ">" and
// '"' become entities, so a rider's name can never add markup to the page.
QString HtmlEscape(const QString& text);

// HtmlEscape, then the umlauts and "ß" as their named entities and every blank as
// "&nbsp;", as most texts of the pages are written.
QString HtmlText(const QString& text);

} // namespace sv
