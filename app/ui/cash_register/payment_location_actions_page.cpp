#include "ui/cash_register/payment_location_actions_page.h"

#include "core/colors.h"
#include "core/dates.h"
#include "core/hardware/cash_drawer.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/task.h"
#include "domain/account.h"
#include "domain/cash_register/cash_register_models.h"
#include "domain/orders/order_listing.h"
#include "domain/payment/payment_modes.h"
#include "ui/cash_register/cash_tables.h"
#include "ui/cash_register/dialog_amounts.h"
#include "ui/cash_register/dialog_movement.h"
#include "ui/common/app_icons.h"
#include "ui/common/dialog_host.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/loader.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"
#include "ui/dashboard/dashboard_stats_card.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

QPushButton* button(const QString& text, const QString& objectName, Argb background)
{
    auto* b = new QPushButton(text);
    b->setObjectName(objectName);
    b->setMinimumHeight(48);
    b->setAutoDefault(false);
    ui::setButtonColors(b, background, app_colors::white, {.fontWeight = 600});
    return b;
}

QString lastCheckText(const QJsonValue& last)
{
    const std::optional<QDateTime> created = instantOf(getIn(last, u"created_on"));
    const QString when = created ? appLocale().toString(*created, u"dddd d MMMM 'à' HH:mm"_s) : QString();
    return i18n(u"payment_location.last_verification"_s,
                {{u"date"_s, when}, {u"name"_s, getInString(last, u"account.user.name.full")}});
}

} // namespace

SettingsPaymentLocationActionsPage::SettingsPaymentLocationActionsPage(QWidget* parent)
    : QWidget(parent), m_model(new cash::PaymentLocationActions(this)), m_movements(new PaymentStorageMovements(this))
{
    setObjectName(u"paymentLocationActionsPage"_s);
    m_body = ui::vbox({}, {.margins = {16, 12, 16, 12}, .spacing = 12});
    setLayout(m_body);
    connect(m_model, &cash::PaymentLocationActions::changed, this, &SettingsPaymentLocationActionsPage::rebuild);
    rebuild();
    m_model->start();
}

SettingsPaymentLocationActionsPage::~SettingsPaymentLocationActionsPage()
{
    disconnect(m_model, nullptr, this, nullptr);
}

void SettingsPaymentLocationActionsPage::rebuild()
{
    using View = cash::PaymentLocationActions::View;
    QWidget* content = nullptr;
    switch (m_model->view()) {
    case View::Loading:
        content = new Loader(38);
        content->setObjectName(u"paymentLocationLoader"_s);
        break;
    case View::NoLocation:
        content = ui::label(i18n(u"payment_location.no_location"_s), ui::TextRole::Muted,
                            {.objectName = u"paymentLocationNone"_s, .alignment = Qt::AlignCenter, .pixelSize = 20});
        break;
    case View::Failed: {
        content = new QWidget;
        auto* retry = button(i18n(u"payment_location.retry"_s), u"paymentLocationRetry"_s, tw_colors::grey700);
        connect(retry, &QPushButton::clicked, this, [this] { m_model->retry(); });
        content->setLayout(
            ui::vbox({ui::stretch(),
                      ui::label(i18n(u"payment_location.movements_failed"_s), ui::TextRole::Error,
                                {.objectName = u"paymentLocationFailed"_s, .alignment = Qt::AlignCenter}),
                      {retry, 0, Qt::AlignCenter},
                      ui::stretch()},
                     {.spacing = 16}));
        break;
    }
    case View::Ready:
        content = buildReady();
        break;
    }
    ui::replaceIn(m_body, content, 1);
}

