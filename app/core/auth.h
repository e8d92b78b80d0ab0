#pragma once
#include <QString>
#include <optional>

// The stored user token, or nothing. Any stored text, the empty one included, counts as logged in.
std::optional<QString> isLoggedIn();
