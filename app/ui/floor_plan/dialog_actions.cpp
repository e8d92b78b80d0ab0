#include "ui/floor_plan/dialog_actions.h"

#include "core/i18n.h"
#include "core/money.h"
#include "core/routing/routes.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "domain/account.h"
#include "domain/live/table_tap.h"
#include "domain/lookups.h"
#include "domain/order/order_lines.h"
#include "domain/order/order_requests.h"
#include "domain/orders/linked_orders.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"
#include "ui/live/resource_actions.h"
#include "ui/order/order_resume_details.h"
#include "ui/payment/dialog_assign_seats.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* bar(Argb color, const QString& text, const char* name, int pixels)
{
    auto* label =
        ui::label(text, ui::TextRole::OnColor, {.objectName = QString::fromLatin1(name), .alignment = Qt::AlignCenter});
    label->setFont(theme::font(pixels, QFont::DemiBold));
    label->setAttribute(Qt::WA_StyledBackground);
    ui::setBox(label, {.background = color, .padding = QStringLiteral("10px 8px"), .text = app_colors::white});
    return label;
}

QPushButton* actionButton(const QString& text, const char* name)
{
    auto* button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedHeight(100);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui::setButtonColors(button, tw_colors::grey600, app_colors::white, {.pixelSize = 15});
    return button;
}

} // namespace

DialogActions::Status DialogActions::statusOf(const QJsonObject& order, int displayLines)
{
    if (centsOf(order.value(QLatin1String("leftToPay")), 0) > 0) {
        const QJsonValue formatted = order.value(QLatin1String("leftToPayFormatted"));
        return {tw_colors::red400, formatted.isString() ? formatted.toString() : QStringLiteral("0")};
    }
    if (displayLines > 0)
        return {order_status_colors::done, i18n(QStringLiteral("order.status.completed"))};
    return {tw_colors::red400, QString()};
}

namespace {

QWidget* actionsContent(const QJsonObject& order, const QJsonObject& resource)
{
    const QJsonObject shown = parseOrderLines(order, order.value(QLatin1String("lines")).toArray());
    const int lines = int(shown.value(QLatin1String("lines")).toArray().size());

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(15);
    column->addWidget(bar(convertToColorFromHex(resource.value(QLatin1String("color")).toString()),
                          resource.value(QLatin1String("name")).toString(), "floor_plan_actions_resource", 20));

    auto* halves = new QHBoxLayout;
    halves->setContentsMargins(15, 0, 15, 15);
    halves->setSpacing(15);
    auto* left = new QVBoxLayout;
    left->setSpacing(0);
    left->addWidget(new OrderResumeDetails({.order = shown}), 1);
    const DialogActions::Status status = DialogActions::statusOf(order, lines);
    left->addWidget(bar(status.color, status.text, "floor_plan_actions_status", 26));
    halves->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    right->setSpacing(15);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(15);
    auto* showOrder = actionButton(i18n(QStringLiteral("live.show_order")), "floor_plan_show_order");
    auto* showPayments = actionButton(i18n(QStringLiteral("live.show_payments")), "floor_plan_show_payments");
    buttons->addWidget(showOrder, 1);
    buttons->addWidget(showPayments, 1);
    right->addLayout(buttons);
    auto* kiosk = new ResourceActionsContent(resource, order, 2, QStringLiteral("floor_plan"));
    kiosk->setFixedHeight(200);
    right->addWidget(kiosk);
    right->addStretch(1);
    halves->addLayout(right, 1);
    column->addLayout(halves, 1);

    const QString id = order.value(QLatin1String("_id")).toString();
    QObject::connect(showOrder, &QPushButton::clicked, showOrder,
                     [id] { fireAndForget(showOrderFromCard(id), "floor plan show order"); });
    QObject::connect(showPayments, &QPushButton::clicked, showPayments,
                     [id] { fireAndForget(showPaymentsFromCard(id), "floor plan show payments"); });
    return content;
}

SuperDialogOptions actionsOptions(QWidget* content)
{
    SuperDialogOptions options;
    options.contentPadding = QMargins();
    options.size = DialogSize{.width = {.share = 0.5}, .height = {.share = 0.7}};
    options.showTitle = false;
    options.content = content;
    options.showValidate = false;
    return options;
}

} // namespace

DialogActions::DialogActions(QJsonObject order, QJsonObject resource, QWidget* parent)
    : SuperDialog(actionsOptions(actionsContent(order, resource)), parent)
{
    setObjectName(QStringLiteral("floor_plan_dialog_actions"));
}

QCoro::Task<void> DialogActions::present(QJsonObject order, QJsonObject resource)
{
    auto* dialog = new DialogActions(std::move(order), std::move(resource), hostWindow());
    co_await showDialog(dialog);
}

namespace floor_plan_ui {

QCoro::Task<void> openFreeTable(QJsonObject resource)
{
    AskSeats ask = [](int maximum) { return DialogAssignSeats::ask(maximum, 0); };
    co_await seatNewOrderAtTable(std::move(resource), std::move(ask));
}

} // namespace floor_plan_ui
