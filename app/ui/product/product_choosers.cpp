#include "ui/product/product_choosers.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "domain/product/product_choices.h"
#include "domain/settings.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/line_edit.h"
#include "ui/common/look.h"
#include "ui/common/touch_scroll.h"
#include "ui/product/choice_tile.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>

using namespace Qt::StringLiterals;

namespace {

constexpr int kGap = 10;

QGridLayout* tileGrid(int columns)
{
    auto* grid = new QGridLayout;
    grid->setSpacing(kGap);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c, 1);
    return grid;
}

QString priceText(const QJsonValue& price)
{
    return formatCents(centsOf(getIn(price, u"amount_charged", QJsonValue())));
}

} // namespace

// ---- pick-up later ----

OrderProductPickUpLater::OrderProductPickUpLater(bool value, QWidget* parent) : QWidget(parent), m_value(value)
{
    setObjectName(u"pickUpLater"_s);
    m_yes = new ChoiceTile(i18n(u"general.yes"_s), this);
    m_yes->setObjectName(u"pickUpLaterYes"_s);
    m_no = new ChoiceTile(i18n(u"general.no"_s), this);
    m_no->setObjectName(u"pickUpLaterNo"_s);
    constexpr int kColumns = 5;
    QGridLayout* grid = tileGrid(kColumns);
    grid->addWidget(m_yes, 0, 0);
    grid->addWidget(m_no, 0, 1);
    setLayout(grid);
    m_yes->setChosen(value);
    m_no->setChosen(!value);
    connect(m_yes, &QAbstractButton::clicked, this, [this] {
        if (!m_value)
            Q_EMIT changed(true);
    });
    connect(m_no, &QAbstractButton::clicked, this, [this] {
        if (m_value)
            Q_EMIT changed(false);
    });
}

void OrderProductPickUpLater::setValue(bool value)
{
    m_value = value;
    m_yes->setChosen(value);
    m_no->setChosen(!value);
}

// ---- attributes ----

OrderProductAttributes::OrderProductAttributes(QJsonObject product, QJsonArray selection,
                                               OrderProductAttributesOptions options, QWidget* parent)
    : QWidget(parent), m_product(std::move(product)), m_selection(std::move(selection))
{
    setObjectName(u"productAttributes"_s);
    const QJsonValue productId = m_product.value(u"_id");
    // The catalogue lists are read once: a view built before a reload keeps the lists it was built on.
    const QJsonArray attributes = product_choices::attributesOfProduct(productId);
    const QJsonArray values = attributeValuesBox().get(u"list"_s).toArray();
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (options.showPickUpLater && getInBool(m_product, u"pos_pick_up_later")) {
        column->addWidget(ui::label(i18n(u"product.pick_up_later"_s), ui::TextRole::Title,
                                    {.alignment = Qt::AlignCenter, .pixelSize = 16, .weight = QFont::DemiBold}));
        auto* pickUp = new OrderProductPickUpLater(getInBool(m_product, u"pos_picked_up_later"), this);
        connect(pickUp, &OrderProductPickUpLater::changed, this, &OrderProductAttributes::pickUpLaterChanged);
        column->addWidget(pickUp);
    }
    const int columns = qMax(1, options.crossAxisCount);
    for (const QJsonValue& attributeValue : attributes) {
        const QJsonObject attribute = attributeValue.toObject();
        column->addWidget(ui::label(getInString(attribute, u"name"), ui::TextRole::Title,
                                    {.objectName = u"attributeTitle"_s,
                                     .alignment = Qt::AlignCenter,
                                     .pixelSize = 16,
                                     .weight = QFont::DemiBold}));
        if (getInString(attribute, u"display") == u"text") {
            const QString attributeId = jsonToText(attribute.value(u"_id"));
            auto* field =
                ui::lineEdit({.objectName = u"attributeText_"_s + attributeId, .minimumHeight = 44, .parent = this});
            m_fields.append({attributeId, field});
            // Reported when left or on Enter, not at each key: the owner's answer then repaints the
            // choosers, and the text must not be taken while it is being typed.
            connect(field, &QLineEdit::editingFinished, this,
                    [this, attributeId, field] { Q_EMIT textEntered(attributeId, field->text()); });
            auto* box = new QWidget(this);
            box->setLayout(ui::vbox({field}, {.margins = options.containerPadding}));
            column->addWidget(box);
            continue;
        }
        auto* box = new QWidget(this);
        QGridLayout* grid = tileGrid(columns);
        grid->setContentsMargins(options.containerPadding);
        int index = 0;
        for (const QJsonValue& v : product_choices::valuesOfAttribute(values, attribute.value(u"_id"))) {
            const QJsonObject value = v.toObject();
            auto* tile = new ChoiceTile(getInString(value, u"name"), box);
            tile->setObjectName(u"value_"_s + getInString(value, u"_id"));
            tile->setRatio(1.5);
            // Priced values show their price; the price is a display value, never written back.
            if (const std::optional<QJsonObject> price = product_choices::valueFirstPrice(value)) {
                const qint64 cents = centsOf(getIn(*price, u"amount_charged", QJsonValue()));
                tile->setBadge(cents <= 0 ? i18n(u"product.included"_s) : formatCents(cents));
            }
            grid->addWidget(tile, index / columns, index % columns);
            ++index;
            m_tiles.append({attribute, value, tile});
            connect(tile, &QAbstractButton::clicked, this, [this, attribute, value] {
                Q_EMIT valueTapped(attribute, value, hasAttribute(value.value(u"attribute"), value.value(u"_id")));
            });
        }
        box->setLayout(grid);
        column->addWidget(box);
    }
    column->addStretch(1);
    setLayout(column);
    setSelection(m_selection);
}

