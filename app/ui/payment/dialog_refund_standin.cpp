#include "ui/payment/dialog_refund_standin.h"

#include "core/i18n.h"
#include "core/store/hive_helper.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"

#include <QJsonObject>
#include <QLabel>

namespace {

using namespace Qt::StringLiterals;

constexpr int kContentWidth = 420;

SuperDialogOptions refundOptions()
{
    auto* content = new QWidget;
    content->setObjectName(u"refundContent"_s);
    // The server's own text of what is left to pay (negative: the amount to give back).
    const QString amount = paymentBox().get(u"leftToPayFormatted"_s).toString();
    QLabel* text = ui::label(i18n(u"payment.refund_overpaid"_s), ui::TextRole::Body,
                             {.objectName = u"refundMessage"_s, .alignment = Qt::AlignCenter, .pixelSize = 18});
    QLabel* amountText = ui::label(amount, ui::TextRole::Title,
                                   {.objectName = u"refundAmount"_s, .alignment = Qt::AlignCenter, .pixelSize = 24});
    content->setLayout(ui::vbox({text, amountText}, {.spacing = 12}));

    SuperDialogOptions options;
    options.width = kContentWidth;
    options.title = SuperDialog::titleLabel(i18n(u"payment.refund_title"_s));
    options.content = content;
    options.validateLabel = i18n(u"payment.refund_done"_s);
    return options;
}

} // namespace

DialogRefundStandin::DialogRefundStandin(const QString& step, QWidget* parent) : SuperDialog(refundOptions(), parent)
{
    setObjectName(u"dialogRefund"_s);
    setProperty("step", step);
}

QCoro::Task<QJsonValue> DialogRefundStandin::ask(QString step)
{
    auto* dialog = new DialogRefundStandin(step, hostWindow());
    const int result = co_await showDialog(dialog);
    if (result != QDialog::Accepted)
        co_return QJsonValue();
    const QJsonObject reported{{u"step"_s, step}, {u"refunded"_s, true}};
    co_return reported;
}
