// The payment screens' words in the three languages: every mode the server marks as a system mode (the
// demo back-end's seed, as the till downloads it) and every status a payment row can show read as
// texts, never as the keys they are looked up by; so do the payment dialogs' own titles and notices.
#include "support/backend_fixture.h"
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/i18n.h"
#include "core/store/hive_helper.h"
#include "domain/payment/payment_modes.h"
#include "domain/payment/payment_status.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class PaymentTextsE2eTest : public BackendFixture
{};

} // namespace

TEST_F(PaymentTextsE2eTest, SystemModesStatusesAndDialogTextsAreTranslated)
{
    const QJsonArray modes = backend().getJson(u"/__test/state"_s)[u"data"][u"paymentModes"].toArray();
    paymentModesBox().put(u"list"_s, modes);
    QStringList systemModes;
    for (const QJsonValue& mode : modes)
        if (mode[u"system"_s] == QJsonValue(true))
            systemModes << mode[u"reference"_s].toString();
    // The modes the server treats as its own, the culture pass under its till reference among them.
    ASSERT_TRUE(systemModes.contains(u"passculture"_s)) << systemModes.join(u", "_s).toStdString();
    ASSERT_TRUE(systemModes.contains(u"credit-card"_s));

    // Every status of the payment row's table, a card payment under way included.
    const QStringList statuses{u"failed"_s, u"pending"_s, u"processing"_s, u"charged"_s, u"captured"_s, u"refunded"_s};
    // Keys of the status and terminal dialogs; the terminal notice's keys are its French texts.
    const QStringList dialogKeys{u"payment.save_payment"_s, u"payment.payment_success"_s, u"general.warning"_s,
                                 u"TPE déconnecté."_s, u"Redémarrez la caisse."_s};

    for (const QString& language : Translator::supportedLanguages()) {
        SCOPED_TRACE(language.toStdString());
        const kit_test::LanguageApplied applied(language);
        for (const QString& reference : std::as_const(systemModes)) {
            QString key = reference;
            key.replace(u'-', u'_');
            const QString shown = getPaymentModeTranslated(reference);
            EXPECT_NE(shown, u"payment_mode.mode."_s + key) << reference.toStdString();
            EXPECT_FALSE(shown.isEmpty()) << reference.toStdString();
        }
        for (const QString& status : statuses)
            EXPECT_NE(getPaymentStatusTranslated(status), u"payment.status."_s + status) << status.toStdString();
        for (const QString& key : dialogKeys)
            EXPECT_TRUE(Translator::instance().contains(key)) << key.toStdString();
    }
}
