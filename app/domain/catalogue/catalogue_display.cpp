#include "domain/catalogue/catalogue_display.h"

#include "core/json_path.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "domain/lookups.h"

#include <QObject>
#include <QPointer>

#include <string_view>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace {

// Qt 6.4's qHash of short texts is slow here; the cache is on the paint path.
struct TextHash
{
    size_t operator()(const QString& text) const noexcept
    {
        return std::hash<std::u16string_view>{}(
            std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size())));
    }
};

std::vector<QJsonObject> objectsOf(Box& box)
{
    std::vector<QJsonObject> out;
    const QJsonArray list = box.get(u"list"_s).toArray();
    out.reserve(size_t(list.size()));
    for (const QJsonValue& entry : list)
        if (entry.isObject())
            out.push_back(entry.toObject());
    return out;
}

class DisplayCache
{
public:
    static DisplayCache& instance()
    {
        static DisplayCache cache;
        return cache;
    }

    QString firstPrice(const QJsonObject& product)
    {
        ensureFresh();
        const QString id = product.value(u"_id"_s).toString();
        if (id.isEmpty())
            return compute(product);
        auto it = m_prices.find(id);
        if (it == m_prices.end())
            it = m_prices.emplace(id, compute(product)).first;
        return it->second;
    }

    std::optional<Argb> categoryColor(const QJsonObject& record, bool coupon)
    {
        ensureFresh();
        auto& map = coupon ? m_couponColors : m_productColors;
        const QString id = record.value(u"_id"_s).toString();
        auto it = map.find(id);
        if (it != map.end() && !id.isEmpty())
            return it->second;
        const QJsonValue key = getIn(record, u"category", QJsonValue());
        std::optional<Argb> color;
        if (!key.isNull()) {
            const QJsonValue category = coupon ? getPriceCategory(key) : getProductCategory(key);
            if (category.isObject())
                color = recordColor(category.toObject().value(u"color"_s));
        }
        if (!id.isEmpty())
            map.emplace(id, color);
        return color;
    }

private:
    static QString compute(const QJsonObject& product)
    {
        const QJsonArray prices = product.value(u"prices"_s).toArray();
        if (prices.isEmpty())
            return {};
        const double cents = getInNumber(prices.first(), u"amount_charged", 0);
        if (cents == 0)
            return {};
        return formatCurrency(cents / 100.0);
    }

    // A box may be replaced (a store opened again): follow the one the accessors give now.
    void ensureFresh()
    {
        Box* boxes[] = {&productsBox(), &productCategoriesBox(), &priceCategoriesBox(), &couponsBox()};
        for (size_t i = 0; i < std::size(boxes); ++i) {
            if (m_watched[i] == boxes[i])
                continue;
            m_watched[i] = boxes[i];
            QObject::connect(boxes[i], &Box::changed, &m_context, [this] { clear(); });
            clear();
        }
    }

    void clear()
    {
        m_prices.clear();
        m_productColors.clear();
        m_couponColors.clear();
    }

    QObject m_context;
    QPointer<Box> m_watched[4];
    std::unordered_map<QString, QString, TextHash> m_prices;
    std::unordered_map<QString, std::optional<Argb>, TextHash> m_productColors;
    std::unordered_map<QString, std::optional<Argb>, TextHash> m_couponColors;
};

} // namespace

CatalogueLists CatalogueLists::read()
{
    CatalogueLists lists;
    lists.rooms = objectsOf(roomsBox());
    lists.products = objectsOf(productsBox());
    lists.productCategories = objectsOf(productCategoriesBox());
    lists.priceCategories = objectsOf(priceCategoriesBox());
    lists.coupons = objectsOf(couponsBox());
    return lists;
}

void CatalogueLists::ensureNames() const
{
    if (m_namesReady)
        return;
    m_namesReady = true;
    m_roomNames.reserve(rooms.size());
    for (const QJsonObject& room : rooms)
        m_roomNames.push_back(cleanLowercaseString(room.value(u"name"_s)));
    m_productNames.reserve(products.size());
    for (const QJsonObject& product : products)
        m_productNames.push_back(cleanLowercaseString(product.value(u"name"_s)));
}

namespace {
std::vector<const QJsonObject*> match(const std::vector<QJsonObject>& records, const std::vector<QString>& names,
                                      const QString& searchText)
{
    const QString needle = searchText.toLower().trimmed();
    std::vector<const QJsonObject*> out;
    for (size_t i = 0; i < records.size(); ++i)
        if (names[i].contains(needle))
            out.push_back(&records[i]);
    return out;
}
} // namespace

std::vector<const QJsonObject*> CatalogueLists::matchingRooms(const QString& searchText) const
{
    ensureNames();
    return match(rooms, m_roomNames, searchText);
}

std::vector<const QJsonObject*> CatalogueLists::matchingProducts(const QString& searchText) const
{
    ensureNames();
    return match(products, m_productNames, searchText);
}

QString firstPriceFormatted(const QJsonObject& product) { return DisplayCache::instance().firstPrice(product); }

std::optional<Argb> productCategoryColor(const QJsonObject& product)
{
    return DisplayCache::instance().categoryColor(product, false);
}

std::optional<Argb> couponCategoryColor(const QJsonObject& coupon)
{
    return DisplayCache::instance().categoryColor(coupon, true);
}

Argb recordColor(const QJsonValue& text)
{
    return convertToColorFromHex(text.isString() ? text.toString() : QString());
}
