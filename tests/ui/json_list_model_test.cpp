// The list model under the screens' lists: roles read by path, stale answers dropped, and updates that
// touch only the rows that changed.
#include "support/test_env.h"

#include "core/json_path.h"
#include "ui/common/json_list_model.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QJsonDocument>
#include <QListView>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTimer>

#include <QCoroSignal>
#include <QCoroTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

constexpr int AmountRole = JsonListModel::FirstUserRole;
constexpr int StatusRole = JsonListModel::FirstUserRole + 1;

QJsonObject order(const QString& id, const QString& name, double total = 10)
{
    return QJsonObject{{"_id", id}, {"name", name}, {"amount", QJsonObject{{"total", total}}}};
}

// Records with the given ids ("a b c"), named after them ("A", "B", ...).
QJsonArray ordersOf(const QString& ids)
{
    QJsonArray out;
    for (const QString& id : ids.split(u' ', Qt::SkipEmptyParts))
        out.append(order(id, id.toUpper()));
    return out;
}

QStringList idsOf(const JsonListModel& model)
{
    QStringList out;
    for (int i = 0; i < model.count(); ++i)
        out.append(model.record(i)[u"_id"].toString());
    return out;
}

// Every structural signal of a model, in order, as short texts ("changed 2-2", "insert 0-1").
class SignalLog
{
public:
    explicit SignalLog(JsonListModel& model)
    {
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &context,
                         [this](const QModelIndex& from, const QModelIndex& to) {
                             entries << QStringLiteral("changed %1-%2").arg(from.row()).arg(to.row());
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &context, [this](const QModelIndex&, int a, int b) {
            entries << QStringLiteral("insert %1-%2").arg(a).arg(b);
        });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &context, [this](const QModelIndex&, int a, int b) {
            entries << QStringLiteral("remove %1-%2").arg(a).arg(b);
        });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved, &context,
                         [this](const QModelIndex&, int a, int, const QModelIndex&, int to) {
                             entries << QStringLiteral("move %1->%2").arg(a).arg(to);
                         });
        QObject::connect(&model, &QAbstractItemModel::layoutChanged, &context, [this] { entries << "layout"; });
        QObject::connect(&model, &QAbstractItemModel::modelReset, &context, [this] { entries << "reset"; });
    }
    QStringList entries;

private:
    QObject context;
};

// A request answered after `delay` with `rows` (or nothing, as a failed request).
QCoro::Task<std::optional<QJsonArray>> answerAfter(std::chrono::milliseconds delay, std::optional<QJsonArray> rows)
{
    co_await QCoro::sleepFor(delay);
    co_return rows;
}

} // namespace

TEST(JsonListModel, RolesReadByPath)
{
    JsonListModel model;
    model.setRoles({
        {Qt::DisplayRole, "name"},
        {AmountRole, "amount.total"},
        {StatusRole, "payment.status", "status", "unpaid"},
        {Qt::ToolTipRole, "customer.name.first"},
        {Qt::UserRole + 20, "", "label", QJsonValue::Undefined,
         [](const QJsonValue& r) { return QVariant(getInString(r, u"name") + "!"); }},
    });
    model.setRecords(QJsonArray{
        QJsonObject{{"_id", "1"},
                    {"name", "Escape 60"},
                    {"amount", QJsonObject{{"total", 25.5}}},
                    {"payment", QJsonObject{{"status", "paid"}}},
                    {"customer", QJsonObject{{"name", QJsonObject{{"first", "Ada"}}}}}},
        QJsonObject{{"_id", "2"}, {"name", ""}, {"amount", 1234567}, {"payment", QJsonValue::Null}},
        QJsonObject{{"_id", 3}, {"name", 1234567}},
    });
    const auto at = [&model](int row, int role) { return model.index(row).data(role); };
    struct
    {
        int row;
        int role;
        QVariant expected;
    } cases[] = {
        {0, Qt::DisplayRole, "Escape 60"},
        {0, AmountRole, 25.5},
        {0, StatusRole, "paid"},
        {0, Qt::ToolTipRole, "Ada"},
        {0, Qt::UserRole + 20, "Escape 60!"},
        {1, Qt::DisplayRole, QVariant()}, // an empty text is missing, no fallback: nothing drawn
        {1, AmountRole, QVariant()},      // "amount" is not a map
        {1, StatusRole, "unpaid"},        // null on the way: the fallback
        {1, Qt::ToolTipRole, QVariant()},
        {2, Qt::DisplayRole, "1234567"}, // a number's text, not "1.23457e+06"
        {2, StatusRole, "unpaid"},
        {2, Qt::DecorationRole, QVariant()}, // a role not declared
    };
    for (const auto& c : cases)
        EXPECT_EQ(at(c.row, c.role), c.expected) << c.row << " " << c.role;

    EXPECT_EQ(at(0, JsonListModel::RecordRole).value<QJsonObject>()[u"_id"], "1");
    EXPECT_EQ(model.index(5).data(), QVariant()) << "out of range";
    const QHash<int, QByteArray> names = model.roleNames();
    EXPECT_EQ(names.value(Qt::DisplayRole), "display");
    EXPECT_EQ(names.value(AmountRole), "amount_total");
    EXPECT_EQ(names.value(StatusRole), "status");
    EXPECT_EQ(names.value(JsonListModel::RecordRole), "record");
    EXPECT_EQ(names.value(Qt::UserRole + 20), "label");
    EXPECT_EQ(model.rowOfKey("3"), 2) << "a number key reads as its text";
}

