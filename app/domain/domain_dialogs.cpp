#include "domain/domain_dialogs.h"

#include "core/seams.h"

DomainDialogs& domainDialogs()
{
    static DomainDialogs dialogs;
    return dialogs;
}

namespace {
const bool kRegistered = registerSeamReset([] { domainDialogs() = DomainDialogs(); });
} // namespace

// Each copies the function first: a dialog may register or reset the interface while it is open,
// and the std::function that produced the running coroutine must outlive it.
QCoro::Task<void> openPaymentStatusDialog(bool success, QString message)
{
    const auto open = domainDialogs().paymentStatus;
    if (!open)
        co_return;
    co_await open(success, std::move(message));
}

QCoro::Task<FinishChoice> openFinishActionDialog(QString action)
{
    const auto open = domainDialogs().finishAction;
    if (!open)
        co_return FinishChoice::Stay;
    co_return co_await open(std::move(action));
}

QCoro::Task<QJsonValue> openRefundDialog(QString step)
{
    const auto open = domainDialogs().refund;
    if (!open)
        co_return QJsonValue();
    co_return co_await open(std::move(step));
}
