// Kitchen tickets of a validated cart on two devices sharing the demo back-end: this process is the
// till that validates (its order screen sends the products to preparation after the validation), and
// the real program started as the A920 preparation terminal prints what the back-end asks of it. One
// validation prints each line group once there.
#include "core/config/deployment_settings.h"
#include "core/store/hive_helper.h"
#include "domain/cart/cart.h"
#include "domain/cart/cart_validation.h"
#include "domain/order/order_requests.h"
#include "domain/order/order_screen_model.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;

namespace {

const QString kPreparation = u"A920SERIAL01"_s;

QJsonObject cartLine(const char* product, const char* price, int cents)
{
    return {{"line_type", "product"},
            {"product", product},
            {"price", price},
            {"quantity", 1},
            {"amount_charged", cents}};
}

class PreparationTicketsE2eTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(home.isValid());
    }

    void TearDown() override
    {
        if (preparation.state() != QProcess::NotRunning) {
            preparation.terminate();
            if (!preparation.waitForFinished(10000)) {
                preparation.kill();
                preparation.waitForFinished(10000);
            }
        }
    }

    QString journalPath() const { return home.filePath(u"terminal-journal.jsonl"_s); }

    // The real program as the preparation terminal, provisioned as the demo does, up to its real-time
    // connection on the back-end.
    void startPreparationTerminal()
    {
        const QString program = testenv::binaryDir() + u"/host/pos"_s;
        ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
        const QString documents = home.filePath(u"documents"_s);
        ASSERT_TRUE(QDir().mkpath(documents));
        const QJsonObject provisioned =
            backend()
                .postJson(u"/device-provisioning"_s,
                          QJsonObject{{"sn", kPreparation}, {"password", "demo-provisioning"}})
                .toObject();
        ASSERT_TRUE(provisioned["success"].toBool());
        QFile config(documents + u"/8m_"_s + kPreparation + u".conf"_s);
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(provisioned["config"].toString().toUtf8());
        config.close();

        const QString base = backend().baseUrl();
        const QJsonObject settings{{"config_key_piece", "demo-config-key-0123456789abcdef"},
                                   {"provisioning_url", base},
                                   {"realtime_url", base},
                                   {"kiosk_domain", base},
                                   {"download_url", base},
                                   {"image_host", base},
                                   {"ping_url", base + "/api/v2/ping"}};
        QFile settingsFile(home.filePath(u"deployment.json"_s));
        ASSERT_TRUE(settingsFile.open(QIODevice::WriteOnly));
        settingsFile.write(QJsonDocument(settings).toJson());
        settingsFile.close();

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"POS_DOCUMENTS_DIR"_s, documents);
        environment.insert(u"POS_DEPLOYMENT_SETTINGS"_s, settingsFile.fileName());
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        preparation.setProcessEnvironment(environment);
        preparation.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        preparation.start(
            program, {u"--device"_s, u"A920"_s, u"--serial"_s, kPreparation, u"--terminal-journal"_s, journalPath()});
        ASSERT_TRUE(preparation.waitForStarted(10000));
        ASSERT_TRUE(testenv::waitFor(
            [&] {
                if (preparation.state() == QProcess::NotRunning)
                    return true;
                for (const QJsonValue& socket : backend().getJson("/__test/state")["realtime"]["sockets"].toArray())
                    if (socket["serial"].toString() == kPreparation)
                        return true;
                return false;
            },
            60000));
        ASSERT_NE(preparation.state(), QProcess::NotRunning) << "the preparation terminal ended at its start";
    }

    // The groups of each "print_order_lines" the preparation terminal printed, in order.
    QList<QJsonArray> printedGroups() const
    {
        QList<QJsonArray> out;
        QFile file(journalPath());
        if (!file.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QJsonObject entry = QJsonDocument::fromJson(line).object();
            if (entry["method"].toString() == u"print_order_lines")
                out << entry["arguments"]["groupUUIDS"].toArray();
        }
        return out;
    }

    // The pushes of `orderId` that ask the preparation terminal to print: the added lines addressed to
    // it, and its print-lines.
    int printRequests(const QString& orderId)
    {
        int count = 0;
        for (const QJsonValue& push : backend().getJson("/__test/state")["realtime"]["pushes"].toArray()) {
            if (push["data"]["orderId"].toString() != orderId)
                continue;
            const QString event = push["event"].toString();
            if ((event == u"order:add-lines" && push["data"]["serial_number"].toString() == kPreparation)
                || event == kPreparation + u":print-lines"_s)
                ++count;
        }
        return count;
    }

    QTemporaryDir home;
    QProcess preparation;
    RecordingUiServices ui;
};

} // namespace

TEST_F(PreparationTicketsE2eTest, OneValidationPrintsEachGroupOnceOnThePreparationTerminal)
{
    startPreparationTerminal();
    ASSERT_FALSE(HasFatalFailure());

    // The till sends the products to preparation after each cart validation, and stays on the order.
    configBox().put("posSendProductsAfterCardValidation", true);
    const std::optional<QJsonValue> created = testenv::run(createOrder());
    const QString orderId = created ? (*created)["order"]["_id"].toString() : QString();
    ASSERT_FALSE(orderId.isEmpty());
    OrderScreenModel model(OrderScreenModel::Kind::Order);
    cartAddLine(cartLine("prd_espresso", "prc_espresso", 180));
    cartAddLine(cartLine("prd_soda", "prc_soda", 300));
    clearJournal();

    EXPECT_TRUE(testenv::run(validateCart(cartLines())));
    // The validation's road ends with the order sent to preparation and fetched again: by then the
    // back-end has sent every push this validation makes.
    const QString printToDevice = api("/pos/orders/" + orderId + "/print-to-device");
    ASSERT_TRUE(testenv::waitFor(
        [&] {
            return !requests(printToDevice, "POST").isEmpty() && !isCartHandOverRunning() && !model.actionInProgress();
        },
        15000));
    ASSERT_EQ(requests(api("/orders/" + orderId + "/lines"), "POST").size(), 1);
    const int asked = printRequests(orderId);
    ASSERT_GE(asked, 1) << "the preparation terminal was asked nothing";
    // Each request the terminal got prints once: wait for them all, then count per group.
    ASSERT_TRUE(testenv::waitFor([&] { return printedGroups().size() >= asked; }, 20000))
        << "printed " << printedGroups().size() << " of " << asked;

    QStringList groups;
    for (const QJsonValue& line : orderBox().get("order")["lines"].toArray())
        groups << line["group_uuid"].toString();
    groups.removeAll(QString());
    groups.removeDuplicates();
    ASSERT_EQ(groups.size(), 2);
    std::map<QString, int> prints;
    for (const QJsonArray& printed : printedGroups())
        for (const QJsonValue& group : printed)
            ++prints[group.toString()];
    for (const QString& group : groups) {
        EXPECT_EQ(prints[group], 1) << group.toStdString();
    }
    EXPECT_EQ(asked, 1);
}
