#include "ui/product/linked_products.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/row_tags.h"
#include "ui/common/theme.h"
#include "ui/common/touch_scroll.h"
#include "ui/product/product_choosers.h"
#include "ui/product/product_image_cache.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>

using namespace Qt::StringLiterals;

namespace {

const QString kMinusSign = QStringLiteral("\u2212");
const QString kPlusSign = QStringLiteral("+");
constexpr int kControl = 44;

QPushButton* lineAction(const QString& sign, const QString& name)
{
    // The style sheet of the button sets its font, so the sign is a plain text character.
    auto* button = new QPushButton(sign);
    button->setObjectName(name);
    button->setFixedSize(kControl, kControl);
    button->setCursor(Qt::PointingHandCursor);
    ui::setRole(button, "grey700");
    return button;
}

QLabel* quantityBox(QWidget* parent)
{
    QLabel* box = ui::label(u"0"_s, ui::TextRole::Body,
                            {.objectName = u"linkedQuantity"_s,
                             .alignment = Qt::AlignCenter,
                             .pixelSize = 18,
                             .weight = QFont::DemiBold,
                             .parent = parent});
    box->setFixedSize(56, kControl);
    box->setAttribute(Qt::WA_StyledBackground);
    ui::setBox(box, {.background = tw_colors::grey900, .radius = 6});
    return box;
}

// The product's tag chips in a row that scrolls sideways (empty when it has none).
QWidget* tagRow(const QJsonArray& tags)
{
    auto* chips = new QWidget;
    auto* row = new QHBoxLayout(chips);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (QWidget* chip : generateRowTags(tags, 18))
        row->addWidget(chip);
    row->addStretch(1);
    auto* scroll = ui::scrollArea(chips, {.objectName = u"cardTags"_s,
                                          .horizontal = Qt::ScrollBarAlwaysOff,
                                          .vertical = Qt::ScrollBarAlwaysOff,
                                          .bare = true});
    scroll->setFixedHeight(tags.isEmpty() ? 0 : 18);
    return scroll;
}

// Display prices of the "v2" cards, by product id; a catalogue reload does not reach them, but a
// price shown for a card is only ever the first price of the product.
QHash<QString, qint64>& displayPrices()
{
    static QHash<QString, qint64> prices;
    return prices;
}

} // namespace

qint64 defaultPriceAmountCharged(const QJsonObject& product)
{
    const QString id = getInString(product, u"_id");
    const QJsonArray prices = product.value(u"prices").toArray();
    if (!prices.isEmpty())
        displayPrices().insert(id, centsOf(getIn(prices.first(), u"amount_charged", QJsonValue())));
    return displayPrices().value(id, 0);
}

ProductCard::ProductCard(QJsonObject selection, QString design, QWidget* parent)
    : QWidget(parent), m_selection(std::move(selection)), m_design(std::move(design))
{
    setObjectName(u"productCard"_s);
    const QJsonObject product = getIn(m_selection, u"product").toObject();
    QPushButton* minusButton = lineAction(kMinusSign, u"linkedMinus"_s);
    QPushButton* plusButton = lineAction(kPlusSign, u"linkedPlus"_s);
    m_quantity = quantityBox(this);
    const QString icon = getInString(product, u"icon");
    if (m_design == u"v2") {
        setFixedSize(300, 120);
        QString name = getInString(product, u"name");
        if (name.isEmpty())
            name = u"Offre"_s;
        QLabel* title =
            ui::label(name, ui::TextRole::Title,
                      {.objectName = u"cardName"_s, .pixelSize = 15, .weight = QFont::DemiBold, .wordWrap = false});
        title->setText(title->fontMetrics().elidedText(name, Qt::ElideRight, 130));
        m_price = ui::label(formatCents(defaultPriceAmountCharged(product)), ui::TextRole::Muted,
                            {.objectName = u"cardPrice"_s, .pixelSize = 12});
        minusButton->setFixedSize(32, 32);
        plusButton->setFixedSize(32, 32);
        m_quantity->setFixedSize(40, 32);
        if (!icon.isEmpty()) {
            m_image = new QLabel(this);
            m_image->setObjectName(u"cardImage"_s);
            m_image->setFixedSize(150, 120);
            m_image->setAlignment(Qt::AlignCenter);
            connect(&ProductImageCache::instance(), &ProductImageCache::loaded, this, [this, icon](const QString& i) {
                if (i == icon)
                    showImage();
            });
            showImage();
        }
        setLayout(ui::hbox(
            {m_image ? ui::Item(m_image) : ui::space(0),
             ui::Item(ui::vbox({title, tagRow(getIn(product, u"tags").toArray()), m_price, ui::stretch(),
                                ui::hbox({ui::stretch(), minusButton, m_quantity, plusButton}, {.spacing = 4})},
                               {.margins = {8, 8, 8, 8}, .spacing = 4}),
                      1)}));
    } else {
        QLabel* name = ui::label(getInString(product, u"name"), ui::TextRole::Body,
                                 {.objectName = u"cardName"_s, .pixelSize = 16});
        m_pickUpBox = new QWidget(this);
        m_pickUpBox->setObjectName(u"linkedPickUpBox"_s);
        m_pickUp = new OrderProductPickUpLater(getInBool(m_selection, u"pos_picked_up_later"), m_pickUpBox);
        m_pickUp->setObjectName(u"linkedPickUpLater"_s);
        m_pickUpBox->setLayout(
            ui::vbox({ui::label(i18n(u"product.pick_up_later"_s), ui::TextRole::Muted, {.pixelSize = 14}), m_pickUp},
                     {.spacing = 6}));
        connect(m_pickUp, &OrderProductPickUpLater::changed, this, &ProductCard::pickUpLater);
        setLayout(
            ui::vbox({ui::hbox({ui::Item(name, 1), minusButton, m_quantity, plusButton}, {.spacing = 8}), m_pickUpBox},
                     {.margins = {12, 8, 12, 8}, .spacing = 8}));
    }
    connect(minusButton, &QPushButton::clicked, this, &ProductCard::minus);
    connect(plusButton, &QPushButton::clicked, this, &ProductCard::plus);
    setSelection(m_selection);
}

