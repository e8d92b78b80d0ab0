// The order's QR code, for a 300-character link: the picture the dialog shows (200 px, level L,
// transparent, padding 10), and the 1024-pixel PNG the customer display gets. Goals: the picture
// within 5 ms, the PNG within 30 ms.
#include "bench_support.h"
#include "ui/sending/qrcode_dialog.h"

#include <QString>

#include <benchmark/benchmark.h>

namespace {

QString link300()
{
    QString link = QStringLiteral("https://kiosk.example.test/venue/commande?order=");
    while (link.size() < 300)
        link += QStringLiteral("5b0c9f0e-6a4e-4c55-9d43-2f1a9e6b7c21&");
    return link.left(300);
}

void BM_QrCodeBoxPicture(benchmark::State& state)
{
    ensureApplication();
    const QString link = link300();
    for (auto _ : state) {
        const QImage image = DialogQrcode::boxImage(link, 200);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_QrCodeBoxPicture)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_QrCodeDisplayPng(benchmark::State& state)
{
    ensureApplication();
    const QString link = link300();
    for (auto _ : state) {
        const QByteArray png = DialogQrcode::displayPng(link);
        benchmark::DoNotOptimize(png.constData());
    }
}
BENCHMARK(BM_QrCodeDisplayPng)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
