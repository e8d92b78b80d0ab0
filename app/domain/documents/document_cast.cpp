#include "domain/documents/document_cast.h"

#include "core/channels/display_manager.h"
#include "core/colors.h"
#include "core/i18n.h"
#include "core/ui_services.h"

#include <QPointer>

#include <exception>

QCoro::Task<bool> DocumentCast::start(QByteArray pdf)
{
    QPointer<DocumentCast> self(this);
    set(true);
    QString failure;
    try {
        co_await DisplayManagerHelper::showPdf(pdf);
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (failure.isEmpty())
        co_return true;
    if (self)
        self->set(false);
    alertBanner(i18n(QStringLiteral("documents.cast_failed")) + u' ' + failure, banner_colors::red);
    co_return false;
}

QCoro::Task<void> DocumentCast::stop()
{
    set(false);
    co_await DisplayManagerHelper::instance().initSecondScreen();
}

QCoro::Task<void> DocumentCast::stopIfActive()
{
    if (m_active)
        co_await stop();
}

void DocumentCast::set(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    emit changed(active);
}
