#include "ui/split/shares_tool.h"

#include "core/i18n.h"
#include "core/money.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "domain/payment/order_money.h"
#include "domain/payment/shown_money.h"
#include "domain/split/shares_model.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/numeric_keyboard.h"
#include "ui/common/painted_rows.h"
#include "ui/common/theme.h"
#include "ui/split/free_amount.h"
#include "ui/split/tool_parts.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>

using namespace Qt::StringLiterals;

namespace {

QPushButton* modeTile(const QString& name)
{
    auto* tile = new QPushButton;
    tile->setObjectName(name);
    tile->setMinimumHeight(64);
    tile->setCursor(Qt::PointingHandCursor);
    tile->setFont(theme::font(15, QFont::DemiBold));
    return tile;
}

void paintTile(QPushButton* tile, bool current)
{
    tile->setProperty("current", current);
    ui::setButtonColors(tile, current ? app_colors::primary : tw_colors::grey700, app_colors::white);
}

class ShareRowDelegate final : public PaintedRowDelegate
{
public:
    ShareRowDelegate(SharesDrawerModel* model, QObject* parent) : PaintedRowDelegate(parent), m_model(model) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return {option.rect.width(), 56};
    }

protected:
    void paintRow(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int row = index.row();
        const QRect r = option.rect;
        const bool paid = m_model->isPaid(row);
        if (m_model->isSelected(row))
            painter.fillRect(r, theme::color(tw_colors::grey700));
        painter.setPen(theme::color(tw_colors::grey600));
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        if (paid)
            painter.setOpacity(0.5);
        int x = r.left() + 16;
        if (!paid) {
            split_ui::paintCheckbox(painter, QRect(x, r.top(), 28, r.height()), m_model->isSelected(row));
            x += 40;
        }
        painter.setPen(Qt::white);
        painter.setFont(theme::font(18, QFont::DemiBold));
        painter.drawText(QRect(x, r.top(), r.right() - 16 - x, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         formatCents(m_model->amountAt(row)));
    }

public:
    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem&, const QModelIndex& index) override
    {
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        m_model->setSelectedPayments(index.row());
        return true;
    }

private:
    SharesDrawerModel* m_model;
};

// The shares follow an order read only when its money can be read as the acts read it: a rest sent as
// "15.00" is no 15 cents, and would mend the shares down to it. Such a read leaves the shares, the
// hand-over and the basis as they stand (the charge's gate reads the order itself); the next readable
// read is measured against the last one followed.
void followReadableOrder(SharesDrawerModel* model)
{
    if (const std::optional<OrderMoney> money = readableShownMoney())
        model->followOrder(*money);
}

} // namespace

// ---- Shares ----

Shares::Shares(std::function<void(QList<qint64>)> onShares, QWidget* parent)
    : QWidget(parent), m_onShares(std::move(onShares)), m_model(new SharesModel(this))
{
    setObjectName(u"shares"_s);
    m_totalTile = modeTile(u"sharesTile_total"_s);
    m_leftTile = modeTile(u"sharesTile_leftToPay"_s);
    m_estimate = ui::label(QString(), ui::TextRole::Body,
                           {.objectName = u"sharesEstimate"_s, .alignment = Qt::AlignCenter, .pixelSize = 16});
    m_count = ui::label(QString(), ui::TextRole::Title,
                        {.objectName = u"sharesCount"_s,
                         .alignment = Qt::AlignRight | Qt::AlignVCenter,
                         .pixelSize = 36,
                         .weight = QFont::Bold});
    auto* keyboard = new NumericKeyboard({.validation = false, .doubleZero = false});
    m_validate = new ButtonValidateAmount(QString(), [this] {
        // Nothing for no shares; the list always adds up to the base.
        if (const std::optional<QList<qint64>> shares = m_model->validate(); shares && m_onShares)
            m_onShares(*shares);
    });

    setLayout(ui::vbox(
        {ui::hbox({{m_totalTile, 1}, {m_leftTile, 1}}, {.spacing = 8}),
         m_estimate,
         ui::hbox({ui::label(i18n(u"payment.total_parts"_s), ui::TextRole::Body, {.pixelSize = 18}), {m_count, 1}}),
         {keyboard, 1},
         m_validate},
        {.margins = {12, 12, 12, 12}, .spacing = 10}));

    connect(m_totalTile, &QPushButton::clicked, this, [this] { m_model->setCalculationMode(u"total"_s); });
    connect(m_leftTile, &QPushButton::clicked, this, [this] { m_model->setCalculationMode(u"leftToPay"_s); });
    connect(keyboard, &NumericKeyboard::keyPressed, this, [this](const QString& key) {
        bool ok = false;
        const int digit = key.toInt(&ok);
        if (ok && key.size() == 1)
            m_model->pressDigit(digit);
    });
    connect(keyboard, &NumericKeyboard::cleared, m_model, &SharesModel::clear);
    connect(m_model, &SharesModel::changed, this, &Shares::refresh);
    refresh();
}

