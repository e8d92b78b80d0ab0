#include "ui/split/lines_tool.h"

#include "core/i18n.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "core/ui_services.h"
#include "domain/payment/order_money.h"
#include "domain/payment/shown_money.h"
#include "domain/split/lines_model.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/painted_rows.h"
#include "ui/common/theme.h"
#include "ui/order/order_row_text.h"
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

constexpr int kRowHeight = 58;
constexpr int kPad = 12;
constexpr int kBox = 40;
constexpr int kPrice = 110;

class UnitRowDelegate final : public PaintedRowDelegate
{
public:
    explicit UnitRowDelegate(LineUnitList* list) : PaintedRowDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return {option.rect.width(), kRowHeight};
    }

protected:
    void paintRow(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const UnitListSource* model = m_list->linesModel();
        const int row = index.row();
        const QRect r = option.rect;
        const bool paid = model->isPaid(row);
        const bool ticked = model->isTicked(row);
        const OrderRowText& t = m_list->rowText(row);
        if (ticked)
            painter.fillRect(r, theme::color(tw_colors::grey700));
        painter.setPen(theme::color(tw_colors::grey600));
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        if (paid)
            painter.setOpacity(0.5);
        else
            split_ui::paintCheckbox(painter, QRect(r.left() + kPad, r.top(), 28, r.height()), ticked);

        // Price per unit after line discounts, the undiscounted one struck through under it.
        const qint64 price = model->priceAt(row);
        const qint64 undiscounted = centsOf(model->rows().at(row).toObject().value(u"amount_charged"_s));
        const QRect priceBox(r.right() - kPad - kPrice, r.top() + 8, kPrice, 22);
        painter.setPen(Qt::white);
        painter.setFont(theme::font(15, QFont::DemiBold));
        painter.drawText(priceBox, Qt::AlignRight | Qt::AlignVCenter, formatCents(price));
        if (undiscounted != price) {
            QFont struck = theme::font(12);
            struck.setStrikeOut(true);
            painter.setFont(struck);
            painter.setPen(theme::color(app_colors::whiteOpacity50));
            painter.drawText(priceBox.translated(0, 22), Qt::AlignRight | Qt::AlignVCenter, formatCents(undiscounted));
        }

        const int x = r.left() + kPad + kBox;
        const int width = priceBox.left() - 8 - x;
        painter.setPen(Qt::white);
        painter.setFont(theme::font(15, QFont::DemiBold));
        painter.drawText(QRect(x, r.top() + 8, width, 22), Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(t.title, Qt::ElideRight, width));
        // The discount shows as the struck price; the line's detail (price name, players) goes under
        // the title.
        const QString& detail = t.detail;
        if (!detail.isEmpty()) {
            painter.setPen(theme::color(app_colors::whiteOpacity75));
            painter.setFont(theme::font(13));
            painter.drawText(QRect(x, r.top() + 30, width, 20), Qt::AlignLeft | Qt::AlignVCenter,
                             painter.fontMetrics().elidedText(detail, Qt::ElideRight, width));
        }
    }

public:
    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem&, const QModelIndex& index) override
    {
        if (event->type() != QEvent::MouseButtonRelease || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        m_list->linesModel()->toggle(index.row());
        return true;
    }

private:
    LineUnitList* m_list;
};

} // namespace

// ---- LineUnitList ----

LineUnitList::LineUnitList(UnitListSource* model, QWidget* parent) : QListView(parent), m_model(model)
{
    setObjectName(u"lineUnits"_s);
    // The unit rows: a tick repaints one row, a rebuild of the rows (after a payment) resets the list.
    auto* rows = new split_ui::AmountRows([model] { return model->rowCount(); },
                                          [model](int row) { return model->priceAt(row); }, this);
    connect(model, &UnitListSource::rowToggled, rows, &split_ui::AmountRows::rowChanged);
    setModel(rows);
    setItemDelegate(new UnitRowDelegate(this));
    split_ui::setUpPaintedList(this);
    // Rows read again (after a payment) reset the list; any other change (a reset of the ticks, a
    // step) only repaints the rows in view.
    connect(model, &UnitListSource::rowsRebuilt, this, [this, rows] {
        rebuild();
        rows->reset();
    });
    connect(model, &UnitListSource::changed, viewport(), qOverload<>(&QWidget::update));
    rebuild();
}

LineUnitList::~LineUnitList() = default;

