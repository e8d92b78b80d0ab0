#pragma once
// Texts the server stores with HTML character references ("&amp;", "&#39;", "&#x2019;"). Decoding
// only turns the references back into characters: tags stay as they are typed ("<b>x</b>" stays
// that text), and the result is still shown as plain text.

#include <QString>

// The text with its named and numeric character references decoded; an unknown or malformed
// reference is left as written.
QString decodeHtmlEntities(const QString& text);
