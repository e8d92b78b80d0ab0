// A till's day: a thousand orders in a row against the demo back-end on loopback, one device, one
// logged-in user, with the app's real requests, models and screens (offscreen), and the card paid on
// the terminal simulator. Each order: created, five lines (a plain product, one with options, a slot
// with players, a package, a scanned barcode) through the order screen's cart and its validation, a
// discount, a customer, part cash and part card on the payment panels, the after-payment job (its QR
// ticket printed), the order list, the order opened again from it, and the order left through the
// top bar's guard.
//
// Every `--every` orders (100) it prints a row: resident memory, live QObjects and widgets, open file
// descriptors, the store file's size, the median and worst time per order of the block. It fails (exit
// 1) when, after the first block, resident memory grows by more than 5 MB, the live widgets do not come
// back to their count, or the median time per order drifts by more than 20 %.
//
//   day_bench [--orders N] [--every N] [--seed-large]
//
// DAY_BENCH_DETAILS=1 prints each banner as it is shown and, at the end, the store's files, the boxes'
// sizes and the log; DAY_BENCH_VERBOSE=1 prints Qt's and the app's messages (counted otherwise);
// DAY_BENCH_WORK=1 prints, per order after the first, the widgets painted, the widgets polished (made
// and shown for the first time), the style changes (a widget styled again, as when it is put into
// another or given a style sheet) and the layouts activated, by class, and each phase's CPU time;
// DAY_BENCH_NAMES=1 adds to each class the widget's object name, where it has one.
//
// Not a Google Benchmark and not a test: one long run, started by hand (see README.md).

#include "core/channels/method_channel.h"
#include "core/clock.h"
#include "core/config/deployment_settings.h"
#include "core/inbound/barcode_scan_handler.h"
#include "core/inbound/inbound_handlers.h"
#include "core/json_path.h"
#include "core/loader/loader_helper.h"
#include "core/log_upload.h"
#include "core/net/device_client.h"
#include "core/print_queue.h"
#include "core/routing/routes.h"
#include "core/store/box_store.h"
#include "core/store/hive_helper.h"
#include "core/ui_services.h"
#include "domain/cart/cart.h"
#include "domain/cart/cart_validation.h"
#include "domain/cart/product_taps.h"
#include "domain/order/after_payment.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_requests.h"
#include "domain/order/order_screen_model.h"
#include "domain/orders/order_list_state.h"
#include "domain/packages/package_wizard.h"
#include "domain/product/add_product_wizard_model.h"
#include "domain/realtime/realtime_handlers.h"
#include "domain/scan/scan_dispatcher.h"
#include "domain/slots/day_slots_loader.h"
#include "domain/slots/slot_days.h"
#include "domain/slots/slot_grid.h"
#include "loopback.h"
#include "support/backend_process.h"
#include "support/test_env.h"
#include "terminal_sim/terminal_simulator.h"
#include "ui/common/theme.h"
#include "ui/nav/nav_leave.h"
#include "ui/order/order_page_controller.h"
#include "ui/orders/order_list.h"
#include "ui/payment/order_payment_page.h"
#include "ui/payment/payment_cash.h"
#include "ui/payment/payment_mode_panel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <vector>

using namespace std::chrono_literals;

// Qt's documented hook table for tools that follow objects (qhooks_p.h, not installed here): slot 3 is
// called by every QObject constructor, slot 4 by every destructor.
extern Q_DECL_IMPORT quintptr qtHookData[];

