#include "ui/order_dialogs/sub_order_views.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "core/task.h"
#include "ui/common/bottom_sheet.h"
#include "ui/common/dialog_host.h"
#include "ui/common/icon_font_awesome.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/loader.h"
#include "ui/common/look.h"
#include "ui/common/sheet_or_dialog.h"
#include "ui/common/theme.h"
#include "ui/common/touch_scroll.h"
#include "ui/live/live_card.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace {

using namespace Qt::StringLiterals;

// A card's height in the phone sheet's column (the large dialog's cards fill their area's height).
constexpr int kPhoneCardHeight = 460;

LiveCard* card(const QJsonObject& order, bool large)
{
    auto* card = new LiveCard(order);
    card->setFixedWidth(SubOrderCards::kCardWidth);
    if (!large)
        card->setFixedHeight(kPhoneCardHeight);
    return card;
}

QLabel* heading(const QString& key, const QString& name)
{
    return ui::label(i18n(key), ui::TextRole::Title, {.objectName = name, .pixelSize = 18, .weight = QFont::Bold});
}

QPushButton* addLinkButton(SubOrderViewState* state)
{
    auto* add = new QPushButton(i18n(u"order.add_link_order"_s));
    add->setObjectName(u"addLinkOrderButton"_s);
    add->setMinimumHeight(48);
    ui::setRole(add, "accent");
    QObject::connect(state, &SubOrderViewState::changed, add, [add, state] { add->setEnabled(!state->creating()); });
    return add;
}

} // namespace

SubOrderViewState::SubOrderViewState(QJsonObject order, QObject* parent) : QObject(parent), m_order(std::move(order)) {}

void SubOrderViewState::load()
{
    m_loading = true;
    Q_EMIT changed();
    runFor(
        this, loadLinkOrders(m_order),
        [this](LinkOrdersResult result) {
            m_result = std::move(result);
            // The given order as its own card shows it (with its own left to pay).
            if (m_result.main && getIn(*m_result.main, u"_id", QJsonValue()) == getIn(m_order, u"_id", QJsonValue()))
                m_order = *m_result.main;
            m_loading = false;
            Q_EMIT changed();
        },
        "linked orders",
        [this] {
            m_loading = false;
            Q_EMIT changed();
        });
}

void SubOrderViewState::addLinkOrder()
{
    if (m_creating)
        return;
    m_creating = true;
    Q_EMIT changed();
    // The creation ends on another screen: it runs on its own, and this view only learns that it ended.
    runFor(
        this, ::addLinkOrder(getInString(m_order, u"_id")),
        [this](bool) {
            m_creating = false;
            Q_EMIT changed();
        },
        "add a linked order",
        [this] {
            m_creating = false;
            Q_EMIT changed();
        });
}

SubOrderCards::SubOrderCards(SubOrderViewState* state, bool large, QWidget* parent)
    : QWidget(parent), m_state(state), m_large(large), m_box(new QVBoxLayout(this))
{
    setObjectName(u"subOrderCards"_s);
    m_box->setContentsMargins(0, 0, 0, 0);
    connect(m_state, &SubOrderViewState::changed, this, [this] {
        // Only the load's end changes what is shown; a creation only changes the button.
        if (property("built").toBool() == !m_state->loading())
            return;
        rebuild();
    });
    rebuild();
}

void SubOrderCards::rebuild()
{
    ui::clearLayout(m_box);
    m_mainCard = nullptr;
    m_linkCards.clear();
    setProperty("built", !m_state->loading());
    if (m_state->loading()) {
        auto* loader = new Loader(38);
        loader->setObjectName(u"subOrderLoader"_s);
        m_box->addWidget(loader, 1, Qt::AlignCenter);
        return;
    }
    const LinkOrdersResult& result = m_state->result();
    auto* mainBlock = new QWidget;
    mainBlock->setObjectName(u"subOrderMain"_s);
    auto* mainBox = new QVBoxLayout(mainBlock);
    mainBox->setContentsMargins(0, 0, 0, 0);
    mainBox->setSpacing(8);
    mainBox->addWidget(heading(u"order.main"_s, u"subOrderMainTitle"_s));
    if (result.main) {
        m_mainCard = card(*result.main, m_large);
        mainBox->addWidget(m_mainCard, m_large ? 1 : 0, Qt::AlignLeft);
    } else if (m_large)
        mainBox->addStretch(1);

    auto* links = new QWidget;
    links->setObjectName(u"subOrderLinks"_s);
    QBoxLayout* linkBox = m_large ? static_cast<QBoxLayout*>(new QHBoxLayout(links)) : new QVBoxLayout(links);
    linkBox->setContentsMargins(0, 0, 0, 0);
    linkBox->setSpacing(10);
    for (const QJsonValue& order : result.others) {
        m_linkCards.append(card(order.toObject(), m_large));
        linkBox->addWidget(m_linkCards.last());
    }
    linkBox->addStretch(1);

    if (m_large) {
        // The main order at the left, the linked ones in a row that scrolls sideways at the right.
        auto* row =
            ui::scrollArea(links, {.objectName = u"subOrderRow"_s, .vertical = Qt::ScrollBarAlwaysOff, .bare = true});
        auto* right = ui::vbox({heading(u"order.link_orders"_s, u"subOrderLinksTitle"_s), {row, 1}}, {.spacing = 8});
        m_box->addLayout(ui::hbox({mainBlock, ui::divider(Qt::Vertical), {right, 1}}, {.spacing = 16}), 1);
    } else {
        m_box->addWidget(mainBlock);
        m_box->addWidget(ui::divider(Qt::Horizontal));
        m_box->addWidget(heading(u"order.link_orders"_s, u"subOrderLinksTitle"_s));
        m_box->addWidget(links);
        m_box->addStretch(1);
    }
}

