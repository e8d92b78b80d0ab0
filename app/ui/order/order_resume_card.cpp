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

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
// The counter customer's contact, shown while there is no order.
const QString kCounterEmail = QStringLiteral("comptoir@venue.invalid");

QPushButton* control(const char* name, char32_t icon, const QString& text, std::function<void()> tap,
                     Argb background = tw_colors::grey700)
{
    auto* button = new QPushButton(text.isEmpty() ? app_icons::glyph(icon) : app_icons::glyph(icon) + u"  "_s + text);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumSize(48, 48);
    QFont font = theme::iconFont(16);
    font.setFamilies({QString::fromLatin1(theme::kSolidFamily), theme::fontFamily()});
    button->setFont(font);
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

OrderResumeCard::OrderResumeCard(OrderResumeCardOptions options, QWidget* parent)
    : QAbstractButton(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("orderResumeCard"));
    const QJsonObject& order = m_options.order;
    const bool hasOrder = !order.isEmpty();

    QString title = getInString(order, u"reference");
    const QString displayName = getInString(order, u"pos_display_name");
    if (!displayName.isEmpty())
        title += u' ' + displayName;
    auto* titleRow =
        ui::hbox({{ui::label(title, ui::TextRole::Title,
                             {.objectName = QStringLiteral("cardReference"), .pixelSize = 18, .weight = QFont::Bold}),
                   1}});
    const qint64 players = bookingPlayers(getIn(order, u"room_players", QJsonValue()));
    if (players > 0) {
        auto* badge = ui::label(app_icons::glyph(line_glyphs::users) + u' ' + QString::number(players),
                                ui::TextRole::Body, {.objectName = QStringLiteral("cardPlayers"), .wordWrap = false});
        badge->setFont(theme::iconFont(13));
        titleRow->addWidget(badge);
    }

    std::vector<ui::Item> rows{titleRow};
    const QString observations = getInString(order, u"pos_observations");
    if (!observations.isEmpty()) {
        auto* label = ui::label(observations, ui::TextRole::Body,
                                {.objectName = QStringLiteral("cardObservations"), .wordWrap = false});
        ui::setTextColor(label, app_colors::primary);
        rows.push_back(label);
    }
    const QString name = getInString(order, u"customer.user.name.full", u"Client COMPTOIR"_s);
    rows.push_back(ui::label(name, ui::TextRole::Body, {.objectName = QStringLiteral("cardCustomer")}));
    QStringList contact;
    for (const auto path : {u"customer.user.email", u"customer.user.phone_mobile"}) {
        const QString text = getInString(order, path);
        if (!text.isEmpty())
            contact.append(text);
    }
    rows.push_back(ui::label(hasOrder ? contact.join(u" - "_s) : kCounterEmail, ui::TextRole::Muted,
                             {.objectName = QStringLiteral("cardContact"), .pixelSize = 12}));
    const QList<QWidget*> tags = generateRowTags(getIn(order, u"customer.tags", QJsonArray()).toArray());
    if (!tags.isEmpty()) {
        auto* tagRow = new QHBoxLayout;
        tagRow->setSpacing(0);
        for (QWidget* chip : tags)
            tagRow->addWidget(chip);
        tagRow->addStretch(1);
        rows.push_back(tagRow);
        rows.push_back(ui::space(4));
    }

    auto* controls = new QHBoxLayout;
    controls->setSpacing(8);
    if (!hasOrder) {
        if (hasPermission(u"pos"_s, u"addOrder"_s)) {
            auto* create = new QPushButton(i18n(u"order.create_empty_order"_s));
            create->setObjectName(QStringLiteral("createEmptyOrder"));
            create->setMinimumHeight(48);
            connect(create, &QPushButton::clicked, this, [] { fireAndForget(createEmptyOrder(), "empty order"); });
            controls->addWidget(create, 1);
        }
    } else {
        if (m_options.showCommentMarker && orderHasComment(order)) {
            auto* comment = ui::label(app_icons::glyph(line_glyphs::comment), ui::TextRole::Body,
                                      {.objectName = QStringLiteral("cardComment"), .wordWrap = false});
            comment->setFont(theme::iconFont(18));
            ui::setTextColor(comment, app_colors::primary);
            controls->addWidget(comment);
        }
        if (m_options.onCustomerTap && m_options.editable)
            controls->addWidget(control("cardEditCustomer", line_glyphs::user, {}, m_options.onCustomerTap));
        if (m_options.onResourcesTap)
            controls->addWidget(control("cardResources", line_glyphs::building, {}, m_options.onResourcesTap));
        if (m_options.onSeatsTap && orderUsesTable(order))
            controls->addWidget(control("cardSeats", line_glyphs::chair,
                                        jsonToText(getIn(order, u"seats", QJsonValue())), m_options.onSeatsTap));
        if (m_options.onLinkedOrdersTap) {
            const bool due = numberOf(paymentBox().get(u"leftLinkToPay"_s), 0) > 0;
            controls->addWidget(control("cardLinkedOrders", line_glyphs::link,
                                        due ? paymentBox().get(u"leftLinkToPayFormatted"_s).toString() : QString(),
                                        m_options.onLinkedOrdersTap, due ? tw_colors::red400 : tw_colors::grey600));
        }
        controls->addStretch(1);
    }
    rows.push_back(controls);
    setLayout(ui::vbox(rows, {.margins = {12, 10, 12, 10}, .spacing = 4}));
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_options.onCustomerTap)
            m_options.onCustomerTap();
    });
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

OrderResumeBottomButton::OrderResumeBottomButton(double amount, const QString& caption, Argb background, Argb text,
                                                 std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent), m_amount(formatCurrency(amount)), m_caption(caption), m_background(background),
      m_text(text)
{
    setMinimumHeight(64);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(m_amount + u' ' + m_caption);
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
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
