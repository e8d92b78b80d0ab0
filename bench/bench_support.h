#pragma once
// What every benchmark program needs before it touches the app: an application object for the event
// loop, and a documents folder of its own so that the store never lands in the user's.

#include <QString>

// Makes the application object once (the benchmarks' main is Google Benchmark's).
void ensureApplication();
// The same, for benchmarks that draw widgets: false when a plain core application was made first.
bool ensureWidgetApplication();

// A desktop profile over `folder`, after ensureApplication().
void useDocumentsFolder(const QString& folder);
// The same, with the store's boxes opened in it.
void openStoreIn(const QString& folder);