void ProductCard::setSelection(const QJsonObject& selection)
{
    m_selection = selection;
    const int quantity = int(getInNumber(selection, u"quantity", 0));
    m_quantity->setText(QString::number(quantity));
    if (m_pickUpBox) {
        m_pickUpBox->setVisible(quantity > 0 && getInBool(selection, u"product.pos_pick_up_later"));
        m_pickUp->setValue(getInBool(selection, u"pos_picked_up_later"));
    }
}

void ProductCard::showImage()
{
    if (!m_image)
        return;
    const QPixmap pixmap = ProductImageCache::instance().image(getInString(m_selection, u"product.icon"));
    if (pixmap.isNull()) {
        // Placeholder while loading or after a failure: the grey box with the picture glyph.
        m_image->setFont(theme::iconFont(28));
        m_image->setText(app_icons::glyph(icons::image));
        ui::setBox(m_image, {.background = tw_colors::grey700, .radius = 8, .text = tw_colors::grey500});
        return;
    }
    ui::clearLook(m_image);
    m_image->setPixmap(pixmap.scaled(m_image->size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
}

void ProductCard::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::color(tw_colors::grey800));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

LinkedProducts::LinkedProducts(QJsonArray selections, QString mode, QWidget* parent)
    : QWidget(parent), m_selections(std::move(selections))
{
    setObjectName(u"linkedProducts"_s);
    const bool list = mode == u"list";
    QGridLayout* grid = new QGridLayout;
    grid->setSpacing(list ? 10 : 20);
    if (!list)
        grid->setContentsMargins(75, 20, 75, 0);
    int row = 0;
    if (list)
        grid->addWidget(ui::label(i18n(u"order.additional_products"_s), ui::TextRole::Title,
                                  {.objectName = u"linkedTitle"_s,
                                   .alignment = Qt::AlignCenter,
                                   .pixelSize = 18,
                                   .weight = QFont::DemiBold}),
                        row++, 0);
    int index = 0;
    for (const QJsonValue& s : std::as_const(m_selections)) {
        auto* card = new ProductCard(s.toObject(), list ? u"v1"_s : u"v2"_s, this);
        if (list)
            grid->addWidget(card, row++, 0);
        else
            grid->addWidget(card, index / 2, index % 2);
        m_cards.append(card);
        connect(card, &ProductCard::plus, this, [this, card] {
            const QJsonObject s = card->selection();
            Q_EMIT plusTapped(s, int(getInNumber(s, u"quantity", 0)) + 1);
        });
        connect(card, &ProductCard::minus, this, [this, card] {
            const QJsonObject s = card->selection();
            const int quantity = int(getInNumber(s, u"quantity", 0));
            if (quantity > 0)
                Q_EMIT minusTapped(s, quantity - 1);
        });
        connect(card, &ProductCard::pickUpLater, this,
                [this, card](bool value) { Q_EMIT pickUpLaterTapped(card->selection(), value); });
        ++index;
    }
    grid->setRowStretch(grid->rowCount(), 1);
    setLayout(grid);
}

void LinkedProducts::setSelections(const QJsonArray& selections)
{
    m_selections = selections;
    for (qsizetype i = 0; i < m_cards.size() && i < selections.size(); ++i)
        m_cards.at(i)->setSelection(selections.at(i).toObject());
}