namespace {

// --- what the process holds ---------------------------------------------------------------------

std::atomic<qint64> liveObjects{0};
using ObjectHook = void (*)(QObject*);
ObjectHook previousAdd = nullptr;
ObjectHook previousRemove = nullptr;
constexpr int kAddQObject = 3;
constexpr int kRemoveQObject = 4;

void countAdded(QObject* object)
{
    ++liveObjects;
    if (previousAdd)
        previousAdd(object);
}

void countRemoved(QObject* object)
{
    --liveObjects;
    if (previousRemove)
        previousRemove(object);
}

// Set before the application object is made, so that every object is counted.
void hookObjectCounter()
{
    previousAdd = reinterpret_cast<ObjectHook>(qtHookData[kAddQObject]);
    previousRemove = reinterpret_cast<ObjectHook>(qtHookData[kRemoveQObject]);
    qtHookData[kAddQObject] = reinterpret_cast<quintptr>(&countAdded);
    qtHookData[kRemoveQObject] = reinterpret_cast<quintptr>(&countRemoved);
}

double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096.0 / (1024.0 * 1024.0) : 0;
}

int openFiles()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::System).size());
}

QString storeFolder;

qint64 storeBytes()
{
    qint64 total = 0;
    for (const QFileInfo& file : QDir(storeFolder).entryInfoList(QDir::Files))
        total += file.size();
    return total;
}

// --- the work done per order (DAY_BENCH_WORK) --------------------------------------------------------

// Counts, by event and class, the paints, polishes, style changes and layout requests every widget receives: what the
// screens redo per order, which the times alone do not tell.
// The part of the order under way, for the counts.
const char* currentPart = "lines";

class WorkCounter final : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!counting || !watched->isWidgetType())
            return false;
        const char* kind = nullptr;
        switch (event->type()) {
        case QEvent::Paint:
            kind = "paint";
            break;
        case QEvent::Polish:
            // A word-wrapped label measures its text at every width its layout asks about.
            if (auto* label = qobject_cast<QLabel*>(watched); label && label->wordWrap())
                ++counts[QStringLiteral("wrapped ") + QString::fromLatin1(currentPart) + u' ' + ownerOf(watched)];
            kind = "polish";
            break;
        case QEvent::LayoutRequest:
            kind = "layout";
            break;
        case QEvent::StyleChange:
            // A widget styled again: put under another parent, or given a style sheet.
            kind = "style";
            break;
        default:
            return false;
        }
        ++counts[QString::fromLatin1(kind) + u' ' + QString::fromLatin1(currentPart) + u' ' + ownerOf(watched)];
        return false;
    }

    // Qt's own classes are told by the nearest of the app's widgets that holds them.
    static QString ownerOf(QObject* watched)
    {
        QString what = QString::fromLatin1(watched->metaObject()->className());
        if (names && !watched->objectName().isEmpty())
            what += u'#' + watched->objectName();
        if (what.startsWith(u'Q'))
            for (QObject* owner = watched->parent(); owner; owner = owner->parent())
                if (const char* name = owner->metaObject()->className(); name[0] != 'Q') {
                    what += QStringLiteral(" in ") + QString::fromLatin1(name);
                    break;
                }
        return what;
    }

    void print(int orders) const
    {
        std::vector<std::pair<QString, qint64>> rows;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            rows.emplace_back(it.key(), it.value());
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        std::map<QString, double> totals;
        for (const auto& [key, count] : rows) {
            totals[key.section(u' ', 0, 0)] += double(count) / orders;
            totals[key.section(u' ', 0, 1)] += double(count) / orders;
        }
        for (const auto& [kind, total] : totals)
            std::fprintf(stderr, "work per order: %s %.1f\n", qPrintable(kind), total);
        for (const auto& [key, count] : rows)
            if (double(count) / orders >= 0.5)
                std::fprintf(stderr, "  %7.1f %s\n", double(count) / orders, qPrintable(key));
    }

    bool counting = false;
    // DAY_BENCH_NAMES: each widget told by its object name as well, when it has one.
    static inline const bool names = qEnvironmentVariableIsSet("DAY_BENCH_NAMES");
    QHash<QString, qint64> counts;
};

// --- the till's surroundings ---------------------------------------------------------------------

