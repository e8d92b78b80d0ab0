#include "core/ui_services.h"

namespace {

class NullUiServices final : public UiServices
{
public:
    void showBanner(const QString&, Argb) override {}
    void navigate(const QString& route) override { m_route = route; }
    void closeTopDialog() override {}
    QString currentRoute() const override { return m_route; }

private:
    QString m_route;
};

UiServices* g_services = nullptr;

} // namespace

UiServices& uiServices()
{
    static NullUiServices fallback;
    return g_services ? *g_services : fallback;
}

void setUiServices(UiServices* services) { g_services = services; }
