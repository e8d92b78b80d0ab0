// Encode + decode of a typical "print" document: the order map the printer channel receives.
#include "core/channels/standard_codec.h"

#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {

QVariantMap printDocument()
{
    QVariantList lines;
    for (int i = 0; i < 50; ++i) {
        lines.append(QVariantMap{
            {QStringLiteral("_id"), QStringLiteral("line_%1").arg(i)},
            {QStringLiteral("name"), QStringLiteral("Caf\u00e9 cr\u00e8me %1").arg(i)},
            {QStringLiteral("quantity"), 1 + i % 4},
            {QStringLiteral("unit_amount"), 350 + i},
            {QStringLiteral("vat_rate"), 0.1},
            {QStringLiteral("printed"), i % 2 == 0},
            {QStringLiteral("group_uuid"),
             QStringLiteral("7f1c2d3e-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'))},
            {QStringLiteral("attributes"),
             QVariantList{QVariantMap{{QStringLiteral("name"), QStringLiteral("Lait")},
                                      {QStringLiteral("value"), QStringLiteral("Avoine")}}}},
        });
    }
    const QVariantMap order{
        {QStringLiteral("_id"), QStringLiteral("ord_2024_000123")},
        {QStringLiteral("reference"), QStringLiteral("C-000123")},
        {QStringLiteral("amount_charged"), qlonglong(18250)},
        {QStringLiteral("created_on"), QStringLiteral("2024-06-01T18:42:00.000Z")},
        {QStringLiteral("customer"),
         QVariantMap{{QStringLiteral("name"), QVariantMap{{QStringLiteral("full"), QStringLiteral("Jeanne Martin")}}}}},
        {QStringLiteral("lines"), lines},
    };
    return {
        {QStringLiteral("serialNumber"), QStringLiteral("A920SERIAL01")},
        {QStringLiteral("deviceModel"), QStringLiteral("A920")},
        {QStringLiteral("order"), order},
        {QStringLiteral("customerName"), QStringLiteral("Jeanne Martin")},
        {QStringLiteral("nowDateTime"), QStringLiteral("2024-06-01 20:42")},
        {QStringLiteral("groupUUIDS"), QVariantList{}},
    };
}

const QString kMethod = QStringLiteral("print_order_lines");

// What a channel call costs: the message written, then read and checked whole on the other side.
void BM_PrintDocumentEncodeDecode(benchmark::State& state)
{
    const QVariant arguments = printDocument();
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray encoded = StandardMethodCodec::encodeMethodCall(kMethod, arguments);
        const MethodCall decoded = StandardMethodCodec::decodeMethodCall(encoded);
        benchmark::DoNotOptimize(decoded.arguments.size());
        bytes += encoded.size();
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_PrintDocumentEncodeDecode)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// The two halves apart, to tell which one a change moves.
void BM_PrintDocumentEncode(benchmark::State& state)
{
    const QVariant arguments = printDocument();
    for (auto _ : state) {
        const QByteArray encoded = StandardMethodCodec::encodeMethodCall(kMethod, arguments);
        benchmark::DoNotOptimize(encoded.constData());
    }
}
BENCHMARK(BM_PrintDocumentEncode)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_PrintDocumentDecode(benchmark::State& state)
{
    const QByteArray encoded = StandardMethodCodec::encodeMethodCall(kMethod, printDocument());
    for (auto _ : state) {
        const MethodCall decoded = StandardMethodCodec::decodeMethodCall(encoded);
        benchmark::DoNotOptimize(decoded.arguments.size());
    }
}
BENCHMARK(BM_PrintDocumentDecode)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// Reading every value out as Qt values, as a handler that needs the whole document does.
void BM_PrintDocumentDecodeToVariant(benchmark::State& state)
{
    const QByteArray encoded = StandardMethodCodec::encodeMethodCall(kMethod, printDocument());
    for (auto _ : state) {
        const QVariant arguments = StandardMethodCodec::decodeMethodCall(encoded).arguments.toVariant();
        benchmark::DoNotOptimize(arguments.constData());
    }
}
BENCHMARK(BM_PrintDocumentDecodeToVariant)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// The app's real print path: the order is a JSON record, written as it stands.
void BM_PrintDocumentEncodeFromJson(benchmark::State& state)
{
    QVariantMap arguments = printDocument();
    arguments.insert(QStringLiteral("order"),
                     QVariant(QJsonObject::fromVariantMap(arguments.value(QStringLiteral("order")).toMap())));
    const QVariant call = arguments;
    for (auto _ : state) {
        const QByteArray encoded = StandardMethodCodec::encodeMethodCall(kMethod, call);
        benchmark::DoNotOptimize(encoded.constData());
    }
}
BENCHMARK(BM_PrintDocumentEncodeFromJson)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

} // namespace
