// A tap on a plain product: the product looked up in a catalogue of 2,000, its line built and added
// to a cart of 50 lines, until the line is in the cart box and `CartAddLine` has been delivered
// (goal: under 1 ms).
#include "bench_support.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/store/box_store.h"
#include "core/store/hive_helper.h"
#include "domain/cart/cart.h"
#include "domain/lookups.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct CartFixture
{
    QTemporaryDir dir;
    QJsonArray startingCart;

    CartFixture()
    {
        openStoreIn(dir.path());
        QJsonArray products;
        for (int i = 0; i < 2000; ++i) {
            const QString id = QStringLiteral("prd_%1").arg(i);
            products.append(
                QJsonObject{{"_id", id},
                            {"name", QStringLiteral("Product %1").arg(i)},
                            {"type", "product"},
                            {"use_dynamic_price", false},
                            {"prices", QJsonArray{QJsonObject{{"_id", "prc_" + id}, {"amount_charged", 250 + i}}}}});
        }
        productsBox().put("list", products);
        // 50 lines already in the cart, some with attribute choices, as a busy order screen has.
        for (int i = 0; i < 50; ++i) {
            QJsonObject line = tapLine(QStringLiteral("prd_%1").arg(i * 7));
            if (i % 5 == 0)
                line.insert("product_attributes", QJsonArray{QJsonObject{{"attribute", "attr_1"}, {"value", "av_1"}}});
            cartAddLine(line);
        }
        startingCart = cartLines();
        QCoreApplication::processEvents();
    }
    ~CartFixture() { BoxStore::instance().shutdown(); }

    // The line a direct tap makes of a product: its first price, one unit.
    static QJsonObject tapLine(const QString& productId)
    {
        const QJsonObject product = getProduct(productId).toObject();
        const QJsonObject price = product["prices"].toArray().first().toObject();
        return QJsonObject{{"line_type", "product"},  {"product", product["_id"]},
                           {"type", product["type"]}, {"price", price["_id"]},
                           {"quantity", 1},           {"amount_charged", price["amount_charged"]}};
    }
};

void tapUntilDelivered(benchmark::State& state, const QString& productId)
{
    ensureApplication();
    CartFixture fixture;
    bool delivered = false;
    Subscription sub = eventBus().subscribe<CartAddLine>([&delivered](const CartAddLine&) { delivered = true; });
    for (auto _ : state) {
        delivered = false;
        cartAddLine(CartFixture::tapLine(productId));
        while (!delivered)
            QCoreApplication::processEvents();
        state.PauseTiming();
        cartBox().put("lines", fixture.startingCart);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// A product that is not in the cart yet: a new line.
void BM_CartTapNewLine(benchmark::State& state) { tapUntilDelivered(state, QStringLiteral("prd_1999")); }
BENCHMARK(BM_CartTapNewLine)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// A product already in the cart as a plain line: merged into it.
void BM_CartTapMerge(benchmark::State& state) { tapUntilDelivered(state, QStringLiteral("prd_343")); }
BENCHMARK(BM_CartTapMerge)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

} // namespace
