#pragma once
// Writes one log entry each time the device loses every network connection.

#include <QObject>

class ConnectivityWatcher : public QObject
{
    Q_OBJECT
public:
    explicit ConnectivityWatcher(QObject* parent = nullptr);

    enum class State { Unknown, None, Connected };
    // Entry point of the platform's reports (and of tests).
    void onConnectivityChanged(State state, const QString& description);
};