void Shares::refresh()
{
    const bool total = m_model->calculationMode() == u"total"_s;
    m_totalTile->setText(
        i18n(u"payment.total_amount"_s, {{u"amount"_s, formatCentsOrDash(m_model->orderAmountCharged())}}));
    m_leftTile->setText(
        i18n(u"payment.total_left_amount"_s, {{u"amount"_s, formatCentsOrDash(m_model->orderLeftToPay())}}));
    paintTile(m_totalTile, total);
    paintTile(m_leftTile, !total);
    m_estimate->setText(i18n(u"payment.shares_estimated_amount"_s, {{u"amount"_s, m_model->sharesAmountFormatted()}}));
    m_count->setText(m_model->currentShares());
    m_validate->setAmountText(m_model->buttonText());
}

// ---- ShareList ----

ShareList::ShareList(SharesDrawerModel* model, QWidget* parent) : QListView(parent), m_model(model)
{
    setObjectName(u"shareList"_s);
    // The drawer model holds the shares (their number never changes within one drawer).
    auto* rows = new split_ui::AmountRows([model] { return model->count(); },
                                          [model](int row) { return model->amountAt(row); }, this);
    connect(model, &SharesDrawerModel::changed, rows, &split_ui::AmountRows::allChanged);
    setModel(rows);
    setItemDelegate(new ShareRowDelegate(model, this));
    split_ui::setUpPaintedList(this);
    connect(model, &SharesDrawerModel::changed, viewport(), qOverload<>(&QWidget::update));
}

// ---- large::SharesDrawer ----

large::SharesDrawer::SharesDrawer(QList<qint64> shares, std::function<void()> onAllPaid, QWidget* parent)
    : QWidget(parent), m_onAllPaid(std::move(onAllPaid)), m_model(new SharesDrawerModel(shares, this))
{
    setObjectName(u"sharesDrawer"_s);
    auto* list = new ShareList(m_model);
    m_status = ui::label(
        QString(), ui::TextRole::Title,
        {.objectName = u"sharesStatus"_s, .alignment = Qt::AlignCenter, .pixelSize = 20, .weight = QFont::DemiBold});
    QPointer<SharesDrawer> self(this);
    m_freeAmount = new FreeAmount({.onPaid = [self](QJsonObject payment) {
        // The panel refreshed the boxes before reporting: the shares follow the order after it, when
        // its money can be read.
        if (self)
            self->m_model->complete(payment, readableShownMoney());
    }});
    m_refusal = split_ui::warningBand(u"sharesRefusal"_s);
    setLayout(ui::hbox({{ui::vbox({{list, 1}, m_status, m_refusal}, {.spacing = 8}), 2}, {m_freeAmount, 3}},
                       {.margins = {12, 12, 12, 12}, .spacing = 16}));

    // A change of selection while a panel holds the former amount takes that panel back to the grid
    // (setAmount does), so the shares marked at completion are always the ones whose sum was paid.
    connect(m_model, &SharesDrawerModel::handOverWithdrawn, this, &SharesDrawer::handOverSelection);
    connect(m_model, &SharesDrawerModel::changed, this, [this] {
        if (!m_model->handedOver())
            handOverSelection();
    });
    // The order as it stands when the drawer opens: what later reads show taken is measured from it.
    followReadableOrder(m_model);
    connect(m_model, &SharesDrawerModel::allPaidReached, this, [this] {
        onNextTurn(this, [this] {
            if (m_onAllPaid)
                m_onAllPaid();
        });
    });
    split_ui::followOrderReads(
        this, [this] { return m_freeAmount->paying(); }, [this] { followReadableOrder(m_model); });
    handOverSelection();
}

