#pragma once
// What every benchmark program needs before it touches the app: an application object for the event
// loop, and a documents folder of its own so that the store never lands in the user's.
//
// Every benchmark measures the whole process's CPU time (MeasureProcessCPUTime): its CPU column is the
// app's own part, all threads counted, and Time less CPU is what the app spent waiting (the demo
// back-end on loopback runs in a process of its own, the disk, timers).

#include <QString>

#include <functional>

// Makes the application object once (the benchmarks' main is Google Benchmark's).
void ensureApplication();
// The same, for benchmarks that draw widgets: false when a plain core application was made first.
bool ensureWidgetApplication();

// A desktop profile over `folder`, after ensureApplication().
void useDocumentsFolder(const QString& folder);
// The same, with the store's boxes opened in it.
void openStoreIn(const QString& folder);

// Runs the event loop until `done` holds or `timeoutMs` have passed, sleeping between events: a wait
// for an answer must not spin, or the spinning counts as the app's own CPU time. What `done` says at
// the end.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000);
