#include "core/channels/display_manager.h"

#include "core/channels/method_channel.h"
#include "core/platform.h"
#include "core/seams.h"
#include "core/store/hive_helper.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcMessenger)

namespace {

// The display's answer matters to nobody; a desktop has no display at all, so its MissingPlugin is the
// normal case and not worth a line.
QCoro::Task<void> sendWithoutWaiting(QString method, QVariantMap arguments)
{
    try {
        co_await methodChannelDisplayManager().invokeMethod(method, arguments);
    } catch (const MissingPlugin& e) {
        if (!platform().isDesktop())
            qCWarning(lcMessenger) << e.what();
    } catch (const std::exception& e) {
        qCWarning(lcMessenger) << "customer display" << method << "failed:" << e.what();
    }
}

} // namespace

DisplayManagerHelper& DisplayManagerHelper::instance()
{
    static DisplayManagerHelper helper;
    return helper;
}

namespace {
const bool kRegistered = registerSeamReset([] { DisplayManagerHelper::instance().resetForTests(); });
} // namespace

void DisplayManagerHelper::invokMethod(const QString& method, const QVariantMap& arguments)
{
    m_lastMethod = method;
    sendWithoutWaiting(method, arguments);
}

QCoro::Task<void> DisplayManagerHelper::initSecondScreen()
{
    try {
        const QString choice = configBox().get(QStringLiteral("second_display_choice")).toString();
        if (choice.isEmpty() || choice == QStringView(display::kFirstScreen)) {
            invokMethod(QString::fromUtf16(display::kFirstScreen));
        } else if (choice == QStringView(display::kVideoScreen)) {
            const QVariant url = QVariant::fromValue(configBox().get(QStringLiteral("pos_video_url")));
            invokMethod(choice, {{QStringLiteral("url"), url}});
        } else {
            invokMethod(choice);
        }
    } catch (const std::exception& e) {
        // The reset never fails towards its callers (start-up, route changes, dialogs closing).
        qCWarning(lcMessenger) << "customer display reset failed:" << e.what();
    }
    co_return;
}

void DisplayManagerHelper::showOrderResume(const QJsonObject& order)
{
    const QJsonValue lines = order.value(QStringLiteral("lines"));
    invokMethod(QString::fromUtf16(display::kOrderResume),
                {{QStringLiteral("order"), order},
                 {QStringLiteral("lines"),
                  lines.isUndefined() || lines.isNull() ? QVariantList() : QVariant::fromValue(lines)}});
}

QCoro::Task<void> DisplayManagerHelper::callDirect(QString method, QVariantMap arguments)
{
    co_await methodChannelDisplayManager().invokeMethod(method, arguments);
}

QCoro::Task<void> DisplayManagerHelper::showPdf(const QByteArray& pdf)
{
    return callDirect(QString::fromUtf16(display::kPdfScreen), {{QStringLiteral("bytes"), pdf}});
}

QCoro::Task<void> DisplayManagerHelper::showQrCode(const QByteArray& png)
{
    return callDirect(QString::fromUtf16(display::kQrcodeScreen), {{QStringLiteral("bytes"), png}});
}

QCoro::Task<void> DisplayManagerHelper::showLoyaltyCard(const QJsonObject& loyaltyCard)
{
    return callDirect(QString::fromUtf16(display::kLoyaltyCard), {{QStringLiteral("loyaltyCard"), loyaltyCard}});
}
