// The list engine's pieces beside JsonListModel: tables of records that follow their list, painted
// rows, and the swaps of a layout's content.
#include "support/test_env.h"

#include "ui/common/json_table_model.h"
#include "ui/common/layout.h"
#include "ui/common/painted_rows.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

QJsonObject person(const QString& id, const QString& name) { return QJsonObject{{"_id", id}, {"name", name}}; }

// Three columns worked out from a record and kept until the list changes, the way the order search
// keeps its cells: a cache that outlives a change shows the old text.
class People final : public JsonTableModel
{
public:
    People() : JsonTableModel(3) {}
    int worked = 0;

protected:
    QVariant cell(int row, int column, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        if (m_cells.size() != size_t(list()->count()))
            m_cells.assign(size_t(list()->count()), std::nullopt);
        auto& cells = m_cells[size_t(row)];
        if (!cells) {
            ++const_cast<People*>(this)->worked;
            const QJsonObject record = list()->record(row);
            cells = QStringList{record[u"_id"].toString(), record[u"name"].toString(),
                                record[u"name"].toString().toUpper()};
        }
        return cells->at(column);
    }
    void rowsChanged() override { m_cells.clear(); }

private:
    mutable std::vector<std::optional<QStringList>> m_cells;
};

QStringList cellsOf(const People& table)
{
    QStringList out;
    for (int row = 0; row < table.rowCount(); ++row)
        for (int column = 0; column < table.columnCount(); ++column)
            out << table.index(row, column).data().toString();
    return out;
}

QStringList expectedCells(const QJsonArray& rows)
{
    QStringList out;
    for (const QJsonValue& row : rows)
        out << row[u"_id"].toString() << row[u"name"].toString() << row[u"name"].toString().toUpper();
    return out;
}

} // namespace

TEST(JsonTableModel, FollowsItsListThroughEveryKindOfUpdate)
{
    // Rows gone, new, moved (one by one and many at once) and changed in place; the model tester
    // checks each forwarded signal against the rows, and every cell must show the record now there.
    People table;
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QRandomGenerator random(20261215);
    QJsonArray current;
    int nextId = 0;
    for (int round = 0; round < 200; ++round) {
        QJsonArray next;
        for (const QJsonValue& v : std::as_const(current)) {
            const int dice = random.bounded(12);
            if (dice == 0)
                continue;
            next.append(dice == 1 ? person(v[u"_id"].toString(), QStringLiteral("renamed %1").arg(round)) : v);
        }
        for (int n = random.bounded(4); n > 0; --n)
            next.insert(random.bounded(int(next.size()) + 1), person(QString::number(nextId++), "new"));
        for (int n = random.bounded(round % 5 == 0 ? 20 : 3); n > 0 && next.size() > 1; --n) {
            const QJsonValue moved = next.takeAt(random.bounded(int(next.size())));
            next.insert(random.bounded(int(next.size()) + 1), moved);
        }
        table.list()->setRecords(next);
        ASSERT_EQ(cellsOf(table), expectedCells(next)) << "round " << round;
        current = next;
    }
}

TEST(JsonTableModel, AChangedRecordRepaintsItsWholeRowAndAHeldRowFollowsItsRecord)
{
    People table;
    table.list()->setRecords({person("a", "Ann"), person("b", "Bob"), person("c", "Cy")});
    ASSERT_EQ(cellsOf(table).size(), 9);

    QSignalSpy changed(&table, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&table, &QAbstractItemModel::modelReset);
    table.list()->setRecords({person("a", "Ann"), person("b", "Bobby"), person("c", "Cy")});
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), table.index(1, 0));
    EXPECT_EQ(changed[0][1].toModelIndex(), table.index(1, 2)) << "every column of the row";
    EXPECT_EQ(table.index(1, 2).data().toString(), "BOBBY");
    EXPECT_EQ(table.index(1, 0).data(JsonListModel::RecordRole).toJsonObject(), person("b", "Bobby"));
    EXPECT_EQ(reset.size(), 0);

    // Many rows change places at once (one layout change): an index held on a record's cell stays on it.
    QJsonArray many;
    for (int i = 0; i < 20; ++i)
        many.append(person(QString::number(i), QStringLiteral("n%1").arg(i)));
    table.list()->setRecords(many);
    const QPersistentModelIndex held(table.index(3, 2));
    QJsonArray reversed;
    for (qsizetype i = many.size() - 1; i >= 0; --i)
        reversed.append(many[i]);
    QSignalSpy layout(&table, &QAbstractItemModel::layoutChanged);
    table.list()->setRecords(reversed);
    EXPECT_EQ(layout.size(), 1);
    EXPECT_EQ(held.row(), 16);
    EXPECT_EQ(held.column(), 2);
    EXPECT_EQ(held.data().toString(), "N3");

    // The same records again: nothing is signalled and nothing is worked out again.
    cellsOf(table);
    const int worked = table.worked;
    QSignalSpy any(&table, &QAbstractItemModel::dataChanged);
    table.list()->setRecords(reversed);
    EXPECT_EQ(cellsOf(table), expectedCells(reversed));
    EXPECT_EQ(any.size(), 0);
    EXPECT_EQ(table.worked, worked);
}