QWidget* SettingsPaymentLocationActionsPage::buildReady()
{
    m_movements->list()->setRecords(m_model->movements());
    auto* page = new QWidget;

    // The action bar.
    QWidget* drawer = nullptr;
    if (hasPermission(u"pos"_s, u"openCashDrawer"_s)) {
        auto* b = button(app_icons::glyph(icons::cashRegister), u"openCashDrawerButton"_s, tw_colors::grey700);
        b->setFont(theme::iconFont(20));
        connect(b, &QPushButton::clicked, this, [] { fireAndForget(openCashDrawer(), "cash register: drawer"); });
        drawer = b;
    }
    auto* dropdown = new QComboBox;
    dropdown->setObjectName(u"paymentLocationDropdown"_s);
    dropdown->setMinimumHeight(48);
    for (const auto& [id, text] : m_model->dropdownItems())
        dropdown->addItem(text, id);
    dropdown->setCurrentIndex(dropdown->findData(m_model->locationId()));
    connect(dropdown, &QComboBox::activated, this,
            [this, dropdown](int index) { m_model->choose(dropdown->itemData(index).toString()); });
    auto* verify = button(i18n(u"payment_location.verify_storage_location"_s), u"verifyStorageLocationButton"_s,
                          tw_colors::red400);
    connect(verify, &QPushButton::clicked, this, &SettingsPaymentLocationActionsPage::openVerification);
    QPushButton* add = nullptr;
    if (m_model->canAddMovement()) {
        add = button(app_icons::glyph(icons::plus) + u"  "_s + i18n(u"payment_location.add_movement"_s),
                     u"addMovementButton"_s, tw_colors::green600);
        connect(add, &QPushButton::clicked, this, &SettingsPaymentLocationActionsPage::openMovement);
    }
    auto* bar = ui::hbox({drawer, ui::stretch(), {dropdown, 2}, ui::stretch(), verify, add}, {.spacing = 12});

    // The total and the last check.
    const qint64 amount = m_model->amountCents();
    auto* total =
        ui::label(i18n(u"payment_location.total_in"_s, {{u"amount"_s, formatCents(amount)}}), ui::TextRole::Title,
                  {.objectName = u"paymentLocationTotal"_s, .pixelSize = 28, .wordWrap = false});
    ui::setTextColor(total, amount < 1 ? tw_colors::red400 : tw_colors::green600);
    QLabel* last = nullptr;
    if (m_model->lastHistory().isObject())
        last = ui::label(lastCheckText(m_model->lastHistory()), ui::TextRole::Muted,
                         {.objectName = u"paymentLocationLastCheck"_s, .alignment = Qt::AlignRight});
    auto* totalBox = new QFrame;
    ui::setRole(totalBox, "card");
    totalBox->setLayout(ui::hbox({total, ui::stretch(), last}, {.margins = {16, 12, 16, 12}}));

    // A tile per mode.
    auto* tiles = new QWidget;
    tiles->setObjectName(u"paymentLocationTiles"_s);
    std::vector<ui::Item> tileItems;
    for (const QJsonValue& d : m_model->location().value(u"amount_details"_s).toArray()) {
        auto* tile = new DashboardStatsCard(formatCents(centsOf(getIn(d, u"amount", QJsonValue()), 0)),
                                            getPaymentModeName(getInString(d, u"mode")));
        tile->setMinimumWidth(180);
        tileItems.push_back(tile);
    }
    tileItems.push_back(ui::stretch());
    tiles->setLayout(ui::hbox(tileItems, {.spacing = 12}));
    QWidget* tileStrip = ui::scrollArea(
        tiles, {.objectName = u"paymentLocationTileStrip"_s, .vertical = Qt::ScrollBarAlwaysOff, .bare = true});
    tileStrip->setFixedHeight(tiles->sizeHint().height() + 8);

    // The movements.
    m_grid = cashGrid(u"paymentLocationMovements"_s, m_movements);
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() != PaymentStorageMovements::Order)
            return;
        const QString orderId = getInString(m_movements->list()->record(index.row()), u"order._id");
        if (!orderId.isEmpty())
            fireAndForget(openListedOrder(orderId), "cash register: order of a movement");
    });

    page->setLayout(ui::vbox({bar, totalBox, tileStrip, {m_grid, 1}}, {.spacing = 12}));
    return page;
}

void SettingsPaymentLocationActionsPage::openVerification()
{
    auto* dialog = new DialogPaymentStorageLocationAmounts(m_model);
    fireAndForget(showDialog(dialog), "cash register: check");
}

void SettingsPaymentLocationActionsPage::openMovement()
{
    auto* dialog = new DialogPaymentStorageLocationMovement(m_model);
    fireAndForget(showDialog(dialog), "cash register: movement");
}