// The screens' services without a window: the route is remembered, banners are counted (a day of
// recorded banners would be the bench's own growth).
class QuietUiServices final : public UiServices
{
public:
    QuietUiServices() { setUiServices(this); }
    ~QuietUiServices() override { setUiServices(nullptr); }
    void showBanner(const QString& text, Argb) override
    {
        ++banners;
        lastBanner = text;
        if (qEnvironmentVariableIsSet("DAY_BENCH_DETAILS"))
            std::fprintf(stderr, "banner on %s: %s\n", qPrintable(current), qPrintable(text));
    }
    void navigate(const QString& route) override { current = route; }
    void closeTopDialog() override {}
    QString currentRoute() const override { return current; }

    QString current = routes::order;
    int banners = 0;
    QString lastBanner;
};

QJsonObject recordOf(Box& box, const QString& id)
{
    for (const QJsonValue& record : box.get(QStringLiteral("list")).toArray())
        if (record[u"_id"].toString() == id)
            return record.toObject();
    return {};
}

QJsonObject modeOf(const QString& reference)
{
    for (const QJsonValue& mode : paymentModesBox().get(QStringLiteral("list")).toArray())
        if (mode[u"reference"].toString() == reference)
            return mode.toObject();
    return {};
}

template <typename T>
T* findShown(const QString& name)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        if (top->objectName() == name)
            if (auto* w = qobject_cast<T*>(top))
                return w;
        for (T* w : top->findChildren<T*>(name))
            if (w->isVisible())
                return w;
    }
    return nullptr;
}

void pressKeys(QWidget* host, const QString& keys)
{
    for (const QString& key : keys.split(u' ', Qt::SkipEmptyParts))
        if (auto* button = host->findChild<QPushButton*>(QStringLiteral("key_") + key))
            button->click();
}

qint64 leftToPay() { return qRound64(paymentBox().get(QStringLiteral("leftToPay")).toDouble()); }

struct Failure
{
    QString step;
};

void require(bool ok, const char* step)
{
    if (!ok)
        throw Failure{QString::fromLatin1(step)};
}

// The CPU time of this process (the app's side; the back-end's is its own process): unlike the time on
// the wall, it does not grow when the machine is busy with other work.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

class Day
{
public:
    Day(TempStore& store, TerminalSimulator& terminal, QuietUiServices& ui)
        : m_store(store), m_terminal(terminal), m_ui(ui)
    {}

    // The time of each part of the last order: the lines and settings, the payments, the list.
    struct Phases
    {
        double lines = 0;
        double pay = 0;
        double list = 0;
        // The app's CPU time of each part.
        double linesCpu = 0;
        double payCpu = 0;
        double listCpu = 0;
    };
    Phases oneOrder();

private:
    QJsonObject freeSlot();
    void addLines();
    void pay();
    void listAndLeave();
    void tick()
    {
        m_store.clock().advance(2s);
        testenv::processEvents();
    }

    TempStore& m_store;
    TerminalSimulator& m_terminal;
    QuietUiServices& m_ui;
    QString m_orderId;
    QDate m_slotDay = appclock::now().date();
};

// The first free slot of the pirates' room from the day in use on; the next day once one is full.
QJsonObject Day::freeSlot()
{
    for (int tries = 0; tries < 60; ++tries) {
        const std::optional<QJsonArray> results =
            testenv::run(fetchAvailability(QStringLiteral("room_pirates"), m_slotDay));
        if (results) {
            const QJsonArray daySlots = slotsOfDay(*results, m_slotDay);
            if (const std::optional<int> index = autoPickIndex(daySlots))
                return daySlots.at(*index).toObject();
        }
        m_slotDay = m_slotDay.addDays(1);
    }
    return {};
}

