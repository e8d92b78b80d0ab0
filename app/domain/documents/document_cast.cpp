#include "domain/documents/document_cast.h"

#include "core/channels/display_manager.h"
#include "core/colors.h"
#include "core/i18n.h"
#include "core/log.h"
#include "core/ui_services.h"

#include <QJsonObject>
#include <QPointer>

#include <exception>

namespace {

// The red banner of a failed cast: the owner's own text alone, or the documents' with the display's error.
void alertCastFailed(const QString& ownBanner, const QString& error)
{
    if (ownBanner.isEmpty())
        alertBanner(i18n(QStringLiteral("documents.cast_failed")) + u' ' + error, banner_colors::red);
    else
        alertBanner(ownBanner, banner_colors::red);
}

// The display's error in the log, under the owner's message when it gave one.
void logRefusal(const QString& message, const QString& error)
{
    if (!message.isEmpty())
        pushLog(message, QJsonObject{{QStringLiteral("error"), error}});
}

} // namespace

void DocumentCast::setFailureReport(QString bannerText, QString logMessage)
{
    m_failureBanner = std::move(bannerText);
    m_failureLog = std::move(logMessage);
}

QCoro::Task<bool> DocumentCast::start(QByteArray pdf)
{
    QPointer<DocumentCast> self(this);
    const QString ownBanner = m_failureBanner;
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
    alertCastFailed(ownBanner, failure);
    co_return false;
}

QCoro::Task<bool> DocumentCast::start(std::function<QCoro::Task<std::optional<QByteArray>>()> fetch)
{
    QPointer<DocumentCast> self(this);
    const QString logMessage = m_failureLog;
    const quint64 generation = ++m_generation;
    set(true);
    const std::optional<QByteArray> pdf = co_await fetch();
    if (!self || generation != m_generation)
        co_return false;
    QString failure;
    bool shown = false;
    if (pdf) {
        try {
            co_await DisplayManagerHelper::showPdf(*pdf);
            shown = true;
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
            logRefusal(logMessage, failure);
        }
    }
    if (!self || generation != self->m_generation || shown)
        co_return shown;
    // The display does not show it: the button must not say it does.
    set(false);
    alertCastFailed(m_failureBanner, failure);
    co_return false;
}

QCoro::Task<void> DocumentCast::stop()
{
    ++m_generation;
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
