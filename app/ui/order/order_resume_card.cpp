#include "ui/order/order_resume_card.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/numbers.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "domain/account.h"
#include "domain/lookups.h"
#include "domain/order/order_requests.h"
#include "domain/planning/booking_record.h"
#include "domain/settings.h"
#include "ui/common/app_icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/row_tags.h"
#include "ui/common/theme.h"
#include "ui/order/line_action.h"
#include "ui/order/order_screen_dialogs.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>

using namespace Qt::StringLiterals;

namespace {
// The counter customer's contact, shown while there is no order.
const QString kCounterEmail = QStringLiteral("comptoir@venue.invalid");

QPushButton* control(QWidget* parent, const char* name, char32_t icon, const QString& text, std::function<void()> tap,
                     Argb background = tw_colors::grey700)
{
    auto* button =
        new QPushButton(text.isEmpty() ? app_icons::glyph(icon) : app_icons::glyph(icon) + u"  "_s + text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumSize(48, 48);
    button->setFont(theme::textWithIconsFont(16));
    ui::setButtonColors(button, background, app_colors::white);
    QObject::connect(button, &QPushButton::clicked, button, [tap = std::move(tap)] {
        if (tap)
            tap();
    });
    return button;
}
} // namespace

bool orderHasComment(const QJsonObject& order)
{
    QString text = getInString(order, u"observations");
    if (text.isEmpty())
        text = getInString(order, u"public_observations");
    if (!text.isEmpty())
        return true;
    return getInBool(order, u"has_comment");
}

bool orderUsesTable(const QJsonObject& order)
{
    const QJsonArray resources = settings::resources();
    for (const QJsonValue& used : order.value(u"resources_used"_s).toArray()) {
        const QJsonValue id = getIn(used, u"resource", QJsonValue());
        for (const QJsonValue& resource : resources) {
            if (getIn(resource, u"_id", QJsonValue()) != id)
                continue;
            if (getInString(resource, u"type") == u"table")
                return true;
            break;
        }
    }
    return false;
}

QCoro::Task<void> createEmptyOrder()
{
    std::optional<QString> resource;
    if (settings::showResourceAfterOrderCreated())
        resource = co_await orderScreenDialogs().assignResource();
    const std::optional<QJsonValue> created = co_await createOrder(resource);
    // Only a created order is opened: otherwise the user stays where the failure was reported.
    if (!created || currentOrderId().isEmpty())
        co_return;
    co_await reloadProductsStock();
    uiServices().navigate(routes::order);
}

OrderResumeCardFacts orderResumeCardFacts(const OrderResumeCardOptions& options)
{
    const QJsonObject& order = options.order;
    OrderResumeCardFacts facts;
    facts.hasOrder = !order.isEmpty();
    facts.title = getInString(order, u"reference");
    const QString displayName = getInString(order, u"pos_display_name");
    if (!displayName.isEmpty())
        facts.title += u' ' + displayName;
    facts.players = bookingPlayers(getIn(order, u"room_players", QJsonValue()));
    facts.observations = getInString(order, u"pos_observations");
    facts.customer = getInString(order, u"customer.user.name.full", u"Client COMPTOIR"_s);
    QStringList contact;
    for (const auto path : {u"customer.user.email", u"customer.user.phone_mobile"}) {
        const QString text = getInString(order, path);
        if (!text.isEmpty())
            contact.append(text);
    }
    facts.contact = facts.hasOrder ? contact.join(u" - "_s) : kCounterEmail;
    facts.tagKeys = getIn(order, u"customer.tags", QJsonArray()).toArray();
    for (const QJsonValue& key : std::as_const(facts.tagKeys))
        facts.tags.append(getTag(key));
    if (!facts.hasOrder) {
        facts.createEmptyOrder = hasPermission(u"pos"_s, u"addOrder"_s);
        return facts;
    }
    facts.comment = options.showCommentMarker && orderHasComment(order);
    facts.customerControl = options.onCustomerTap && options.editable;
    facts.resourcesControl = bool(options.onResourcesTap);
    facts.seatsControl = options.onSeatsTap && orderUsesTable(order);
    if (facts.seatsControl)
        facts.seats = jsonToText(getIn(order, u"seats", QJsonValue()));
    facts.linkedOrdersControl = bool(options.onLinkedOrdersTap);
    if (facts.linkedOrdersControl) {
        facts.linkedOrdersDue = numberOf(paymentBox().get(u"leftLinkToPay"_s), 0) > 0;
        if (facts.linkedOrdersDue)
            facts.linkedOrdersLeft = paymentBox().get(u"leftLinkToPayFormatted"_s).toString();
    }
    return facts;
}

OrderResumeCard::OrderResumeCard(OrderResumeCardOptions options, QWidget* parent)
    : QAbstractButton(parent), m_options(std::move(options)), m_facts(orderResumeCardFacts(m_options))
{
    setObjectName(QStringLiteral("orderResumeCard"));
    // Everything below is drawn from the facts, so that a card kept for equal facts is the card a
    // rebuild would make. Each widget is made in the card: one made apart and put in would be styled
    // again.
    const OrderResumeCardFacts& facts = m_facts;
    // The texts from outside (names, observations, contact) hold one line each and are cut at the
    // card's width: a long one must not widen the card, nor the screen with it.
    auto* titleRow = ui::hbox(
        {{ui::elidedLabel(
              facts.title, ui::TextRole::Title,
              {.objectName = QStringLiteral("cardReference"), .pixelSize = 18, .weight = QFont::Bold, .parent = this}),
          1}});
    if (facts.players > 0) {
        auto* badge =
            ui::label(app_icons::glyph(line_glyphs::users) + u' ' + QString::number(facts.players), ui::TextRole::Body,
                      {.objectName = QStringLiteral("cardPlayers"), .wordWrap = false, .parent = this});
        badge->setFont(theme::textWithIconsFont(13));
        titleRow->addWidget(badge);
    }

    std::vector<ui::Item> rows{titleRow};
    if (!facts.observations.isEmpty()) {
        auto* label = ui::elidedLabel(facts.observations, ui::TextRole::Body,
                                      {.objectName = QStringLiteral("cardObservations"), .parent = this});
        ui::setTextColor(label, app_colors::primary);
        rows.push_back(label);
    }
    rows.push_back(ui::elidedLabel(facts.customer, ui::TextRole::Body,
                                   {.objectName = QStringLiteral("cardCustomer"), .parent = this}));
    rows.push_back(ui::elidedLabel(facts.contact, ui::TextRole::Muted,
                                   {.objectName = QStringLiteral("cardContact"), .pixelSize = 12, .parent = this}));
    const QList<QWidget*> tags = generateRowTags(facts.tagKeys);
    if (!tags.isEmpty()) {
        // The chips keep their whole names in a row that scrolls sideways, under the card's width.
        auto* strip = new QWidget(this);
        strip->setObjectName(QStringLiteral("cardTags"));
        auto* tagRow = new QHBoxLayout(strip);
        tagRow->setContentsMargins(0, 0, 0, 0);
        tagRow->setSpacing(0);
        for (QWidget* chip : tags)
            tagRow->addWidget(chip);
        tagRow->addStretch(1);
        QScrollArea* area = ui::scrollArea(strip, {.objectName = QStringLiteral("cardTagsScroll"),
                                                   .horizontal = Qt::ScrollBarAlwaysOff,
                                                   .vertical = Qt::ScrollBarAlwaysOff,
                                                   .bare = true,
                                                   .parent = this});
        area->setFixedHeight(strip->sizeHint().height());
        rows.push_back(area);
        rows.push_back(ui::space(4));
    }

    auto* controls = new QHBoxLayout;
    controls->setSpacing(8);
    if (!facts.hasOrder) {
        if (facts.createEmptyOrder) {
            auto* create = new QPushButton(i18n(u"order.create_empty_order"_s), this);
            create->setObjectName(QStringLiteral("createEmptyOrder"));
            create->setMinimumHeight(48);
            connect(create, &QPushButton::clicked, this, [] { fireAndForget(createEmptyOrder(), "empty order"); });
            controls->addWidget(create, 1);
        }
    } else {
        if (facts.comment) {
            auto* comment = ui::label(app_icons::glyph(line_glyphs::comment), ui::TextRole::Body,
                                      {.objectName = QStringLiteral("cardComment"), .wordWrap = false, .parent = this});
            comment->setFont(theme::iconFont(18));
            ui::setTextColor(comment, app_colors::primary);
            controls->addWidget(comment);
        }
        if (facts.customerControl)
            controls->addWidget(control(this, "cardEditCustomer", line_glyphs::user, {}, m_options.onCustomerTap));
        if (facts.resourcesControl)
            controls->addWidget(control(this, "cardResources", line_glyphs::building, {}, m_options.onResourcesTap));
        if (facts.seatsControl)
            controls->addWidget(control(this, "cardSeats", line_glyphs::chair, facts.seats, m_options.onSeatsTap));
        if (facts.linkedOrdersControl)
            controls->addWidget(control(this, "cardLinkedOrders", line_glyphs::link, facts.linkedOrdersLeft,
                                        m_options.onLinkedOrdersTap,
                                        facts.linkedOrdersDue ? tw_colors::red400 : tw_colors::grey600));
        controls->addStretch(1);
    }
    rows.push_back(controls);
    setLayout(ui::vbox(rows, {.margins = {12, 10, 12, 10}, .spacing = 4}));
    // A button takes at least the width it hints at, which counts the texts whole: the card may be
    // narrower, down to what its layout needs.
    setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_options.onCustomerTap)
            m_options.onCustomerTap();
    });
}

