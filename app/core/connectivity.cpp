#include "core/connectivity.h"

#include "core/log.h"

#include <QJsonObject>
#include <QNetworkInformation>

ConnectivityWatcher::ConnectivityWatcher(QObject* parent) : QObject(parent)
{
    if (!QNetworkInformation::loadDefaultBackend())
        return; // no backend on this system: nothing reports connectivity, nothing is logged
    auto* info = QNetworkInformation::instance();
    connect(info, &QNetworkInformation::reachabilityChanged, this, [this](QNetworkInformation::Reachability r) {
        switch (r) {
        case QNetworkInformation::Reachability::Disconnected:
            onConnectivityChanged(State::None, QStringLiteral("ConnectivityResult.none"));
            break;
        case QNetworkInformation::Reachability::Unknown:
            onConnectivityChanged(State::Unknown, QStringLiteral("unknown"));
            break;
        default:
            onConnectivityChanged(State::Connected, QStringLiteral("connected"));
            break;
        }
    });
}

void ConnectivityWatcher::onConnectivityChanged(State state, const QString& description)
{
    if (state == State::None)
        pushLog(QStringLiteral("POS: Perte de connexion"), QJsonObject{{QStringLiteral("result"), description}});
}
