// The kiosk address printed on an order's QR ticket: the organisation's own setting when it has
// one, else the default built from its reference and the deployment's kiosk domain.
#include "core/config/deployment_settings.h"
#include "core/store/hive_helper.h"
#include "domain/kiosk_link.h"
#include "support/test_env.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

TEST(KioskLink, TheSettingOrTheDefaultBuiltFromTheReference)
{
    struct Case
    {
        QJsonValue setting; // undefined: not in the config box
        QString expectedBase;
    };
    const Case cases[] = {
        {QJsonValue::Undefined, "https://acme.kiosk.test/kiosk"},
        {QJsonValue::Null, "https://acme.kiosk.test/kiosk"},
        {QString(), "https://acme.kiosk.test/kiosk"},
        {"  ", "https://acme.kiosk.test/kiosk"},
        {42, "https://acme.kiosk.test/kiosk"},
        {"https://kiosk.acme.example/shop", "https://kiosk.acme.example/shop"},
        // Taken as the organisation wrote it, query and all.
        {"https://kiosk.acme.example/?lang=fr", "https://kiosk.acme.example/?lang=fr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QJsonDocument(QJsonObject{{"setting", c.setting}}).toJson(QJsonDocument::Compact).toStdString());
        TempStore store;
        DeploymentSettings settings;
        settings.kioskDomain = "kiosk.test";
        DeploymentSettings::setForTests(settings);
        configBox().put("organization", QJsonObject{{"reference", "acme"}, {"name", "Acme & Co"}});
        if (!c.setting.isUndefined())
            configBox().put("publicKioskUrl", c.setting);

        EXPECT_EQ(kioskBaseUrl(), c.expectedBase);
        EXPECT_EQ(orderKioskLink(QJsonObject{{"_id", "ord_1"}, {"uuid", "5f1c-77"}}),
                  c.expectedBase + "?order=5f1c-77");
    }
}
