#pragma once
// The server paths the tests expect, written as the demo back-end records them.

#include <QString>

// `path` ("/orders/…") under the API's prefix, as the back-end's request log holds it.
inline QString api(const QString& path) { return QStringLiteral("/api/v2") + path; }