void Day::addLines()
{
    // The order screen is open: its model hears the scan and the cart's validation.
    std::unique_ptr<QWidget> page(OrderPageController::render());
    page->resize(1280, 800);
    page->show();
    testenv::processEvents();

    // A plain product, as a catalogue tap adds it.
    cartAddLine(directProductLine(recordOf(productsBox(), QStringLiteral("prd_tea"))));
    // A product with options through the add-product wizard's model: a size and an extra.
    {
        AddProductWizardModel wizard(recordOf(productsBox(), QStringLiteral("prd_menu_player")), false);
        for (const QJsonValue& attribute : getProductAttributes(wizard.product())) {
            const QJsonArray values = attribute[u"values"].toArray();
            if (!values.isEmpty())
                wizard.tapAttribute(attribute.toObject(), values.last().toObject(), false);
        }
        std::optional<QCoro::Task<bool>> adding;
        for (int step = 0; step < 3 && !adding; ++step)
            adding = wizard.validate();
        require(adding && testenv::run(std::move(*adding)), "the product with options");
    }
    // A package of two drinks through the add-package wizard's model.
    {
        AddPackageWizardModel wizard(recordOf(productsBox(), QStringLiteral("prd_pkg_duo")), false);
        PackageSelectionModel* selection = wizard.selection();
        for (qsizetype item = 0; item < selection->itemCount(); ++item)
            selection->pick(item, 0);
        std::optional<QCoro::Task<PackageAddOutcome>> adding;
        for (int step = 0; step < 3 && !adding; ++step)
            adding = wizard.validate();
        require(adding && testenv::run(std::move(*adding)).added, "the package");
    }
    // A scanned barcode: the dispatcher looks it up and the open screen puts it in the cart.
    const qsizetype before = cartLines().size();
    testenv::run(scanParseResult(QStringLiteral("3760000000001")));
    require(testenv::waitFor([&] { return cartLines().size() > before; }), "the scanned product");

    // The cart panel's validation: the screen hands the cart over to the order.
    const qsizetype orderLines = getIn(orderBox().get(QStringLiteral("order")), u"lines").toArray().size();
    require(testenv::run(validateCart(cartLines())), "the cart's validation");
    require(testenv::waitFor(
                [&] {
                    return !isCartHandOverRunning() && cartLines().isEmpty()
                           && getIn(orderBox().get(QStringLiteral("order")), u"lines").toArray().size() > orderLines;
                },
                10000),
            "the cart's hand-over");

    // A slot with two adults and a child, as the slot wizard books it.
    const QJsonObject slot = freeSlot();
    require(!slot.isEmpty(), "a free slot");
    const QJsonObject booking{{"room", "room_pirates"},
                              {"order", m_orderId},
                              {"slot", slot[u"slotId"]},
                              {"mode", "validate"},
                              {"quantity", 1},
                              {"players", QJsonArray{QJsonObject{{"_id", "cc_adult"}, {"value", 2}},
                                                     QJsonObject{{"_id", "cc_child"}, {"value", 1}}}}};
    const std::optional<QJsonValue> booked = testenv::run(addSlotToOrder(booking));
    require(booked && (*booked)[u"success"].toBool(), "the slot");

    const std::optional<QJsonValue> discounted =
        testenv::run(addDiscountToOrder(QJsonObject{{"percent_off", 10}, {"name", "Fidélité"}}));
    require(discounted && (*discounted)[u"success"].toBool(), "the discount");
    const std::optional<QJsonValue> customer = testenv::run(
        editCustomer(QJsonObject{{"firstname", "Inès"}, {"lastname", "Petit"}, {"email", "ines@example.invalid"}}));
    require(customer && (*customer)[u"success"].toBool(), "the customer");
    const std::optional<QJsonValue> prepared = testenv::run(orderValidatePreparation(m_orderId));
    require(prepared && (*prepared)[u"success"].toBool(), "the validation");
}

