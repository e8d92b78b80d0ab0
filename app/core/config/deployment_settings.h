#pragma once
// What differs from one deployment to another, in one place: the constant piece of the
// configuration key (a secret shared with the provisioning service), the provisioning address, the
// real-time and kiosk domains, the download site, the image host, the address pinged to tell
// whether the internet is reachable (the server's own ping when unset) and a content-delivery
// network's small file whose ping time the device metadata reports. None of them is written in the
// source.
//
// Read from a JSON file, then overridden by the environment:
//   file: $POS_DEPLOYMENT_SETTINGS, else "deployment.json" in the store folder (documents/pos on a
//         desktop), else "deployment.json" next to the executable;
//   keys / variables: "config_key_piece" POS_CONFIG_KEY_PIECE, "provisioning_url"
//         POS_PROVISIONING_URL, "realtime_url" POS_REALTIME_URL, "kiosk_domain" POS_KIOSK_DOMAIN,
//         "download_url" POS_DOWNLOAD_URL, "image_host" POS_IMAGE_HOST, "ping_url" POS_PING_URL, "cdn_ping_url"
//         POS_CDN_PING_URL, "counter_customer_email" POS_COUNTER_CUSTOMER_EMAIL (the e-mail of the
//         organisation's anonymous counter customer, who counts as no customer at all).

#include <QJsonObject>
#include <QString>
#include <QStringList>

struct DeploymentSettings
{
    QString configKeyPiece;
    QString provisioningUrl;
    QString realtimeUrl;
    QString kioskDomain;
    QString downloadUrl;
    QString imageHost;
    QString pingUrl;
    QString cdnPingUrl;
    QString counterCustomerEmail;

    // The settings in force, read on first use.
    static const DeploymentSettings& current();
    // Replaces the settings in force (tests, or a host that knows better).
    static void setForTests(DeploymentSettings settings);
    // Forgets the settings in force: the next current() reads the file and environment again.
    static void reload();

    // The file and environment as they are now.
    static DeploymentSettings load();
    // The settings of one JSON object (the file's keys above); missing keys stay empty.
    static DeploymentSettings fromJson(const QJsonObject& object);
    // Where the file is looked for, in order.
    static QStringList candidateFiles();
};
