#pragma once
// Crash reporting on the terminals, set up once at start-up against our own reporting service
// (core/crash/crash_reporter.h). Desktops start none.

#include <QCoroTask>
#include <QJsonValue>

// Sets up crash reporting; never fails towards its caller (without options for the platform, or a
// folder to keep reports in, the app runs on without it).
QCoro::Task<void> initFirebase();

// Whether uncaught errors reach the crash-reporting service in this process.
bool crashReportingEnabled();

// The logged-in user's keys for every later report: the user's "_id" as the user identifier, and the
// custom keys "email", "username" and "pos_system" ({"base_url", "serial_number"} as JSON text).
// Nothing when crash reporting is not started.
void setCrashReportingUser(const QJsonValue& user, const QString& baseUrl, const QString& serialNumber);