void large::SharesDrawer::handOverSelection()
{
    const std::optional<ToolPayment> handed = m_model->handOver();
    // Nothing to pay (every share paid, a selection worth 0, or card payments pending take what it
    // would charge): the grid stays out of reach.
    m_freeAmount->setAmount(handed ? QString::number(handed->amount) : u"0"_s, handed ? handed->basis : std::nullopt);
    m_freeAmount->setEnabled(handed.has_value());
    // The sum the panels open with, under the list; once every share is paid, that they all are; and
    // why the selection cannot be paid now, when it cannot.
    m_status->setText(m_model->buttonText());
    split_ui::setWarning(m_refusal, handed ? QString() : m_model->handOverRefusal());
}

// ---- phone::SharesDrawer ----

phone::SharesDrawer::SharesDrawer(QList<qint64> shares, std::function<void()> onAllPaid, QWidget* parent)
    : QWidget(parent), m_onAllPaid(std::move(onAllPaid)), m_model(new SharesDrawerModel(shares, this))
{
    setObjectName(u"sharesDrawer"_s);
    m_steps = new QStackedWidget;
    m_capture = new QWidget;
    m_capture->setObjectName(u"sharesCapture"_s);
    m_validate = new ButtonValidateAmount(QString(), [this] {
        // With no unpaid share selected, or a selection worth 0, there is nothing to pay: the button
        // says so (all shares paid) or simply does nothing. Beside card payments pending that take
        // what the selection would charge, the cashier is told why nothing opens.
        if (const std::optional<ToolPayment> handed = m_model->handOver())
            showPayment(*handed);
        else if (!m_model->handOverRefusal().isEmpty())
            alertBanner(m_model->handOverRefusal(), banner_colors::red);
    });
    m_capture->setLayout(ui::vbox({{new ShareList(m_model), 1}, m_validate}, {.spacing = 10}));
    m_payment = new QWidget;
    m_steps->addWidget(m_capture);
    m_steps->addWidget(m_payment);
    setLayout(ui::vbox({m_steps}, {.margins = {12, 12, 12, 12}}));

    connect(m_model, &SharesDrawerModel::changed, this, &SharesDrawer::refresh);
    followReadableOrder(m_model); // as the large drawer: later reads are measured against it
    connect(m_model, &SharesDrawerModel::allPaidReached, this, [this] {
        onNextTurn(this, [this] {
            if (m_onAllPaid)
                m_onAllPaid();
        });
    });
    // A payment step taken on the former money goes back to the list (the model withdraws it).
    split_ui::followOrderReads(
        this,
        [this] {
            const auto* free = m_payment->findChild<FreeAmount*>();
            return free && free->paying();
        },
        [this] { followReadableOrder(m_model); });
    refresh();
}

void phone::SharesDrawer::showPayment(const ToolPayment& handed)
{
    QPointer<SharesDrawer> self(this);
    m_payment = split_ui::replacePaymentStep(
        m_steps, m_payment, u"sharesPayment"_s, [this] { m_model->backToCapture(); },
        {.amount = QString::number(handed.amount), .basis = handed.basis, .onPaid = [self](QJsonObject payment) {
             // The panel refreshed the boxes before reporting.
             if (self)
                 self->m_model->complete(payment, readableShownMoney());
         }});
    refresh();
}

void phone::SharesDrawer::refresh()
{
    m_validate->setAmountText(m_model->buttonText());
    m_steps->setCurrentWidget(m_model->currentStep() == u"payment"_s ? m_payment : m_capture);
}
