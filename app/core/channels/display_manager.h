#pragma once
// The customer-facing second screen. The helper remembers the last method it sent, so that the route
// middleware and the order app bar can tell whether the display still shows an order's summary.
// Documents cast by the dialogs go straight on the channel and are deliberately not remembered.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <QCoroTask>

namespace display {
// The display's methods, as the native side knows them.
inline constexpr char16_t kFirstScreen[] = u"first_screen";
inline constexpr char16_t kVideoScreen[] = u"video_screen";
inline constexpr char16_t kCarouselScreen[] = u"carousel_screen";
inline constexpr char16_t kImageScreen[] = u"image_screen";
inline constexpr char16_t kBlackScreen[] = u"black_screen";
inline constexpr char16_t kPdfScreen[] = u"pdf_screen";
inline constexpr char16_t kQrcodeScreen[] = u"qrcode_screen";
inline constexpr char16_t kLoyaltyCard[] = u"loyalty_card";
inline constexpr char16_t kOrderResume[] = u"order_resume";
} // namespace display

class DisplayManagerHelper
{
public:
    static DisplayManagerHelper& instance();

    // The last method sent through `invokMethod`; empty until the first one.
    QString lastMethod() const { return m_lastMethod; }

    // Remembers `method` and sends it without waiting: its answer and its failure reach nobody.
    void invokMethod(const QString& method, const QVariantMap& arguments = {});

    // Puts the display back on the screen chosen in the settings ("second_display_choice").
    // Never fails towards the caller.
    QCoro::Task<void> initSecondScreen();

    // The order's summary ("order_resume"), remembered like every `invokMethod` call.
    void showOrderResume(const QJsonObject& order);

    // Direct calls: awaited, not remembered, failures (MissingPlugin, PlatformError) raise to the caller.
    static QCoro::Task<void> showPdf(const QByteArray& pdf);
    static QCoro::Task<void> showQrCode(const QByteArray& png);
    static QCoro::Task<void> showLoyaltyCard(const QJsonObject& loyaltyCard);
    static QCoro::Task<void> callDirect(QString method, QVariantMap arguments = {});

    // Tests start from a display that has been sent nothing.
    void resetForTests() { m_lastMethod.clear(); }

private:
    DisplayManagerHelper() = default;
    QString m_lastMethod;
};
