// The current order: a 500-line order over a catalogue of 2,000 products, parsed into display lines
// (goal: under 5 ms) and parsed and stored as the current order, flush to disk included (goal: under
// 50 ms).
#include "bench_support.h"
#include "core/platform.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_lines.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct OrderFixture
{
    QTemporaryDir dir;
    QJsonObject answer;

    OrderFixture()
    {
        openStoreIn(dir.path());

        QJsonArray products;
        for (int i = 0; i < 2000; ++i)
            products.append(QJsonObject{{"_id", QStringLiteral("prd_%1").arg(i)},
                                        {"name", QStringLiteral("Product %1").arg(i)},
                                        {"pos_is_printable", i % 3 == 0},
                                        {"price", 250 + i}});
        productsBox().put("list", products);
        QJsonArray attributes;
        QJsonArray values;
        for (int i = 0; i < 40; ++i) {
            attributes.append(QJsonObject{{"_id", QStringLiteral("attr_%1").arg(i)},
                                          {"name", QStringLiteral("Attribute %1").arg(i)}});
            values.append(
                QJsonObject{{"_id", QStringLiteral("av_%1").arg(i)}, {"name", QStringLiteral("Value %1").arg(i)}});
        }
        attributesBox().put("list", attributes);
        attributeValuesBox().put("list", values);
        customerCategoriesBox().put("list", QJsonArray{QJsonObject{{"_id", "cc_adult"}, {"name", "Adult"}}});

        answer = QJsonObject{{"success", true},
                             {"order", QJsonObject{{"_id", "ord_large"}, {"status", "pending"}, {"lines", lines()}}},
                             {"payments", QJsonArray()},
                             {"leftToPay", 123456},
                             {"leftToPayFormatted", "1 234,56 €"}};
    }
    ~OrderFixture() { BoxStore::instance().shutdown(); }

    // 500 lines: 100 products with a supplement each, 50 bookings of two categories, 20 packages of
    // 5 lines, and 100 lines on their own.
    static QJsonArray lines()
    {
        QJsonArray out;
        int n = 0;
        auto line = [&n](int product, const QString& group) {
            const int id = n++;
            return QJsonObject{
                {"_id", QStringLiteral("line_%1").arg(id)},
                {"group_uuid", group},
                {"product",
                 QJsonObject{{"_id", QStringLiteral("prd_%1").arg(product)}, {"pos_is_printable", product % 3 == 0}}},
                {"quantity", 1 + id % 3},
                {"amount_charged", 100 * (1 + id % 7)},
                {"unit_amount_charged", 100},
                {"price", QJsonObject{{"mode", "sales"}, {"amount_charged", 100}}},
                {"product_attributes", QJsonArray{QJsonObject{{"attribute", QStringLiteral("attr_%1").arg(id % 40)},
                                                              {"value", QStringLiteral("av_%1").arg(id % 40)}}}}};
        };
        for (int g = 0; g < 100; ++g) {
            const QString group = QStringLiteral("grp_%1").arg(g);
            QJsonObject master = line(g * 7 % 2000, group);
            out.append(master);
            QJsonObject sub = line((g * 7 + 1) % 2000, group);
            sub.insert("origin_uuid", master["_id"]);
            out.append(sub);
        }
        for (int b = 0; b < 50; ++b) {
            const QString group = QStringLiteral("bkg_%1").arg(b);
            const QJsonObject booking{{"_id", QStringLiteral("booking_%1").arg(b)},
                                      {"start", "2026-07-14T18:05:00.000Z"},
                                      {"room_players", 4}};
            for (int c = 0; c < 2; ++c) {
                QJsonObject l = line(1000 + b, group);
                l.insert("booking", booking);
                l.insert("product_type", "ticket");
                out.append(l);
            }
        }
        for (int k = 0; k < 20; ++k) {
            const QString group = QStringLiteral("pkg_%1").arg(k);
            for (int i = 0; i < 5; ++i) {
                QJsonObject l = line(1500 + i, group);
                l.insert("package", QStringLiteral("prd_%1").arg(1900 + k));
                l.insert("package_uuid", QStringLiteral("pu_%1").arg(k));
                l.insert("product_type", i == 0 ? "ticket" : "attributes");
                out.append(l);
            }
        }
        for (int i = 0; i < 100; ++i)
            out.append(line(i * 13 % 2000, QStringLiteral("solo_%1").arg(i)));
        Q_ASSERT(out.size() == 500);
        return out;
    }
};

void BM_Order_ParseLines500(benchmark::State& state)
{
    OrderFixture fx;
    const QJsonObject order = fx.answer["order"].toObject();
    const QJsonArray raw = order["lines"].toArray();
    for (auto _ : state)
        benchmark::DoNotOptimize(parseOrderLines(order, raw));
}
BENCHMARK(BM_Order_ParseLines500)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_Order_ParseAndStore500(benchmark::State& state)
{
    OrderFixture fx;
    for (auto _ : state) {
        const std::optional<QJsonObject> order = orderFromFetchAnswer(fx.answer, false);
        storeCurrentOrder(QStringLiteral("ord_large"), *order, fx.answer);
        BoxStore::instance().flush();
    }
}
BENCHMARK(BM_Order_ParseAndStore500)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
