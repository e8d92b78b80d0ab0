// The add-product wizard under a big product: 40 attribute values in four attributes and 12 prices.
// One tap on an attribute value, a price or a quantity, until the model has changed and the large
// dialog has repainted (goal: each under 16 ms, one frame).
#include "bench_support.h"
#include "core/store/box_store.h"
#include "core/store/hive_helper.h"
#include "domain/product/add_product_wizard_model.h"
#include "ui/product/add_product_wizard.h"
#include "ui/product/choice_tile.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct WizardFixture
{
    QTemporaryDir dir;
    std::unique_ptr<DialogOrderAddProduct> dialog;

    WizardFixture()
    {
        openStoreIn(dir.path());
        QJsonArray attributes;
        QJsonArray values;
        for (int a = 0; a < 4; ++a) {
            const QString attribute = QStringLiteral("attr_%1").arg(a);
            attributes.append(QJsonObject{{"_id", attribute},
                                          {"name", QStringLiteral("Attribute %1").arg(a)},
                                          {"product", "prd_big"},
                                          {"display", "select"},
                                          {"multiple_allowed", a % 2 == 1}});
            for (int v = 0; v < 10; ++v) {
                const QString id = QStringLiteral("av_%1_%2").arg(a).arg(v);
                values.append(QJsonObject{
                    {"_id", id},
                    {"attribute", attribute},
                    {"product", "prd_big"},
                    {"name", QStringLiteral("Value %1-%2").arg(a).arg(v)},
                    {"is_default", v == 0},
                    {"prices", QJsonArray{QJsonObject{{"attribute_value", id}, {"amount_charged", v * 50}}}}});
            }
        }
        attributesBox().put("list", attributes);
        attributeValuesBox().put("list", values);
        QJsonArray prices;
        for (int p = 0; p < 12; ++p)
            prices.append(QJsonObject{{"_id", QStringLiteral("prc_%1").arg(p)},
                                      {"name", QStringLiteral("Price %1").arg(p)},
                                      {"amount_charged", 500 + p * 100}});
        productsBox().put("list", QJsonArray{});
        dialog = std::make_unique<DialogOrderAddProduct>(QJsonObject{{"_id", "prd_big"},
                                                                     {"name", "Big product"},
                                                                     {"type", "product"},
                                                                     {"prices", prices},
                                                                     {"pos_pick_up_later", true}});
        dialog->resize(1280, 800);
        dialog->show();
        QCoreApplication::processEvents();
        dialog->repaint();
    }
    ~WizardFixture()
    {
        dialog.reset();
        BoxStore::instance().shutdown();
    }

    ChoiceTile* tile(const QString& name) const { return dialog->findChild<ChoiceTile*>(name); }
};

// Taps `first` and `second` in turn (so every tap changes the state) and repaints the dialog.
void tapAndRepaint(benchmark::State& state, const QString& first, const QString& second)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a QApplication (run with --benchmark_filter=ProductWizard)");
        return;
    }
    WizardFixture fixture;
    ChoiceTile* tiles[2] = {fixture.tile(first), fixture.tile(second)};
    if (!tiles[0] || !tiles[1]) {
        state.SkipWithError("tile not found");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        tiles[i++ % 2]->click();
        fixture.dialog->repaint();
    }
}

void BM_ProductWizardAttributeTap(benchmark::State& state)
{
    tapAndRepaint(state, QStringLiteral("value_av_1_3"), QStringLiteral("value_av_2_7"));
}
BENCHMARK(BM_ProductWizardAttributeTap)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_ProductWizardPriceTap(benchmark::State& state)
{
    tapAndRepaint(state, QStringLiteral("price_prc_1"), QStringLiteral("price_prc_3"));
}
BENCHMARK(BM_ProductWizardPriceTap)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_ProductWizardQuantityTap(benchmark::State& state)
{
    tapAndRepaint(state, QStringLiteral("quantity_3"), QStringLiteral("quantity_8"));
}
BENCHMARK(BM_ProductWizardQuantityTap)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
