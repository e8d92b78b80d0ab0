#include "core/device.h"

#include "core/store/hive_helper.h"

namespace {
QString configText(const char16_t* key)
{
    const QJsonValue v = configBox().get(QString::fromUtf16(key));
    return v.isString() ? v.toString() : QString();
}
} // namespace

bool isVirtualDevice() { return configText(u"SN").contains(u"VIRTUALDEVICE"); }
bool isMobileVirtualDevice() { return configText(u"MODEL") == u"MOBILE"; }
bool isMobileDevice()
{
    const QString model = configText(u"MODEL");
    return model.contains(u"A920") || model == u"MOBILE";
}
bool isTabletVirtualDevice()
{
    const QString model = configText(u"MODEL");
    return model == u"TABLET" || model == u"WINDOWS";
}

Layout currentLayout()
{
    const QString model = configText(u"MODEL");
    if (model.contains(u"E800") || model.contains(u"E700") || isTabletVirtualDevice())
        return Layout::Large;
    if (isMobileDevice())
        return Layout::Phone;
    return Layout::None;
}
