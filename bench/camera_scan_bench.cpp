// One camera frame read by the camera scan, as the UI thread does it: a 1280x720 luminance plane with a
// QR code in it, and one without any code (the common case while the camera looks around). Each must
// be read within a frame's time at 60 frames a second (16.7 ms) so that the dialog never falls behind.
#include "bench_support.h"

#include "ui/common/qr_code.h"
#include "ui/scan/code_reader.h"

#include <QImage>
#include <QPainter>
#include <QVideoFrame>

#include <benchmark/benchmark.h>

namespace {

QVideoFrame cameraFrame(bool withCode)
{
    ensureApplication();
    QImage picture(1280, 720, QImage::Format_RGB32);
    // A grey room with some texture, like a counter seen by a camera.
    picture.fill(QColor(110, 115, 120));
    QPainter painter(&picture);
    for (int i = 0; i < 40; ++i)
        painter.fillRect((i * 97) % 1200, (i * 53) % 680, 80, 40, QColor(90 + (i * 7) % 60, 100, 110));
    if (withCode) {
        const QImage code = ui::qrCodeImage(QStringLiteral("voucher:GV-DEMO-5000"), 300);
        painter.drawImage(QPoint(490, 210), code);
    }
    painter.end();
    return code_reader::lumaFrame(picture);
}

void BM_CameraScanFrameWithQrCode(benchmark::State& state)
{
    const QVideoFrame frame = cameraFrame(true);
    for (auto _ : state) {
        const std::optional<QString> text = code_reader::readFrame(frame);
        if (!text)
            state.SkipWithError("the QR code was not read");
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_CameraScanFrameWithQrCode)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_CameraScanFrameWithoutCode(benchmark::State& state)
{
    const QVideoFrame frame = cameraFrame(false);
    for (auto _ : state) {
        const std::optional<QString> text = code_reader::readFrame(frame);
        if (text)
            state.SkipWithError("a code was read from an empty frame");
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_CameraScanFrameWithoutCode)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