BottomSheetSubOrder::BottomSheetSubOrder(QJsonObject order, QWidget* parent)
    : QWidget(parent), m_state(new SubOrderViewState(std::move(order), this)), m_cards(nullptr)
{
    setObjectName(u"bottomSheetSubOrder"_s);
    setAttribute(Qt::WA_StyledBackground);
    ui::setRole(this, "panel");

    auto* close = new QToolButton;
    close->setObjectName(u"subOrderClose"_s);
    close->setMinimumSize(48, 48);
    close->setFont(theme::iconFont(20));
    close->setText(app_icons::glyph(icons::close));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, [this] {
        if (BottomSheet* sheet = BottomSheet::of(this))
            sheet->dismiss();
    });

    auto* column = new QScrollArea;
    column->setObjectName(u"subOrderColumn"_s);
    column->setWidgetResizable(true);
    column->setFrameShape(QFrame::NoFrame);
    column->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ui::setRole(column, "bare");
    m_cards = new SubOrderCards(m_state, false);
    column->setWidget(m_cards);
    ui::touchScroll(column);

    QPushButton* add = addLinkButton(m_state);
    // The phone sheet creates a linked order as the large dialog does: it closes and the order opens.
    connect(add, &QPushButton::clicked, this, [this] {
        if (m_state->creating())
            return;
        m_state->addLinkOrder();
        if (BottomSheet* sheet = BottomSheet::of(this))
            sheet->dismiss(1);
    });

    const QSize screen = SuperDialog::screenSize();
    setMinimumHeight(int(screen.height() * 0.85));
    setLayout(
        ui::vbox({ui::hbox({close, ui::stretch()}), {column, 1}, add}, {.margins = {12, 8, 12, 12}, .spacing = 8}));
    m_state->load();
}

DialogSubOrder::Parts DialogSubOrder::build(QJsonObject order)
{
    auto* state = new SubOrderViewState(std::move(order));
    return {state, new SubOrderCards(state, true)};
}

DialogSubOrder::DialogSubOrder(QJsonObject order, QWidget* parent) : DialogSubOrder(build(std::move(order)), parent) {}

namespace {
SuperDialogOptions subOrderFrame(QWidget* content, SubOrderViewState* state)
{
    SuperDialogOptions options;
    options.showTitle = false;
    options.content = content;
    options.size = DialogSize{.width = {.share = 0.99, .minus = 48}, .height = {.share = 0.99, .minus = 120}};
    options.validateLabel = i18n(u"order.add_link_order"_s);
    options.validateAction = [state] { state->addLinkOrder(); };
    return options;
}
} // namespace

DialogSubOrder::DialogSubOrder(Parts parts, QWidget* parent)
    : SuperDialog(subOrderFrame(parts.content, parts.state), parent), m_state(parts.state), m_cards(parts.content)
{
    setObjectName(u"dialogSubOrder"_s);
    m_state->setParent(this);
    if (QPushButton* add = validateButton()) {
        add->setObjectName(u"addLinkOrderButton"_s);
        connect(m_state, &SubOrderViewState::changed, add, [this, add] { add->setEnabled(!m_state->creating()); });
    }
    m_state->load();
}

QCoro::Task<void> presentLinkedOrders(QJsonObject order)
{
    co_await ui::presentSheetOrDialog<BottomSheetSubOrder, DialogSubOrder>(ui::SheetHeight::Content, std::move(order));
}
