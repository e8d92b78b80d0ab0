#include "ui/cart/cart_line_actions.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "core/task.h"
#include "domain/cart/cart.h"
#include "ui/cart/cart_line.h"
#include "ui/common/app_icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/theme.h"
#include "ui/order/dialog_quantity_entry.h"
#include "ui/order/line_action.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Raises or lowers on a tap and, while held, every 100 ms.
void repeatWhileHeld(QAbstractButton* button)
{
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(400);
    button->setAutoRepeatInterval(100);
}

} // namespace

void duplicateCartLine(const QJsonObject& line, const QString& typed)
{
    if (typed == u"0" || typed.isEmpty())
        return;
    cartDuplicateLine(line, typed.toInt());
}

void setCartLineQuantity(const QJsonObject& line, const QString& typed)
{
    if (typed == u"0" || typed.isEmpty())
        return;
    cartIncreaseLineQuantity(line, typed.toInt());
}

bool cartLineCanBeDuplicated(const QJsonObject& line)
{
    const QJsonValue slot = line.value(u"slot"_s);
    return line.value(u"slotLines"_s).toArray().isEmpty() && (slot.isUndefined() || slot.isNull());
}

CartLineActions::CartLineActions(const QJsonObject& line, CartLineActionsCallbacks callbacks, QWidget* parent)
    : QWidget(parent), m_line(line), m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("cartLineActions"));
    std::vector<ui::Item> items;
    auto current = [this] { return m_line; };
    if (line.value(u"line_type"_s) == u"product"_s) {
        auto* plus = new LineAction(
            [this, current] {
                if (m_callbacks.onQuantity)
                    m_callbacks.onQuantity();
                cartIncreaseLineQuantity(current());
            },
            line_glyphs::plus);
        plus->setObjectName(QStringLiteral("cartLinePlus"));
        auto* quantity = new QPushButton;
        quantity->setObjectName(QStringLiteral("cartLineQuantityButton"));
        quantity->setFixedSize(50, 50);
        m_quantity = quantity;
        connect(quantity, &QPushButton::clicked, this, [this] {
            const QJsonObject target = m_line;
            const auto before = m_callbacks.onQuantity;
            runFor(
                this, DialogQuantityEntry::ask(i18n(u"cart.manual_quantity"_s), u"0"_s),
                [this, target, before](std::optional<QString> typed) {
                    if (!typed || *typed == u"0")
                        return;
                    if (before)
                        before();
                    setCartLineQuantity(target, *typed);
                },
                "cart line quantity");
        });
        auto* minus = new LineAction(
            [this, current] {
                if (m_callbacks.onDecrease)
                    m_callbacks.onDecrease();
                cartDecreaseLineQuantity(current());
            },
            line_glyphs::minus);
        minus->setObjectName(QStringLiteral("cartLineMinus"));
        items.insert(items.end(), {plus, quantity, minus, ui::space(16)});
    }
    if (cartLineCanBeDuplicated(line)) {
        auto* duplicate = new LineAction(
            [this] {
                const QJsonObject target = m_line;
                const auto before = m_callbacks.onDuplicate;
                runFor(
                    this, DialogQuantityEntry::ask(i18n(u"cart.number_of_duplicates"_s), u"1"_s),
                    [target, before](std::optional<QString> typed) {
                        if (!typed || *typed == u"0")
                            return;
                        if (before)
                            before();
                        duplicateCartLine(target, *typed);
                    },
                    "cart line duplicates");
            },
            line_glyphs::copy);
        duplicate->setObjectName(QStringLiteral("cartLineDuplicate"));
        items.insert(items.end(), {duplicate, ui::space(16)});
    }
    auto* remove = new LineAction(
        [this] {
            const QString uuid = m_line.value(u"__uuid"_s).toString();
            if (m_callbacks.onRemove)
                m_callbacks.onRemove();
            cartRemoveLine(uuid);
        },
        line_glyphs::trash);
    remove->setObjectName(QStringLiteral("cartLineRemove"));
    items.push_back(remove);
    items.push_back(ui::stretch());
    auto* column = ui::vbox(items, {.margins = {0, 10, 0, 10}, .spacing = 6});
    column->setAlignment(Qt::AlignHCenter);
    setLayout(column);
    setLine(line);
}

void CartLineActions::setLine(const QJsonObject& line)
{
    m_line = line;
    if (m_quantity)
        m_quantity->setText(jsonToText(getIn(line, u"quantity", u"0"_s)));
}

CartExpandedLine::CartExpandedLine(const QJsonObject& line, QWidget* parent) : QWidget(parent), m_line(line)
{
    setObjectName(QStringLiteral("cartExpandedLine"));
    m_row = new CartLine(line, false);
    m_chevron = new QLabel(app_icons::glyph(line_glyphs::chevronDown));
    m_chevron->setFont(theme::iconFont(14));
    m_chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_row, &QAbstractButton::clicked, this, [this] { setOpen(!m_open); });

    auto* minus = new LineAction([this] { cartDecreaseLineQuantity(m_line); }, line_glyphs::minus);
    minus->setObjectName(QStringLiteral("expandedMinus"));
    auto* plus = new LineAction([this] { cartIncreaseLineQuantity(m_line); }, line_glyphs::plus);
    plus->setObjectName(QStringLiteral("expandedPlus"));
    repeatWhileHeld(minus);
    repeatWhileHeld(plus);
    m_quantityButtons = new QWidget;
    m_quantityButtons->setLayout(ui::hbox({minus, plus}, {.spacing = 8}));
    auto* duplicate = new LineAction(
        [this] {
            const QJsonObject target = m_line;
            runFor(
                this, DialogQuantityEntry::ask(i18n(u"cart.number_of_duplicates"_s), u"1"_s),
                [target](std::optional<QString> typed) {
                    if (typed)
                        duplicateCartLine(target, *typed);
                },
                "cart line duplicates");
        },
        line_glyphs::copy);
    duplicate->setObjectName(QStringLiteral("expandedDuplicate"));
    m_duplicate = duplicate;
    auto* remove = new LineAction([this] { cartRemoveLine(m_line.value(u"__uuid"_s).toString()); }, line_glyphs::trash);
    remove->setObjectName(QStringLiteral("expandedRemove"));
    m_actions = new QWidget;
    m_actions->setObjectName(QStringLiteral("expandedActions"));
    m_actions->setLayout(
        ui::hbox({m_quantityButtons, duplicate, ui::stretch(), remove}, {.margins = {8, 4, 8, 8}, .spacing = 8}));
    m_actions->hide();
    setLayout(ui::vbox({ui::hbox({{m_row, 1}, {m_chevron, 0, Qt::AlignVCenter}, ui::space(8)}), m_actions}));
    setLine(line);
}

void CartExpandedLine::setLine(const QJsonObject& line)
{
    m_line = line;
    m_row->setLine(line);
    m_quantityButtons->setVisible(line.value(u"line_type"_s) == u"product"_s);
    m_duplicate->setVisible(cartLineCanBeDuplicated(line));
}

void CartExpandedLine::setOpen(bool open)
{
    m_open = open;
    m_actions->setVisible(open);
    m_chevron->setText(app_icons::glyph(open ? line_glyphs::chevronUp : line_glyphs::chevronDown));
}