TEST(JsonListModel, UpdateOfOneRowSignalsThatRowAlone)
{
    JsonListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRoles({{Qt::DisplayRole, "name"}});
    model.setRecords(ordersOf("a b c d e"));

    QJsonArray next = model.records();
    next[2] = order("c", "C changed");
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);
    model.setRecords(next);

    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 2);
    EXPECT_EQ(changed[0][1].value<QModelIndex>().row(), 2);
    EXPECT_EQ(inserted.size() + removed.size() + reset.size() + layout.size(), 0);
    EXPECT_EQ(model.index(2).data(), "C changed");

    // The same answer again (a fresh parse, equal by value) changes nothing.
    model.setRecords(QJsonDocument::fromJson(QJsonDocument(next).toJson()).array());
    EXPECT_EQ(changed.size(), 1);

    // One row replaced directly.
    EXPECT_TRUE(model.setRow(4, order("e", "E2")));
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed[1][0].value<QModelIndex>().row(), 4);
    EXPECT_TRUE(model.setRow(4, order("e", "E2")));
    EXPECT_EQ(changed.size(), 2) << "an equal record is no change";
    EXPECT_FALSE(model.setRow(5, order("f", "F")));
}

TEST(JsonListModel, UpdatesInPlace)
{
    struct Case
    {
        const char* name;
        QString before;
        QString after;
        QStringList changedIds; // records whose content changes in `after`
        QStringList expected;   // signals, in order
    } cases[] = {
        {"nothing", "a b c", "a b c", {}, {}},
        {"two apart", "a b c d e", "a b c d e", {"b", "d"}, {"changed 1-1", "changed 3-3"}},
        {"a run", "a b c d e", "a b c d e", {"b", "c"}, {"changed 1-2"}},
        {"appended", "a b c", "a b c d e", {}, {"insert 3-4"}},
        {"inserted", "a b c", "x a b y c", {}, {"insert 0-0", "insert 3-3"}},
        {"removed", "a b c d e", "a c", {}, {"remove 3-4", "remove 1-1"}},
        {"removed, inserted and changed",
         "a b c d",
         "a x c d y",
         {"d"},
         {"remove 1-1", "insert 1-1", "insert 4-4", "changed 3-3"}},
        {"first to last", "a b c d", "b c d a", {}, {"move 0->4"}},
        {"last to first, changed", "a b c d", "d a b c", {"d"}, {"move 3->0", "changed 0-0"}},
        {"two swapped", "a b c d", "a c b d", {}, {"move 1->3"}},
        {"reversed", "a b c d e f g h i j k", "k j i h g f e d c b a", {}, {"layout"}},
        {"from empty", "", "a b", {}, {"insert 0-1"}},
        {"to empty", "a b", "", {}, {"remove 0-1"}},
        {"all new", "a b", "c d", {}, {"remove 0-1", "insert 0-1"}},
        {"key missing", "a b", "a _ b", {}, {"insert 1-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JsonListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.setRoles({{Qt::DisplayRole, "name"}});
        const auto withoutKey = [](QJsonArray rows) {
            for (qsizetype i = 0; i < rows.size(); ++i)
                if (rows[i].toObject()[u"_id"] == "_")
                    rows[i] = QJsonObject{{"name", "no key"}};
            return rows;
        };
        model.setRecords(withoutKey(ordersOf(c.before)));
        QJsonArray next = withoutKey(ordersOf(c.after));
        for (qsizetype i = 0; i < next.size(); ++i) {
            const QString id = next[i].toObject()[u"_id"].toString();
            if (c.changedIds.contains(id))
                next[i] = order(id, id + " changed");
        }
        QSignalSpy count(&model, &JsonListModel::countChanged);
        SignalLog log(model);
        model.setRecords(next);
        EXPECT_EQ(log.entries, c.expected);
        EXPECT_EQ(model.records(), next);
        EXPECT_EQ(count.size(), ordersOf(c.before).size() == next.size() ? 0 : 1);
    }
}

TEST(JsonListModel, RandomUpdatesStayConsistent)
{
    // Mixed edits (gone, new, moved, changed, duplicate and missing keys) in one update each; the
    // model tester checks every signal against the rows, and the result must be the next list.
    JsonListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QRandomGenerator random(20260714);
    QJsonArray current;
    int nextId = 0;
    for (int round = 0; round < 300; ++round) {
        QJsonArray next;
        for (const QJsonValue& v : current) {
            const int dice = random.bounded(20);
            if (dice == 0)
                continue; // gone
            next.append(dice == 1 ? order(v[u"_id"].toString(), QStringLiteral("changed %1").arg(round)) : v);
        }
        for (int n = random.bounded(4); n > 0; --n) {
            const int dice = random.bounded(10);
            const QJsonObject added = dice == 0   ? QJsonObject{{"name", "no key"}}
                                      : dice == 1 ? order(QStringLiteral("dup"), QStringLiteral("dup"))
                                                  : order(QString::number(nextId++), QStringLiteral("new"));
            next.insert(random.bounded(int(next.size()) + 1), added);
        }
        for (int n = random.bounded(round % 7 == 0 ? 20 : 3); n > 0 && next.size() > 1; --n) {
            const QJsonValue moved = next.takeAt(random.bounded(int(next.size())));
            next.insert(random.bounded(int(next.size()) + 1), moved);
        }
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setRecords(next);
        ASSERT_EQ(model.records(), next) << "round " << round;
        ASSERT_EQ(reset.size(), 0);
        current = next;
    }
}

TEST(JsonListModel, DuplicateKeysMatchInOrder)
{
    JsonListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRecords(QJsonArray{order("a", "first"), order("a", "second"), order("b", "B")});
    SignalLog log(model);
    const QJsonArray next{order("a", "first"), order("b", "B"), order("a", "second")};
    model.setRecords(next);
    EXPECT_EQ(log.entries, QStringList{"move 1->3"});
    EXPECT_EQ(model.records(), next);
}

TEST(JsonListModel, KeyPathIsSettable)
{
    JsonListModel model;
    model.setKeyPath("line.ref");
    const auto line = [](int ref, int quantity) {
        return QJsonObject{{"line", QJsonObject{{"ref", ref}}}, {"quantity", quantity}};
    };
    model.setRecords(QJsonArray{line(7, 1), line(9, 1)});
    SignalLog log(model);
    model.setRecords(QJsonArray{line(9, 2), line(7, 1)});
    EXPECT_EQ(log.entries, (QStringList{"move 0->2", "changed 0-0"}));
    EXPECT_EQ(model.rowOfKey("9"), 0);
    EXPECT_EQ(model.keyPath(), "line.ref");
}

TEST(JsonListModel, StaleAnswerIsDropped)
{
    JsonListModel model;
    QSignalSpy loading(&model, &JsonListModel::loadingChanged);
    const quint64 first = model.beginLoad();
    const quint64 second = model.beginLoad();
    EXPECT_TRUE(model.isLoading());
    EXPECT_TRUE(model.applyLoad(second, ordersOf("b")));
    EXPECT_FALSE(model.isLoading());

    SignalLog log(model);
    EXPECT_FALSE(model.applyLoad(first, ordersOf("a x y")));
    EXPECT_EQ(idsOf(model), QStringList{"b"});
    EXPECT_TRUE(log.entries.isEmpty());
    EXPECT_EQ(loading.size(), 2);

    // A failed load keeps the rows; only the latest ends the loading state.
    const quint64 third = model.beginLoad();
    EXPECT_FALSE(model.abandonLoad(first));
    EXPECT_TRUE(model.isLoading());
    EXPECT_TRUE(model.abandonLoad(third));
    EXPECT_FALSE(model.isLoading());
    EXPECT_EQ(idsOf(model), QStringList{"b"});
}

TEST(JsonListModel, LoadAppliesOnlyTheNewestAnswer)
{
    JsonListModel model;
    // The filter changes while the first request is still out: its slower answer must not win.
    QCoro::Task<bool> slow = model.load(answerAfter(80ms, ordersOf("old1 old2")));
    QCoro::Task<bool> fast = model.load(answerAfter(10ms, ordersOf("new")));
    EXPECT_TRUE(testenv::run(std::move(fast)));
    EXPECT_FALSE(testenv::run(std::move(slow)));
    EXPECT_EQ(idsOf(model), QStringList{"new"});
    EXPECT_FALSE(model.isLoading());

    // A failed request (already reported) leaves the rows.
    EXPECT_FALSE(testenv::run(model.load(answerAfter(1ms, std::nullopt))));
    EXPECT_EQ(idsOf(model), QStringList{"new"});
    EXPECT_FALSE(model.isLoading());
}

TEST(JsonListModel, LoadThatThrowsEndsLoading)
{
    JsonListModel model;
    model.setRecords(ordersOf("a"));
    const auto failing = []() -> QCoro::Task<std::optional<QJsonArray>> {
        co_await QCoro::sleepFor(1ms);
        throw std::runtime_error("connection lost");
    };
    EXPECT_THROW(testenv::run(model.load(failing())), std::runtime_error);
    EXPECT_FALSE(model.isLoading());
    EXPECT_EQ(idsOf(model), QStringList{"a"});
}

TEST(JsonListModel, LoadOutlivedByItsModel)
{
    auto* model = new JsonListModel;
    QCoro::Task<bool> pending = model->load(answerAfter(10ms, ordersOf("a")));
    delete model;
    EXPECT_FALSE(testenv::run(std::move(pending)));
}

TEST(JsonListModel, ListViewShowsTheRowsAndKeepsTheSelectedRecord)
{
    JsonListModel model;
    model.setRoles({{Qt::DisplayRole, "name"},
                    {Qt::ToolTipRole, "amount.total", "", QJsonValue::Undefined,
                     [](const QJsonValue& v) { return QVariant(v.toDouble() * 2); }}});
    model.setRecords(QJsonArray{order("1", "Escape room"), order("2", "Bowling", 3), order("3", "Laser game")});
    QListView view;
    view.setModel(&model);
    view.resize(300, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    const auto shown = [&view](int row) {
        const QModelIndex index = view.model()->index(row, 0);
        auto* delegate = qobject_cast<QStyledItemDelegate*>(view.itemDelegate());
        return delegate->displayText(index.data(), view.locale());
    };
    EXPECT_EQ(shown(0), "Escape room");
    EXPECT_EQ(shown(1), "Bowling");
    EXPECT_EQ(shown(2), "Laser game");
    EXPECT_EQ(view.model()->index(1, 0).data(Qt::ToolTipRole), 6.0);
    EXPECT_TRUE(view.visualRect(model.index(2)).isValid());

    // The user picks "Bowling"; a new row arrives above it and another row is renamed: the selection
    // stays on Bowling and the view shows the new texts.
    view.setCurrentIndex(model.index(1));
    model.setRecords(QJsonArray{order("0", "Karting"), order("1", "Escape room"), order("2", "Bowling", 3),
                                order("3", "Laser game XL")});
    EXPECT_EQ(view.currentIndex().row(), 2);
    EXPECT_EQ(view.selectionModel()->selectedIndexes().value(0).data(), "Bowling");
    EXPECT_EQ(shown(0), "Karting");
    EXPECT_EQ(shown(3), "Laser game XL");

    // Reordered a lot: still on Bowling.
    QJsonArray more;
    for (int i = 0; i < 12; ++i)
        more.append(order(QString::number(100 + i), QStringLiteral("Room %1").arg(i)));
    for (const QJsonValue& v : model.records())
        more.append(v);
    QJsonArray reversed;
    for (qsizetype i = more.size() - 1; i >= 0; --i)
        reversed.append(more[i]);
    model.setRecords(more);
    SignalLog log(model);
    model.setRecords(reversed);
    EXPECT_EQ(log.entries, QStringList{"layout"});
    EXPECT_EQ(view.currentIndex().data(), "Bowling");
    EXPECT_EQ(view.selectionModel()->selectedIndexes().value(0).data(), "Bowling");
}
