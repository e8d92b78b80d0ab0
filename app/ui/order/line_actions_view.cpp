#include "ui/order/line_actions_view.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "domain/account.h"
#include "domain/order/line_actions.h"
#include "domain/order/order_record.h"
#include "domain/order/order_screen_model.h"
#include "ui/common/layout.h"
#include "ui/order/dialog_quantity_entry.h"
#include "ui/order/line_action.h"
#include "ui/order/order_screen_dialogs.h"

#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
// The flows behind the buttons that ask something first. Free coroutines over copies: the column may
// be rebuilt (and its lambdas gone) while a dialog is open.
QCoro::Task<void> linkVoucherFlow(QPointer<OrderScreenModel> model)
{
    const std::optional<QString> voucher = co_await openLinkGiftVoucherDialog();
    if (voucher && model)
        co_await model->lineActions().linkVoucher(*voucher);
}

QCoro::Task<void> shipFlow(QPointer<OrderScreenModel> model)
{
    const std::optional<QString> date = co_await openShipProductDialog();
    if (date && model)
        co_await model->lineActions().shipLine(*date);
}

QCoro::Task<void> quantityFlow(QPointer<OrderScreenModel> model)
{
    const std::optional<QString> typed = co_await DialogQuantityEntry::ask(i18n(u"cart.manual_quantity"_s), u"0"_s);
    if (typed && model)
        co_await model->lineActions().setLineQuantity(typed->toInt());
}

QCoro::Task<void> splitFlow(QPointer<OrderScreenModel> model, QJsonObject line)
{
    const auto answer = co_await openSplitLineDialog(line);
    if (answer && model)
        co_await model->lineActions().splitLine(answer->first, answer->second);
}

QCoro::Task<void> discountFlow(QPointer<OrderScreenModel> model, QJsonObject order, QJsonObject line)
{
    const QJsonObject entry = lineDiscountEntry(order, line);
    if (!entry.isEmpty() && hasPermission(u"pos"_s, u"removeDiscount"_s)) {
        const QJsonObject removal{{u"_id"_s, entry.value(u"_id"_s)}};
        if (model)
            co_await model->lineActions().discountLine(removal, u"remove"_s);
        co_return;
    }
    if (!hasPermission(u"pos"_s, u"addDiscount"_s))
        co_return;
    std::optional<QJsonObject> discount = co_await openDiscountDialog(i18n(u"discount.on_line"_s));
    if (!discount || !model)
        co_return;
    const QString group = getInString(line, u"group_uuid");
    if (group.isEmpty())
        discount->insert(u"discount_line"_s, line.value(u"_id"_s));
    else
        discount->insert(u"discount_group_uuid"_s, group);
    co_await model->lineActions().discountLine(*discount, u"add"_s);
}

QCoro::Task<void> voucherFlow(QPointer<OrderScreenModel> model, QJsonObject order, QJsonObject line, QString tab)
{
    co_await openVoucherCustomizeDialog(order, line, tab);
    if (model)
        co_await model->lineActions().afterVoucherDialog();
}
} // namespace

LineActions::LineActions(OrderScreenModel* model, const QJsonObject& order, const QJsonObject& line, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("lineActions"));
    const LineActionSet set = lineActionsFor(order, line, Order::currentAlreadyPaid());
    QPointer<OrderScreenModel> target(model);
    std::vector<ui::Item> items;
    auto action = [&](const char* name, char32_t icon, std::function<void()> tap) {
        auto* button = new LineAction(std::move(tap), icon);
        button->setObjectName(QString::fromLatin1(name));
        items.push_back(button);
    };
    auto gap = [&] { items.push_back(ui::space(14)); };
    // Model actions get the model only while it lives.
    auto run = [target](auto makeTask) {
        if (target)
            fireAndForget(makeTask(target.data()), "order line action");
    };
    auto flow = [](QCoro::Task<void>&& task) { fireAndForget(std::move(task), "order line action"); };

    if (set.tickets) {
        action("lineTickets", line_glyphs::ticket,
               [order, line] { fireAndForget(openOrderTicketDialog(order, line, u"list"_s), "tickets"); });
        action("lineTicketSettings", line_glyphs::gear,
               [order, line] { fireAndForget(openOrderTicketDialog(order, line, u"customize"_s), "tickets"); });
        gap();
    }
    if (set.vouchers) {
        for (const auto& [name, tab, icon] : {std::tuple{"lineVouchers", u"list"_s, line_glyphs::gift},
                                              std::tuple{"lineVoucherCustomize", u"customize"_s, line_glyphs::pen}})
            action(name, icon, [=] { flow(voucherFlow(target, order, line, tab)); });
        gap();
    }
    if (set.linkVoucher) {
        action("lineLinkVoucher", line_glyphs::link, [=] { flow(linkVoucherFlow(target)); });
        gap();
    }
    if (set.ship) {
        action("lineShip", line_glyphs::truck, [=] { flow(shipFlow(target)); });
        gap();
    }
    if (set.edit) {
        action("lineEdit", line_glyphs::pen,
               [run] { run([](OrderScreenModel* m) { return m->lineActions().editLine(u"global"_s); }); });
        if (set.calendar)
            action("lineCalendar", line_glyphs::calendar,
                   [run] { run([](OrderScreenModel* m) { return m->lineActions().editLine(u"calendar"_s); }); });
        gap();
    }
    if (set.quantity) {
        action("linePlus", line_glyphs::plus,
               [run] { run([](OrderScreenModel* m) { return m->lineActions().setLineQuantity(std::nullopt); }); });
        auto* quantity = new QPushButton(jsonToText(getIn(line, u"quantity", u"0"_s)));
        quantity->setObjectName(QStringLiteral("lineQuantity"));
        quantity->setFixedSize(50, 50);
        connect(quantity, &QPushButton::clicked, this, [=] { flow(quantityFlow(target)); });
        items.push_back(quantity);
        action("lineMinus", line_glyphs::minus,
               [run] { run([](OrderScreenModel* m) { return m->lineActions().decreaseLine(); }); });
        gap();
        action("lineSplit", line_glyphs::scissors, [=] { flow(splitFlow(target, line)); });
        gap();
    }
    if (set.discount) {
        action("lineDiscount", line_glyphs::percent, [=] { flow(discountFlow(target, order, line)); });
        gap();
    }
    if (set.remove)
        action("lineRemove", line_glyphs::trash,
               [run] { run([](OrderScreenModel* m) { return m->lineActions().removeLine(); }); });
    items.push_back(ui::stretch());
    auto* column = ui::vbox(items, {.margins = {0, 10, 0, 10}, .spacing = 6});
    column->setAlignment(Qt::AlignHCenter);
    setLayout(column);
}