void Day::pay()
{
    m_ui.current = routes::orderPayments;
    std::unique_ptr<QWidget> page(OrderPaymentPageController::render());
    page->resize(1280, 800);
    page->show();
    testenv::processEvents();
    require(leftToPay() > 1000, "an amount to pay");

    // Ten euros in cash, handed over exactly.
    {
        bool paid = false;
        PaymentCash cash({.paymentModeSelected = modeOf(QStringLiteral("cash")),
                          .withAmountStep = true,
                          .onPaid = [&paid](QJsonObject) { paid = true; }});
        auto* requested = cash.findChild<QWidget*>(QStringLiteral("cashPaymentStep"));
        pressKeys(requested, QStringLiteral("C 1 0 0 0"));
        requested->findChild<QPushButton*>(QStringLiteral("validateKey"))->click();
        cash.findChild<QPushButton*>(QStringLiteral("cashKey_1000"))->click();
        cash.findChild<QWidget*>(QStringLiteral("cashKeyboard"))
            ->findChild<QPushButton*>(QStringLiteral("validateKey"))
            ->click();
        require(testenv::waitFor([&] { return paid; }, 10000), "the cash payment");
    }
    // The rest by card on the terminal: the pending payment, the terminal's result, its reconciliation.
    {
        QJsonObject card = modeOf(QStringLiteral("credit-card"));
        card.insert(QStringLiteral("pos_payment_gateway_opening"), true);
        std::optional<QJsonObject> paid;
        PaymentMode panel({.paymentModeSelected = card, .onPaid = [&paid](QJsonObject p) { paid = p; }});
        panel.findChild<QPushButton*>(QStringLiteral("validateKey"))->click();
        require(
            testenv::waitFor([&] { return neptingBox().get(QStringLiteral("last_transaction")).isObject(); }, 10000),
            "the terminal's result");
        for (int i = 0; i < 10 && panel.addInProgress(); ++i) {
            tick();
            testenv::waitFor([&] { return !panel.addInProgress(); }, 1000);
        }
        require(paid && leftToPay() == 0, "the card payment");
        // The open payment page heard the payment and runs what follows it: the status, then (half a
        // second later) the QR ticket, the preparation and the finish dialog.
        for (int i = 0; i < 10 && m_terminal.calls(QStringLiteral("printer"), QStringLiteral("print_qrcode")).isEmpty();
             ++i)
            tick();
        require(!m_terminal.calls(QStringLiteral("printer"), QStringLiteral("print_qrcode")).isEmpty()
                    && testenv::waitFor([] { return PrintTaskQueue::instance().isIdle(); }, 10000),
                "the after-payment job");
    }
}

void Day::listAndLeave()
{
    // The order list, and the order opened again from it.
    m_ui.current = routes::orders;
    {
        std::unique_ptr<QWidget> list(OrderListPageController::render());
        list->resize(1280, 800);
        list->show();
        auto* view = qobject_cast<OrderListView*>(list.get());
        require(view, "the order list");
        require(testenv::waitFor([&] { return view->state()->loaded(); }, 10000), "the order listing");
        auto rowOfOrder = [&] {
            const QJsonArray rows = view->state()->orders();
            for (qsizetype i = 0; i < rows.size(); ++i)
                if (rows.at(i)[u"_id"].toString() == m_orderId)
                    return i;
            return qsizetype(-1);
        };
        // Once today's slots are taken the orders play on later days: the filter of today's play dates
        // is lifted, as the user does in the filter panel, for every order alike (the same two listings
        // each time, so that the time per order compares from the first order to the last).
        if (view->state()->filters().todayPlayDate) {
            OrderListFilters filters = view->state()->filters();
            filters.todayPlayDate = false;
            const quint64 before = view->state()->generation();
            view->state()->setFilters(filters);
            require(view->state()->generation() > before, "the filter change");
        }
        qsizetype row = -1;
        require(testenv::waitFor([&] { return (row = rowOfOrder()) >= 0; }, 10000), "the new order in the list");
        view->state()->openOrder(row);
        require(testenv::waitFor([&] { return m_ui.current == routes::order; }, 10000), "the order opened again");
    }
    {
        std::unique_ptr<QWidget> page(OrderPageController::render());
        page->resize(1280, 800);
        page->show();
        testenv::processEvents();
        // Leaving through the top bar: the paid order lets the user go.
        testenv::run(bindingNavbarButton(routes::dashboard));
        require(m_ui.current == routes::dashboard, "leaving the order");
    }
    testenv::run(clearOrderData());
}

