#pragma once
// The solid icons of the shipped icon font by name, and the reading of the icon class texts that the
// server sends ("fas fa-truck-fast").

#include <QString>
#include <QStringView>

#include <optional>

namespace app_icons {

// Lower camel case name of a class text: the opening style word "fas" and the "fa-" prefix are
// dropped, blanks, ".", "/", "_", "\" and "-" separate words, and a capital starts a word unless the
// whole text is in capitals. "fas fa-alarm-clock" -> "alarmClock".
QString solidName(QStringView classText);

// Code point of a solid icon by its lower camel case name ("truckFast"); nothing for an unknown name.
std::optional<char32_t> solid(QStringView name);

// The solid icon of a class text as the server sends it; nothing when the name is unknown or empty.
std::optional<char32_t> getIconSolid(QStringView classText);

// The icon as text, ready for a label in the icon font.
inline QString glyph(char32_t codePoint) { return QString::fromUcs4(&codePoint, 1); }

} // namespace app_icons