QJsonArray OrderProductAttributes::selectionList() const
{
    return m_selection.isEmpty() ? getIn(m_product, u"attributes_used").toArray() : m_selection;
}

bool OrderProductAttributes::hasAttribute(const QJsonValue& attributeId, const QJsonValue& valueId) const
{
    return product_choices::hasAttribute(selectionList(), attributeId, valueId);
}

void OrderProductAttributes::setSelection(const QJsonArray& selection)
{
    m_selection = selection;
    for (const Tile& t : std::as_const(m_tiles))
        t.tile->setChosen(hasAttribute(t.value.value(u"attribute"), t.value.value(u"_id")));
    // A field being typed in keeps the user's text: it reports it when it is left.
    const QJsonArray list = selectionList();
    for (const TextField& f : std::as_const(m_fields))
        if (!f.field->hasFocus())
            f.field->setText(product_choices::attributeText(list, f.attributeId));
}

QLineEdit* OrderProductAttributes::textFieldOf(const QString& attributeId) const
{
    for (const TextField& f : m_fields)
        if (f.attributeId == attributeId)
            return f.field;
    return nullptr;
}

ChoiceTile* OrderProductAttributes::tileOf(const QString& valueId) const
{
    for (const Tile& t : m_tiles)
        if (t.value.value(u"_id").toString() == valueId)
            return t.tile;
    return nullptr;
}

// ---- prices ----

OrderProductPrices::OrderProductPrices(QJsonObject product, QJsonObject current, bool showAll, int crossAxisCount,
                                       QWidget* parent)
    : QWidget(parent), m_product(std::move(product)), m_selected(std::move(current))
{
    setObjectName(showAll ? u"allProductPrices"_s : u"productPrices"_s);
    const QJsonArray prices = m_product.value(u"prices").toArray();
    const product_choices::PriceTiles layout = product_choices::priceTiles(prices, m_selected.value(u"_id"), showAll);
    m_shown = layout.shown;
    const int columns = qMax(1, crossAxisCount);
    QGridLayout* grid = tileGrid(columns);
    int index = 0;
    for (const QJsonValue& p : std::as_const(m_shown)) {
        const QJsonObject price = p.toObject();
        auto* tile = new ChoiceTile(getInString(price, u"name"), this);
        tile->setObjectName(u"price_"_s + getInString(price, u"_id"));
        tile->setMaxLines(2);
        tile->setSubText(priceText(price));
        grid->addWidget(tile, index / columns, index % columns);
        ++index;
        m_tiles.append(tile);
        connect(tile, &QAbstractButton::clicked, this, [this, price] { Q_EMIT this->selected(price); });
    }
    if (layout.overflow) {
        m_overflow = new ChoiceTile(u"..."_s, this);
        m_overflow->setObjectName(u"priceOverflow"_s);
        grid->addWidget(m_overflow, index / columns, index % columns);
        connect(m_overflow, &QAbstractButton::clicked, this, [this] {
            runFor(
                this, askAllPrices(m_product, m_selected),
                [this](std::optional<QJsonObject> price) {
                    if (price)
                        Q_EMIT this->selected(*price);
                },
                "all prices");
        });
    }
    setLayout(grid);
    refresh();
}

void OrderProductPrices::setSelected(const QJsonObject& price)
{
    m_selected = price;
    refresh();
}

void OrderProductPrices::refresh()
{
    const QJsonValue id = m_selected.value(u"_id");
    bool selectedShown = false;
    for (qsizetype i = 0; i < m_tiles.size(); ++i) {
        const bool chosen = !id.isUndefined() && getIn(m_shown.at(i), u"_id") == id;
        selectedShown = selectedShown || chosen;
        m_tiles.at(i)->setChosen(chosen);
    }
    if (!m_overflow)
        return;
    // A chosen price beyond the five shown is named on the overflow tile.
    const bool outside = !selectedShown && !m_selected.isEmpty();
    m_overflow->setChosen(outside);
    m_overflow->setLabel(outside ? getInString(m_selected, u"name") : u"..."_s);
    m_overflow->setSubText(outside ? priceText(m_selected) + u"\n..."_s : QString());
}

int OrderProductPrices::allPricesColumns() { return settings::isCompactTerminal() ? 2 : 3; }

QCoro::Task<std::optional<QJsonObject>> OrderProductPrices::askAllPrices(QJsonObject product, QJsonObject selected)
{
    auto* dialog = new AllPricesDialog(std::move(product), std::move(selected), hostWindow());
    const auto read = [dialog] { return dialog->chosen(); };
    co_return co_await ui::ask(dialog, read);
}

namespace {

SuperDialogOptions allPricesOptions(const QJsonObject& product, const QJsonObject& selected)
{
    auto* prices = new OrderProductPrices(product, selected, true, OrderProductPrices::allPricesColumns());
    auto* scroll = ui::scrollArea(prices, {.objectName = u"allPricesScroll"_s});
    SuperDialogOptions options;
    options.title = SuperDialog::titleLabel(i18n(u"product.all_prices"_s));
    options.content = scroll;
    options.size = DialogSize{.width = {.share = 0.5}, .height = {.share = 0.99, .minus = 140, .nearest = true}};
    options.showValidate = false;
    return options;
}

} // namespace

AllPricesDialog::AllPricesDialog(QJsonObject product, QJsonObject selected, QWidget* parent)
    : SuperDialog(allPricesOptions(product, selected), parent)
{
    setObjectName(u"allPricesDialog"_s);
    auto* prices = findChild<OrderProductPrices*>(u"allProductPrices"_s);
    // The choice closes the dialog first; the owner hears of it once it is closed.
    connect(prices, &OrderProductPrices::selected, this, [this](const QJsonObject& price) {
        m_chosen = price;
        accept();
    });
}