Day::Phases Day::oneOrder()
{
    Phases phases;
    QElapsedTimer clock;
    clock.start();
    double cpu = cpuMs();
    auto cpuSince = [&cpu] {
        const double now = cpuMs();
        return now - std::exchange(cpu, now);
    };
    currentPart = "lines";
    m_ui.current = routes::orderCreate;
    const std::optional<QJsonValue> created = testenv::run(createOrder());
    m_orderId = created ? getInString(*created, u"order._id") : QString();
    require(!m_orderId.isEmpty(), "the new order");
    m_ui.current = routes::order;
    addLines();
    phases.lines = double(clock.nsecsElapsed()) / 1e6;
    phases.linesCpu = cpuSince();
    clock.start();
    currentPart = "pay";
    pay();
    phases.pay = double(clock.nsecsElapsed()) / 1e6;
    phases.payCpu = cpuSince();
    clock.start();
    currentPart = "list";
    listAndLeave();
    // The simulator's record of calls is the bench's, not the app's.
    m_terminal.clearCalls();
    testenv::processEvents();
    phases.list = double(clock.nsecsElapsed()) / 1e6;
    phases.listCpu = cpuSince();
    return phases;
}

// --- the run ------------------------------------------------------------------------------------

struct Options
{
    int orders = 1000;
    int every = 100;
    bool large = false;
};

std::optional<Options> parse(const QStringList& arguments)
{
    Options options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == u"--seed-large")
            options.large = true;
        else if ((a == u"--orders" || a == u"--every") && i + 1 < arguments.size())
            (a == u"--orders" ? options.orders : options.every) = arguments[++i].toInt();
        else
            return std::nullopt;
    }
    if (options.orders < 1 || options.every < 1)
        return std::nullopt;
    return options;
}

