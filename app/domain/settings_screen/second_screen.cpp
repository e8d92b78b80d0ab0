#include "domain/settings_screen/second_screen.h"

#include "core/channels/display_manager.h"
#include "core/loader/loader_helper.h"
#include "core/net/device_client.h"
#include "core/store/box.h"
#include "core/store/hive_helper.h"

#include <QJsonValue>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace settings_screen {
namespace {

const QString kChoiceKey = u"second_display_choice"_s;

QVariantMap displayArguments(const QString& choice)
{
    if (choice != u"video_screen")
        return {};
    const QJsonValue url = configBox().get(u"pos_video_url"_s);
    return {{u"url"_s, url.isString() ? QVariant(url.toString()) : QVariant()}};
}

} // namespace

const QStringList& secondDisplayChoices()
{
    static const QStringList choices{u"first_screen"_s, u"black_screen"_s, u"image_screen"_s, u"carousel_screen"_s,
                                     u"video_screen"_s};
    return choices;
}

QString openSecondDisplayChoice()
{
    const QJsonValue stored = configBox().get(kChoiceKey);
    if (stored.isUndefined() || stored.isNull()) {
        configBox().put(kChoiceKey, u"first_screen"_s);
        return u"first_screen"_s;
    }
    return stored.toString();
}

QCoro::Task<void> chooseSecondDisplay(QString choice)
{
    const QVariantMap arguments = displayArguments(choice);
    configBox().put(kChoiceKey, choice);
    try {
        co_await DisplayManagerHelper::callDirect(choice, arguments);
    } catch (const std::exception&) {
        // A device without a customer display: the choice stays stored for the next start.
    }
}

QCoro::Task<bool> refreshSecondScreenImages()
{
    LoaderHelper loader;
    DeviceClient client = getDioDevice();
    try {
        co_await loader.loadOrganizationCustomization(client);
        const bool written = co_await loader.loadSecondScreenImages();
        co_return written;
    } catch (const std::exception&) {
        co_return false; // reported by the device client
    }
}

QCoro::Task<bool> refreshSecondScreenVideo()
{
    LoaderHelper loader;
    DeviceClient client = getDioDevice();
    try {
        co_await loader.loadSecondScreenVideo(client);
    } catch (const std::exception&) {
        co_return false;
    }
    co_return true;
}

} // namespace settings_screen