namespace {

// A row that leaves its painter as it found nothing: pen, font and hints all changed.
class CarelessRow final : public PaintedRowDelegate
{
public:
    using PaintedRowDelegate::PaintedRowDelegate;

protected:
    void paintRow(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::red);
        painter.setFont(QFont(QStringLiteral("Serif"), 40));
        painter.drawText(option.rect, record(index)[u"name"].toString());
    }
};

} // namespace

TEST(PaintedRowDelegate, RestoresThePainterAndSizesTilesToTheirView)
{
    JsonListModel model;
    model.setRecords({person("a", "Ann"), person("b", "Bob"), person("c", "Cy")});
    CarelessRow delegate(nullptr, {100, 40});
    QImage image(200, 100, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.setPen(Qt::blue);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 200, 50);
    delegate.paint(&painter, option, model.index(0));
    EXPECT_EQ(painter.pen().color(), QColor(Qt::blue));
    EXPECT_FALSE(painter.testRenderHint(QPainter::Antialiasing));
    EXPECT_EQ(delegate.sizeHint(option, model.index(0)), QSize(100, 40));
    EXPECT_EQ(PaintedRowDelegate::record(model.index(1)), person("b", "Bob"));
    painter.end();

    // Tiles: three a row at the golden ratio, made again when the view is resized.
    QListView view;
    view.setModel(&model);
    auto* tiles = new CarelessRow(&view);
    view.setItemDelegate(tiles);
    ui::setUpTileGrid(&view);
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ui::fitTiles(&view, tiles, 3, 10, 40);
    QApplication::processEvents();
    const int width = (view.viewport()->width() - 10 - 30) / 3;
    EXPECT_EQ(view.visualRect(model.index(2)).size(), QSize(width, int(width / 1.618)));
    view.resize(700, 300);
    ui::fitTiles(&view, tiles, 3, 10, 40);
    QApplication::processEvents();
    const int wider = (view.viewport()->width() - 10 - 30) / 3;
    EXPECT_GT(wider, width);
    EXPECT_EQ(view.visualRect(model.index(2)).size(), QSize(wider, int(wider / 1.618)));
}

TEST(ClearLayout, DisposesOfWidgetsAsAskedAndKeepsTheKeptOnes)
{
    for (const ui::Dispose dispose : {ui::Dispose::Now, ui::Dispose::Later}) {
        SCOPED_TRACE(dispose == ui::Dispose::Now ? "now" : "later");
        QWidget host;
        auto* box = ui::vbox({});
        host.setLayout(box);
        QPointer<QLabel> gone = new QLabel("gone");
        QPointer<QLabel> inner = new QLabel("inner");
        QPointer<QLabel> kept = new QLabel("kept");
        box->addWidget(gone);
        box->addLayout(ui::hbox({inner.data(), ui::stretch()}));
        box->addWidget(kept);
        box->addStretch(1);
        host.show();

        ui::clearLayout(box, {.dispose = dispose, .keep = {kept.data()}});
        EXPECT_EQ(box->count(), 0);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->parentWidget(), &host) << "a kept widget only leaves the layout";
        if (dispose == ui::Dispose::Now) {
            EXPECT_FALSE(gone);
            EXPECT_FALSE(inner) << "widgets of nested layouts go too";
        } else {
            ASSERT_TRUE(gone && inner);
            EXPECT_FALSE(gone->isVisible());
            EXPECT_EQ(gone->parentWidget(), nullptr) << "out of the region at once";
            EXPECT_EQ(inner->parentWidget(), nullptr);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FALSE(gone);
            EXPECT_FALSE(inner);
        }
    }
}

TEST(ClearLayout, AButtonCanReplaceItsOwnSlot)
{
    // The button's click is still on the stack when its slot is swapped: it must outlive the swap.
    QWidget host;
    auto* slot = ui::vbox({});
    host.setLayout(slot);
    int swaps = 0;
    std::function<QPushButton*()> make = [&] {
        auto* button = new QPushButton(QStringLiteral("swap %1").arg(swaps));
        QObject::connect(button, &QPushButton::clicked, &host, [&, button] {
            ++swaps;
            ui::replaceIn(slot, make(), 1);
            button->setText(QStringLiteral("still alive"));
        });
        return button;
    };
    ui::replaceIn(slot, make(), 1);
    host.show();
    for (int i = 0; i < 3; ++i) {
        auto* button = qobject_cast<QPushButton*>(slot->itemAt(0)->widget());
        ASSERT_TRUE(button);
        button->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(slot->count(), 1);
        EXPECT_EQ(slot->stretch(0), 1);
    }
    EXPECT_EQ(swaps, 3);
    EXPECT_EQ(host.findChildren<QPushButton*>().size(), 1);
}
