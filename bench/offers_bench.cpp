// The offers wizard among 30 offers: one quantity change, priced at once by an estimate answer from a
// fixture, until the model has changed and the wizard has repainted (goal: under 16 ms, one frame).
#include "bench_support.h"
#include "core/store/box_store.h"
#include "core/store/hive_helper.h"
#include "domain/offers/offers_wizard_model.h"
#include "ui/offers/dialog_order_add_offers.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QCoro::Task<std::optional<QJsonObject>> fixtureEstimate(QJsonArray items)
{
    QJsonArray lines;
    qint64 total = 0;
    for (const QJsonValue& item : items) {
        const qint64 amount = qint64(item["quantity"].toInt()) * 1500;
        total += amount;
        lines.append(QJsonObject{{"product", item["product"]}, {"amount_charged", amount}});
    }
    co_return QJsonObject{{"success", true},
                          {"result", QJsonObject{{"cart", QJsonObject{{"amount_charged", total}, {"lines", lines}}}}}};
}

void BM_OffersWizardQuantityChange(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a QApplication (run with --benchmark_filter=OffersWizard)");
        return;
    }
    QTemporaryDir dir;
    openStoreIn(dir.path());
    QJsonArray tags;
    for (int t = 0; t < 5; ++t)
        tags.append(QJsonObject{{"_id", QStringLiteral("tag_%1").arg(t)},
                                {"name", QStringLiteral("Tag %1").arg(t)},
                                {"color", "#22C55E"}});
    tagsBox().put("list", tags);
    QJsonArray offers;
    for (int i = 0; i < 30; ++i)
        offers.append(QJsonObject{{"_id", QStringLiteral("offer_%1").arg(i)},
                                  {"name", QStringLiteral("Offer %1").arg(i)},
                                  {"tags", QJsonArray{QStringLiteral("tag_%1").arg(i % 5)}},
                                  {"default_price_amount_charged", 1500},
                                  {"customer_category", "cc_adult"},
                                  {"room", "room_vr"},
                                  {"ticket_has_slot", true}});
    {
        auto dialog = std::make_unique<DialogOrderAddOffers>(QJsonObject{{"_id", "room_vr"}, {"name", "VR"}},
                                                             QJsonObject{}, QJsonObject{});
        OffersWizardModel* model = dialog->model();
        model->setEstimator(fixtureEstimate);
        model->applyOffers(QJsonObject{{"_id", "flow-1"}, {"starts_on", 600}}, offers);
        dialog->resize(1280, 800);
        dialog->show();
        QCoreApplication::processEvents();
        dialog->repaint();
        int i = 0;
        for (auto _ : state) {
            const QJsonObject offer = offers[(i * 7) % 30].toObject();
            auto task = model->changeQuantity(offer, i % 3 == 2 ? u'-' : u'+');
            ++i;
            dialog->repaint();
        }
    }
    BoxStore::instance().shutdown();
}
BENCHMARK(BM_OffersWizardQuantityChange)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
