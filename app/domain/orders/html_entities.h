#pragma once
// Order comments typed into web forms reach us with their characters escaped ("Caf&eacute;",
// "Tom &amp; Jerry", "l&#39;entr&#xE9;e"). The till shows them as the customer wrote them.

#include <QString>

// `text` with its character references replaced: numeric ones ("&#233;", "&#xE9;", the ";" optional)
// and the named ones of the HTML5 table (the legacy names also without their ";", longest name
// first), as a browser reads them in text. A reference that names nothing stays as it is.
QString decodeHtmlEntities(const QString& text);