OrderResumeCard* placeOrderResumeCard(QBoxLayout* slot, OrderResumeCardOptions options, int stretch)
{
    QLayoutItem* item = slot->itemAt(0);
    if (auto* shown = item ? qobject_cast<OrderResumeCard*>(item->widget()) : nullptr;
        shown && shown->facts() == orderResumeCardFacts(options))
        return shown;
    // Made in the slot's widget: a card made apart would be styled again with all it holds.
    auto* card = new OrderResumeCard(std::move(options), slot->parentWidget());
    ui::replaceIn(slot, card, stretch);
    return card;
}

QSize OrderResumeCard::sizeHint() const { return layout()->sizeHint(); }

void OrderResumeCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(path, theme::color(tw_colors::grey800));
}

OrderResumeBottomButton::OrderResumeBottomButton(std::optional<qint64> cents, const QString& caption, Argb background,
                                                 Argb text, std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent), m_amount(formatCentsOrDash(cents)), m_caption(caption), m_background(background),
      m_text(text)
{
    setMinimumHeight(64);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(m_amount + u' ' + m_caption);
    setProperty("amountCents", cents ? QVariant(*cents) : QVariant());
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
}

void OrderResumeBottomButton::setLook(std::optional<qint64> cents, const QString& caption, Argb background, Argb text)
{
    setProperty("amountCents", cents ? QVariant(*cents) : QVariant());
    const QString formatted = formatCentsOrDash(cents);
    if (formatted == m_amount && caption == m_caption && background == m_background && text == m_text)
        return;
    m_amount = formatted;
    m_caption = caption;
    m_background = background;
    m_text = text;
    setAccessibleName(m_amount + u' ' + m_caption);
    update();
}

void OrderResumeBottomButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(path, theme::color(m_background));
    const QRect top = rect().adjusted(6, 4, -6, -rect().height() / 2);
    const QRect bottom = rect().adjusted(6, rect().height() / 2, -6, -4);
    painter.setPen(theme::color(m_text));
    painter.setFont(theme::font(22, QFont::Bold));
    painter.drawText(top, Qt::AlignHCenter | Qt::AlignBottom,
                     painter.fontMetrics().elidedText(m_amount, Qt::ElideRight, top.width()));
    painter.setFont(theme::font(13));
    painter.drawText(bottom, Qt::AlignHCenter | Qt::AlignTop,
                     painter.fontMetrics().elidedText(m_caption, Qt::ElideRight, bottom.width()));
    if (hasFocus()) {
        painter.setPen(QPen(theme::color(app_colors::primary), 2));
        painter.drawPath(path);
    }
}
