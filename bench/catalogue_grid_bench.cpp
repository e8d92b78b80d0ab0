// The catalogue grid with 2,000 products (500 with pictures), on the large layout: building the
// products list, one search keystroke (filter, relayout and the paint of the visible area), one scroll
// step, and a tap on a plain product until its line is in the cart box and `CartAddLine` delivered.
// Goal: each under 16 ms (one frame).
#include "bench_support.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/store/box_store.h"
#include "core/store/hive_helper.h"
#include "domain/cart/cart.h"
#include "domain/catalogue/grid_layouts_model.h"
#include "ui/catalogue/catalogue_grid_view.h"
#include "ui/catalogue/grid_layouts_view.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct CatalogueFixture
{
    QTemporaryDir dir;
    std::unique_ptr<BuildGridLayouts> view;
    QImage frame{1000, 700, QImage::Format_ARGB32_Premultiplied};

    CatalogueFixture()
    {
        openStoreIn(dir.path());
        configBox().put("MODEL", "WINDOWS");
        QJsonArray categories;
        for (int c = 0; c < 20; ++c)
            categories.append(QJsonObject{{"_id", QStringLiteral("cat_%1").arg(c)},
                                          {"name", QStringLiteral("Catégorie %1").arg(c)},
                                          {"color", "#3B82F6"}});
        productCategoriesBox().put("list", categories);
        // 500 different pictures, as the downloaded icons of a real catalogue.
        QJsonArray products;
        for (int i = 0; i < 2000; ++i) {
            const QString id = QStringLiteral("prd_%1").arg(i, 4, 10, QLatin1Char('0'));
            QJsonObject product{{"_id", id},
                                {"name", QStringLiteral("Produit %1").arg(i, 4, 10, QLatin1Char('0'))},
                                {"type", "product"},
                                {"color", i % 2 ? "#EF4444" : "#10B981"},
                                {"category", QStringLiteral("cat_%1").arg(i % 20)},
                                {"has_stock_management", i % 3 == 0},
                                {"stock", i % 40},
                                {"prices", QJsonArray{QJsonObject{{"_id", "prc_" + id}, {"amount_charged", 100 + i}}}}};
            if (i < 500) {
                const QString path = dir.filePath(id + ".png");
                QImage icon(256, 256, QImage::Format_RGB32);
                icon.fill(QColor::fromHsv(i % 360, 160, 200));
                icon.save(path);
                product.insert("icon_path", path);
            }
            products.append(product);
        }
        productsBox().put("list", products);
        gridLayoutsBox().put(
            "list", QJsonArray{QJsonObject{
                        {"_id", "gl"},
                        {"name", "Bar"},
                        {"widgets", QJsonArray{QJsonObject{{"x", 0},
                                                           {"y", 0},
                                                           {"w", 2},
                                                           {"h", 3},
                                                           {"metadata", QJsonObject{{"display", "widget_button"},
                                                                                    {"reference", "products"}}}}}}}});
        view = std::make_unique<BuildGridLayouts>(CatalogueTapHandlers{});
        view->resize(1000, 700);
        view->show();
        QApplication::processEvents();
    }
    ~CatalogueFixture()
    {
        view.reset();
        BoxStore::instance().shutdown();
    }

    void openProducts()
    {
        GridTile products;
        products.tap = GridTap::Mode;
        products.mode = "products";
        view->model().activate(products);
    }

    // What the screen shows after a change: the visible tiles painted.
    void paint(CatalogueGridView* grid)
    {
        grid->viewport()->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
};

void BM_CatalogueGridProductsMode(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application; run with --benchmark_filter=CatalogueGrid");
        return;
    }
    CatalogueFixture fixture;
    fixture.openProducts();
    fixture.paint(fixture.view->buttonArea()); // pictures decoded once
    for (auto _ : state) {
        fixture.view->model().selectLayout("gl");
        fixture.openProducts();
        fixture.paint(fixture.view->buttonArea());
    }
}
BENCHMARK(BM_CatalogueGridProductsMode)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_CatalogueGridSearchKeystroke(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application; run with --benchmark_filter=CatalogueGrid");
        return;
    }
    CatalogueFixture fixture;
    GridLayoutsModel& model = fixture.view->model();
    model.enterSearch();
    model.setSearchText("produit 1");
    fixture.paint(fixture.view->searchResults());
    bool longer = true;
    for (auto _ : state) {
        // One key typed, or erased: the filter, the relayout and the paint of what is in sight.
        model.setSearchText(longer ? "produit 12" : "produit 1");
        fixture.paint(fixture.view->searchResults());
        longer = !longer;
    }
}
BENCHMARK(BM_CatalogueGridSearchKeystroke)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_CatalogueGridScrollStep(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application; run with --benchmark_filter=CatalogueGrid");
        return;
    }
    CatalogueFixture fixture;
    fixture.openProducts();
    CatalogueGridView* grid = fixture.view->buttonArea();
    QScrollBar* bar = grid->verticalScrollBar();
    int step = 60;
    for (auto _ : state) {
        if (bar->value() + step > bar->maximum() || bar->value() + step < 0)
            step = -step;
        bar->setValue(bar->value() + step);
        fixture.paint(grid);
    }
}
BENCHMARK(BM_CatalogueGridScrollStep)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_CatalogueGridTapToCartLine(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application; run with --benchmark_filter=CatalogueGrid");
        return;
    }
    CatalogueFixture fixture;
    fixture.openProducts();
    CatalogueGridView* grid = fixture.view->buttonArea();
    const int index = grid->indexOf("prd_1001"); // no stock shown: no confirmation
    bool delivered = false;
    Subscription sub = eventBus().subscribe<CartAddLine>([&delivered](const CartAddLine&) { delivered = true; });
    for (auto _ : state) {
        delivered = false;
        grid->tapTile(index);
        while (!delivered)
            QApplication::processEvents();
        state.PauseTiming();
        resetCart();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CatalogueGridTapToCartLine)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
