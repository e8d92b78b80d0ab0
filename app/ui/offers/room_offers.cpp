#include "ui/offers/room_offers.h"

#include "core/json_path.h"
#include "core/money.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/plain_text.h"
#include "ui/common/row_tags.h"
#include "ui/common/theme.h"
#include "ui/product/product_image_cache.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>

using namespace Qt::StringLiterals;

namespace {

QPushButton* stepButton(const QString& text, const QString& name)
{
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setFixedSize(40, 40);
    button->setCursor(Qt::PointingHandCursor);
    QFont font = button->font();
    font.setPixelSize(22);
    font.setWeight(QFont::DemiBold);
    button->setFont(font);
    // The kit's button padding would leave no room for the sign in a 40 px square.
    ui::setButtonColors(button, app_colors::primary, app_colors::white, {.padding = 0});
    return button;
}

} // namespace

RoomOffer::RoomOffer(QJsonObject offer, int quantity, std::function<void(QChar)> onChange, QWidget* parent)
    : QWidget(parent), m_offer(std::move(offer))
{
    setObjectName(u"roomOffer"_s);
    setMinimumHeight(130);
    m_image = new QLabel;
    m_image->setObjectName(u"offerImage"_s);
    m_image->setFixedSize(60, 120);
    m_image->setAlignment(Qt::AlignCenter);
    const QString icon = getInString(m_offer, u"icon");
    m_image->setVisible(!icon.isEmpty());

    const QString name = m_offer.value(u"name").isString() ? m_offer.value(u"name").toString() : u"Offre"_s;
    auto* title =
        ui::label(name, ui::TextRole::Title,
                  {.objectName = u"offerName"_s, .pixelSize = 16, .weight = QFont::DemiBold, .wordWrap = false});
    title->setMinimumWidth(10);
    title->setText(title->fontMetrics().elidedText(name, Qt::ElideRight, 220));
    ui::plainToolTip(title, name);

    auto* tags = new QWidget;
    tags->setObjectName(u"offerTags"_s);
    std::vector<ui::Item> chips;
    for (QWidget* chip : generateRowTags(getIn(m_offer, u"tags", QJsonArray()).toArray()))
        chips.emplace_back(chip);
    chips.emplace_back(ui::stretch());
    tags->setLayout(ui::hbox(chips, {.spacing = 4}));

    const qint64 price = centsOf(getIn(m_offer, u"default_price_amount_charged", QJsonValue()));
    auto* priceLabel =
        ui::label(formatCents(price), ui::TextRole::Muted, {.objectName = u"offerPrice"_s, .pixelSize = 14});

    auto* minus = stepButton(u"-"_s, u"offerMinus"_s);
    auto* plus = stepButton(u"+"_s, u"offerPlus"_s);
    m_quantity = ui::label(QString::number(quantity), ui::TextRole::Title,
                           {.objectName = u"offerQuantity"_s,
                            .alignment = Qt::AlignCenter,
                            .pixelSize = 18,
                            .weight = QFont::DemiBold,
                            .wordWrap = false});
    m_quantity->setMinimumWidth(36);

    auto* right = ui::vbox(
        {title, tags, priceLabel, ui::stretch(), ui::hbox({ui::stretch(), minus, m_quantity, plus}, {.spacing = 6})},
        {.spacing = 4});
    setLayout(ui::hbox({m_image, ui::Item(right, 1)}, {.margins = {10, 8, 10, 8}, .spacing = 10}));

    connect(minus, &QPushButton::clicked, this, [onChange] { onChange(u'-'); });
    connect(plus, &QPushButton::clicked, this, [onChange] { onChange(u'+'); });
    if (!icon.isEmpty()) {
        // The picture is asked for as soon as the tile exists; a failed fetch leaves the place empty.
        connect(&ProductImageCache::instance(), &ProductImageCache::loaded, this, [this, icon](const QString& loaded) {
            if (loaded == icon)
                showImage();
        });
        showImage();
    }
}

void RoomOffer::setQuantity(int quantity) { m_quantity->setText(QString::number(quantity)); }

void RoomOffer::showImage()
{
    const QPixmap image = ProductImageCache::instance().image(getInString(m_offer, u"icon"));
    if (!image.isNull())
        m_image->setPixmap(image.scaled(m_image->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void RoomOffer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(tw_colors::grey800));
    painter.drawRoundedRect(rect().adjusted(1, 1, -1, -1), 10, 10);
}

RoomOffers::RoomOffers(std::function<int(const QString&)> quantityOf, std::function<void(QJsonObject, QChar)> onChange,
                       QWidget* parent)
    : QWidget(parent), m_quantityOf(std::move(quantityOf)), m_onChange(std::move(onChange))
{
    setObjectName(u"roomOffers"_s);
    auto* inner = new QWidget;
    m_grid = new QGridLayout(inner);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(10);
    auto* scroll = ui::scrollArea(inner, {.objectName = u"offersScroll"_s, .touch = false});
    setLayout(ui::vbox({scroll}));
}

void RoomOffers::setOffers(const QJsonArray& offers)
{
    if (offers != m_offers) {
        m_offers = offers;
        ui::clearLayout(m_grid, {.dispose = ui::Dispose::Now});
        m_tiles.clear();
        int index = 0;
        for (const QJsonValue& value : offers) {
            const QJsonObject offer = value.toObject();
            auto* tile = new RoomOffer(offer, 0, [this, offer](QChar sign) { m_onChange(offer, sign); });
            m_grid->addWidget(tile, index / 2, index % 2);
            m_tiles.append(tile);
            ++index;
        }
        m_grid->setRowStretch(m_grid->rowCount(), 1);
    }
    for (RoomOffer* tile : std::as_const(m_tiles))
        tile->setQuantity(m_quantityOf(jsonToText(tile->offer().value(u"_id"))));
}
