#include "ui/gift_vouchers/dialog_link_gift_voucher.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/task.h"
#include "domain/gift_vouchers/gift_voucher_search.h"
#include "ui/common/dialog_host.h"
#include "ui/common/json_table_model.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/line_edit.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QInputMethod>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <cstdlib>

using namespace Qt::StringLiterals;

// The rows of the search: a tick, the reference, the amount.
class GiftVouchers final : public JsonTableModel
{
public:
    enum Column { Selection, Reference, Amount, ColumnCount };

    explicit GiftVouchers(QObject* parent) : JsonTableModel(ColumnCount, parent) {}

    int selected() const { return m_selected; }
    void setSelected(int row)
    {
        const int before = m_selected;
        m_selected = row;
        for (const int r : {before, row})
            if (r >= 0 && r < rowCount())
                Q_EMIT dataChanged(index(r, Selection), index(r, Selection), {Qt::CheckStateRole});
    }
    // The tick of `row` changed: a ticked row clears the selection, another becomes it.
    void toggle(int row) { setSelected(row == m_selected ? -1 : row); }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        if (section == Reference)
            return i18n(u"gift_voucher.single"_s);
        if (section == Amount)
            return i18n(u"gift_voucher.amount"_s);
        return QString();
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (index.column() == Selection)
            f |= Qt::ItemIsUserCheckable;
        return f;
    }

    bool setData(const QModelIndex& index, const QVariant&, int role) override
    {
        if (role != Qt::CheckStateRole || index.column() != Selection)
            return false;
        toggle(index.row());
        return true;
    }

protected:
    QVariant cell(int row, int column, int role) const override
    {
        const QJsonObject voucher = list()->record(row);
        if (column == Selection && role == Qt::CheckStateRole)
            return row == m_selected ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::TextAlignmentRole && column != Selection)
            return int(Qt::AlignCenter);
        if (role != Qt::DisplayRole || column == Selection)
            return {};
        if (column == Reference)
            return getInString(voucher, u"reference");
        return formatCents(std::llabs(centsOf(getIn(voucher, u"amount_charged"), 0)));
    }

private:
    int m_selected = -1;
};

DialogLinkGiftVoucher::DialogLinkGiftVoucher(QWidget* parent) : DialogLinkGiftVoucher(new QWidget, parent) {}

DialogLinkGiftVoucher::DialogLinkGiftVoucher(QWidget* content, QWidget* parent)
    : SuperDialog(
        [this, content] {
            SuperDialogOptions options;
            options.title = SuperDialog::titleLabel(i18n(u"order.line_link_gift_voucher"_s));
            options.size =
                DialogSize{.width = {.share = 0.5, .atLeast = 320}, .height = {.share = 0.5, .atLeast = 260}};
            options.content = content;
            // Closes first, then hands over the ticked voucher.
            options.validateAction = [this] { validate(); };
            return options;
        }(),
        parent)
{
    setObjectName(u"linkGiftVoucherDialog"_s);
    m_field = ui::lineEdit({.objectName = u"linkVoucherSearch"_s,
                            .placeholder = i18n(u"search.by_reference"_s),
                            .minimumHeight = 50,
                            .clearButton = true});
    auto* searchButton = new QPushButton(i18n(u"search.search"_s));
    searchButton->setObjectName(u"linkVoucherSearchButton"_s);
    searchButton->setAutoDefault(false);
    searchButton->setFixedHeight(50);
    ui::setRole(searchButton, "accent");
    connect(searchButton, &QPushButton::clicked, this, &DialogLinkGiftVoucher::search);

    m_rows = new GiftVouchers(this);
    m_table = new QTableView;
    m_table->setObjectName(u"linkVoucherTable"_s);
    m_table->setModel(m_rows);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setShowGrid(false);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui::setRole(m_table, "dialogTable");
    connect(m_table, &QTableView::clicked, this, [this](const QModelIndex& index) {
        // The tick cell toggles itself; a tap elsewhere on a row selects that row.
        if (index.column() != GiftVouchers::Selection)
            m_rows->setSelected(index.row());
    });

    content->setLayout(ui::vbox({ui::hbox({ui::Item(m_field, 1), searchButton}, {.spacing = 10}), ui::Item(m_table, 1)},
                                {.spacing = 12}));
    m_field->setFocus();
}

int DialogLinkGiftVoucher::selectedRow() const { return m_rows->selected(); }

void DialogLinkGiftVoucher::search()
{
    const QString text = m_field->text();
    if (text.isEmpty())
        return;
    QGuiApplication::inputMethod()->hide();
    runFor(
        this, m_rows->list()->load(searchGiftVouchers(text)),
        [this](bool applied) {
            if (applied)
                m_rows->setSelected(-1);
        },
        "gift voucher search");
}

void DialogLinkGiftVoucher::validate()
{
    const int row = m_rows->selected();
    const QString id = row >= 0 ? jsonToText(m_rows->list()->record(row).value(u"_id"_s)) : QString();
    if (!id.isEmpty())
        Q_EMIT answered(id);
    accept();
}

QCoro::Task<std::optional<QString>> DialogLinkGiftVoucher::ask()
{
    return ui::ask(new DialogLinkGiftVoucher(hostWindow()));
}