struct Row
{
    int orders;
    double rssMb;
    qint64 objects;
    qsizetype widgets;
    int fds;
    qint64 storeBytes;
    double medianMs;
    double worstMs;
    double medianCpuMs;
    Day::Phases medianPhases;
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

Row measure(int orders, const std::vector<double>& times, const std::vector<double>& cpu,
            const std::vector<Day::Phases>& phases)
{
    std::vector<double> lines, pay, list;
    for (const Day::Phases& p : phases) {
        lines.push_back(p.lines);
        pay.push_back(p.pay);
        list.push_back(p.list);
    }
    const double worst = times.empty() ? 0 : *std::max_element(times.begin(), times.end());
    return {orders,
            residentMb(),
            liveObjects.load(),
            QApplication::allWidgets().size(),
            openFiles(),
            storeBytes(),
            median(times),
            worst,
            median(cpu),
            {median(lines), median(pay), median(list)}};
}

void printHeader()
{
    std::printf("%7s %7s %9s %8s %4s %9s %10s %9s %7s %9s %8s %8s\n", "orders", "rss_MB", "qobjects", "widgets", "fds",
                "store_KB", "median_ms", "worst_ms", "cpu_ms", "lines_ms", "pay_ms", "list_ms");
}

void print(const Row& r)
{
    std::printf("%7d %7.1f %9lld %8lld %4d %9.1f %10.1f %9.1f %7.1f %9.1f %8.1f %8.1f\n", r.orders, r.rssMb,
                static_cast<long long>(r.objects), static_cast<long long>(r.widgets), r.fds,
                double(r.storeBytes) / 1024.0, r.medianMs, r.worstMs, r.medianCpuMs, r.medianPhases.lines,
                r.medianPhases.pay, r.medianPhases.list);
    std::fflush(stdout);
}

// Qt's and the app's messages would bury the table: they are counted, and shown with DAY_BENCH_VERBOSE.
int messages = 0;
int connectionsLost = 0;

void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    ++messages;
    if (message.contains(u"connection lost"))
        ++connectionsLost;
    if (type == QtFatalMsg || qEnvironmentVariableIsSet("DAY_BENCH_VERBOSE"))
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char** argv)
{
    // Every object of the process is counted, the application's own included.
    hookObjectCounter();
    qInstallMessageHandler(quietMessages);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The app's fonts, palette and style sheet: every widget the day makes is polished with them.
    theme::apply(app);
    const std::optional<Options> options = parse(QCoreApplication::arguments());
    if (!options) {
        std::fprintf(stderr, "usage: day_bench [--orders N] [--every N] [--seed-large]\n");
        return 2;
    }
    testenv::installGlobalFixtures();

    int code = 0;
    {
        TempStore store;
        // The store stays where the sandbox opened it, whatever the device's profile says later.
        storeFolder = store.storeFolder();
        testenv::setDesktop(false);
        BackendProcess backend(options->large ? QStringList{QStringLiteral("--seed-large")} : QStringList());
        if (auto why = startLoopbackTill(backend, QStringLiteral("E800"))) {
            std::fprintf(stderr, "day_bench: %s\n", why->c_str());
            return 2;
        }
        QuietUiServices ui;
        // The image and real-time services are the back-end too (the start-up downloads fetch icons and
        // display images; the orders' events come over its socket).
        DeploymentSettings deployment = DeploymentSettings::current();
        deployment.imageHost = backend.baseUrl();
        deployment.pingUrl = backend.baseUrl() + QStringLiteral("/ping");
        deployment.realtimeUrl = backend.baseUrl();
        DeploymentSettings::setForTests(deployment);
        configBox().put(QStringLiteral("MERCHANT_CODE"), QStringLiteral("7654321"));
        configBox().put(QStringLiteral("posPaymentCustomerTicketEnabled"), true);
        configBox().put(QStringLiteral("posPaymentMerchantTicketEnabled"), false);
        configBox().put(QStringLiteral("posOrderQrCodeTicketEnabled"), true);
        configBox().put(QStringLiteral("paymentStorageLocation"), QJsonObject{{"_id", "psl_main_register"}});
        neptingBox().put(QStringLiteral("token"), QStringLiteral("sim-token-E800"));

        // The start-up downloads the screens read.
        {
            LoaderHelper loader;
            DeviceClient device = getDioDevice();
            testenv::run(loader.loadConfig(device));
        }
        configBox().put(QStringLiteral("paymentStorageLocation"), QJsonObject{{"_id", "psl_main_register"}});

        TerminalSimulatorOptions terminalOptions;
        terminalOptions.model = QStringLiteral("E800");
        TerminalSimulator terminal(terminalOptions);
        terminal.install();
        testenv::run(registerInboundChannelHandlers());
        installScanDispatcher();
        // What runs all day beside the screens: the log's upload and the real-time connection.
        initLogTimer();
        testenv::run(initSocketIo());

        Day day(store, terminal, ui);
        std::printf("%d orders against the demo back-end%s\n", options->orders,
                    options->large ? " (large organisation)" : "");
        printHeader();
        std::vector<Row> rows;
        std::vector<double> block;
        std::vector<double> cpu;
        std::vector<Day::Phases> phases;
        // DAY_BENCH_WORK: the work of every order after the first (which makes what is made once).
        const bool countWork = qEnvironmentVariableIsSet("DAY_BENCH_WORK");
        WorkCounter work;
        if (countWork)
            app.installEventFilter(&work);
        std::vector<Day::Phases> countedPhases;
        double peakMb = 0;
        QElapsedTimer clock;
        try {
            for (int i = 1; i <= options->orders; ++i) {
                clock.start();
                const double cpuBefore = cpuMs();
                phases.push_back(day.oneOrder());
                if (work.counting)
                    countedPhases.push_back(phases.back());
                work.counting = countWork;
                block.push_back(double(clock.nsecsElapsed()) / 1e6);
                cpu.push_back(cpuMs() - cpuBefore);
                peakMb = std::max(peakMb, residentMb());
                if (i % options->every == 0 || i == options->orders) {
                    rows.push_back(measure(i, block, cpu, phases));
                    print(rows.back());
                    block.clear();
                    cpu.clear();
                    phases.clear();
                }
            }
        } catch (const Failure& failure) {
            std::fprintf(stderr, "day_bench: order %zu: %s failed (last banner: %s)\n",
                         rows.size() * size_t(options->every) + block.size() + 1, qPrintable(failure.step),
                         qPrintable(ui.lastBanner));
            code = 1;
        }
        if (countWork && !countedPhases.empty()) {
            work.print(int(countedPhases.size()));
            std::vector<double> lines, pay, list;
            for (const Day::Phases& p : countedPhases) {
                lines.push_back(p.linesCpu);
                pay.push_back(p.payCpu);
                list.push_back(p.listCpu);
            }
            std::fprintf(stderr, "app CPU per order, medians: lines %.1f ms, pay %.1f ms, list %.1f ms\n",
                         median(lines), median(pay), median(list));
        }
        if (qEnvironmentVariableIsSet("DAY_BENCH_DETAILS")) {
            for (const QFileInfo& file : QDir(storeFolder).entryInfoList(QDir::Files))
                std::fprintf(stderr, "store file %s: %lld\n", qPrintable(file.fileName()), file.size());
            for (const QString& name : HiveHelper::boxNames())
                if (Box* box = BoxStore::instance().box(name))
                    std::fprintf(stderr, "box %s: %d keys, %lld bytes\n", qPrintable(name), box->size(),
                                 static_cast<long long>(box->storedBytes()));
        }
        if (qEnvironmentVariableIsSet("DAY_BENCH_DETAILS"))
            for (const QJsonValue& entry : logBox().values())
                std::fprintf(
                    stderr, "log: %s\n",
                    qPrintable(
                        QString::fromUtf8(QJsonDocument(entry.toObject()).toJson(QJsonDocument::Compact)).left(400)));
        std::printf("peak resident memory: %.1f MB; banners shown: %d; messages: %d (real-time connection lost %d "
                    "times)\n",
                    peakMb, ui.banners, messages, connectionsLost);

        // The verdict, from the end of the first block on.
        if (code == 0 && rows.size() >= 2) {
            const Row& first = rows.front();
            const Row& last = rows.back();
            const double growth = last.rssMb - first.rssMb;
            if (growth > 5.0) {
                std::printf("FAIL: resident memory grew by %.1f MB after the first block\n", growth);
                code = 1;
            }
            for (const Row& r : rows)
                if (r.widgets != first.widgets) {
                    std::printf("FAIL: %lld live widgets after %d orders, %lld after the first block\n",
                                static_cast<long long>(r.widgets), r.orders, static_cast<long long>(first.widgets));
                    code = 1;
                    break;
                }
            // The first block pays the warm-up: the drift is read from the second block on.
            const double base = rows.size() >= 3 ? rows[1].medianMs : first.medianMs;
            if (base > 0 && last.medianMs > base * 1.2) {
                std::printf("FAIL: the median time per order drifted from %.1f ms to %.1f ms\n", base, last.medianMs);
                code = 1;
            }
        }
        if (code == 0)
            std::printf("PASS\n");
        terminal.uninstall();
        for (const QString& channel :
             {channels::kFlutterNepting, channels::kFlutterHardware, channels::kFlutterBarcodeScan})
            binaryMessenger().setMessageHandler(channel, {});
        setScanDispatcher({});
    }
    return code;
}
