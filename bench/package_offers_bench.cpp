// The add-package wizard under a big package: 6 items of 8 entries each, each entry a product with
// four attribute values. A pick of another entry, and a customisation of the current choice (an
// attribute value), until the model has changed and the large dialog has repainted (goal: each under
// 16 ms, one frame).
#include "bench_support.h"
#include "core/store/box_store.h"
#include "core/store/hive_helper.h"
#include "domain/packages/package_selection_model.h"
#include "domain/packages/package_wizard.h"
#include "ui/packages/add_package_wizard.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct PackageFixture
{
    QTemporaryDir dir;
    std::unique_ptr<DialogOrderAddPackage> dialog;
    QJsonArray values;

    PackageFixture()
    {
        openStoreIn(dir.path());
        QJsonArray products;
        QJsonArray attributes;
        QJsonArray items;
        QJsonArray prices;
        for (int i = 0; i < 6; ++i) {
            QJsonArray entries;
            for (int e = 0; e < 8; ++e) {
                const QString id = QStringLiteral("prd_%1_%2").arg(i).arg(e);
                products.append(QJsonObject{{"_id", id}, {"name", QStringLiteral("Product %1-%2").arg(i).arg(e)}});
                const QString attribute = QStringLiteral("attr_") + id;
                attributes.append(QJsonObject{{"_id", attribute}, {"name", "Option"}, {"product", id}});
                for (int v = 0; v < 4; ++v)
                    values.append(QJsonObject{{"_id", QStringLiteral("av_%1_%2").arg(id).arg(v)},
                                              {"attribute", attribute},
                                              {"product", id},
                                              {"name", QStringLiteral("Value %1").arg(v)},
                                              {"is_default", v == 0}});
                prices.append(
                    QJsonObject{{"_id", QStringLiteral("pp_") + id}, {"product", id}, {"amount_charged", 100}});
                entries.append(QJsonObject{{"product", id},
                                           {"weight", e},
                                           {"default_quantity_method", e % 2 ? "calculated" : "fixed"},
                                           {"default_quantity_value", 1}});
            }
            items.append(QJsonObject{{"_id", QStringLiteral("item_%1").arg(i)},
                                     {"name", QStringLiteral("Item %1").arg(i)},
                                     {"weight", i},
                                     {"products", entries}});
        }
        productsBox().put("list", products);
        attributesBox().put("list", attributes);
        attributeValuesBox().put("list", values);
        dialog = std::make_unique<DialogOrderAddPackage>(QJsonObject{{"_id", "pkg_big"},
                                                                     {"name", "Big package"},
                                                                     {"type", "package"},
                                                                     {"prices", prices},
                                                                     {"items", items}});
        dialog->resize(1280, 800);
        dialog->show();
        QCoreApplication::processEvents();
        dialog->repaint();
    }
    ~PackageFixture()
    {
        dialog.reset();
        BoxStore::instance().shutdown();
    }

    PackageSelectionModel* model() const { return dialog->model()->selection(); }
    QJsonObject value(const QString& id) const
    {
        for (const QJsonValue& v : values)
            if (v["_id"].toString() == id)
                return v.toObject();
        return {};
    }
};

bool ready(benchmark::State& state)
{
    if (ensureWidgetApplication())
        return true;
    state.SkipWithError("needs a QApplication (run with --benchmark_filter=PackageWizard)");
    return false;
}

void BM_PackageWizardPick(benchmark::State& state)
{
    if (!ready(state))
        return;
    PackageFixture fixture;
    int i = 0;
    for (auto _ : state) {
        // Every pick changes the choice of item 3.
        fixture.model()->pick(3, (i++ % 2) ? 5 : 2);
        fixture.dialog->repaint();
    }
}
BENCHMARK(BM_PackageWizardPick)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_PackageWizardCustomisation(benchmark::State& state)
{
    if (!ready(state))
        return;
    PackageFixture fixture;
    fixture.model()->pick(3, 2);
    fixture.dialog->repaint();
    const QJsonObject values[2] = {fixture.value("av_prd_3_2_1"), fixture.value("av_prd_3_2_3")};
    int i = 0;
    for (auto _ : state) {
        fixture.model()->tapProductAttribute(QJsonObject(), values[i++ % 2], false);
        fixture.dialog->repaint();
    }
}
BENCHMARK(BM_PackageWizardCustomisation)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