void LineUnitList::rebuild() { m_texts.assign(size_t(m_model->rowCount()), std::nullopt); }

const OrderRowText& LineUnitList::rowText(int row) const
{
    static const OrderRowText empty;
    if (row < 0 || size_t(row) >= m_texts.size())
        return empty;
    std::optional<OrderRowText>& text = m_texts[size_t(row)];
    if (!text)
        text = orderRowText(m_model->order(), m_model->rows().at(row).toObject(), true, false);
    return *text;
}

// ---- Lines ----

Lines::Lines(QWidget* parent) : QWidget(parent), m_model(new LinesModel(this))
{
    setObjectName(u"linesTool"_s);
    m_steps = new QStackedWidget;
    m_capture = new QWidget;
    m_capture->setObjectName(u"linesCapture"_s);
    auto* reset = new QPushButton(i18n(u"payment.lines_reset"_s));
    reset->setObjectName(u"linesReset"_s);
    ui::setRole(reset, "link");
    reset->setCursor(Qt::PointingHandCursor);
    m_warning = split_ui::warningBand(u"linesWarning"_s);
    m_validate = new ButtonValidateAmount(QString(), [this] {
        // Nothing ticked: nothing happens. Units ticked beside card payments pending that take what
        // they would charge: the cashier is told why nothing opens.
        if (const std::optional<ToolPayment> payment = m_model->validate())
            showPayment(*payment);
        else if (!m_model->refusal().isEmpty())
            alertBanner(m_model->refusal(), banner_colors::red);
    });
    m_capture->setLayout(ui::vbox(
        {ui::hbox({ui::stretch(), reset}), m_warning, {new LineUnitList(m_model), 1}, m_validate}, {.spacing = 8}));
    m_payment = new QWidget;
    m_steps->addWidget(m_capture);
    m_steps->addWidget(m_payment);
    setLayout(ui::vbox({m_steps}, {.margins = {12, 12, 12, 12}}));

    connect(reset, &QPushButton::clicked, m_model, &LinesModel::reset);
    connect(m_model, &LinesModel::changed, this, &Lines::refresh);
    connect(m_model, &LinesModel::rowToggled, this, [this] { m_validate->setAmountText(m_model->buttonText()); });
    // The order's money changed since the rows were read (another till paid, this till fetched the
    // order again): the rows and their paid marks are read again, or the payment step's amount follows
    // the order (the model's rule), the cashier told when it was brought down or taken back.
    connect(m_model, &LinesModel::handOverMoved, this, [this](const QString& notice) {
        if (m_model->handedOver())
            split_ui::followInStep(m_payment, *m_model->handedOver(), notice);
    });
    connect(m_model, &LinesModel::handOverWithdrawn, this,
            [](const QString& reason) { alertBanner(reason, banner_colors::red); });
    split_ui::followOrderReads(
        this,
        [this] {
            const auto* free = m_payment->findChild<FreeAmount*>();
            return free && free->paying();
        },
        [this] {
            // A hand-over follows only a read whose money can be read as the acts read it ("15.00" is
            // no 15 cents to bring it down to); the charge's gate reads the order itself. The rows
            // follow every read.
            const std::optional<OrderMoney> money = readableShownMoney();
            if (money || !m_model->handedOver())
                m_model->followOrder(money.value_or(shownOrderMoney()));
        });
    refresh();
}

void Lines::showPayment(const ToolPayment& payment)
{
    QPointer<Lines> self(this);
    m_payment =
        split_ui::replacePaymentStep(m_steps, m_payment, u"linesPayment"_s, [this] { m_model->backToCapture(); },
                                     {.amount = QString::number(payment.amount),
                                      .paidLines = payment.paidLines,
                                      .basis = payment.basis,
                                      .onPaid = [self](QJsonObject recorded) {
                                          // The panel refreshed the order and the payments
                                          // before reporting: the rows are read again.
                                          if (self)
                                              self->m_model->complete(recorded);
                                      }});
    refresh();
}

void Lines::refresh()
{
    const int unlinked = m_model->paymentsWithoutPaidLines();
    split_ui::setWarning(m_warning,
                         unlinked > 0 ? i18nPlural(u"payment.warning_unlink_payment_products"_s, unlinked) : QString());
    m_validate->setAmountText(m_model->buttonText());
    m_steps->setCurrentWidget(m_model->currentStep() == u"payment"_s ? m_payment : m_capture);
}
