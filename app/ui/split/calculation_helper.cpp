#include "ui/split/calculation_helper.h"

#include "core/hardware/cash_drawer.h"
#include "core/i18n.h"
#include "core/task.h"
#include "domain/account.h"
#include "ui/common/icons.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"
#include "ui/common/touch_scroll.h"
#include "ui/payment/payment_openers.h"
#include "ui/split/free_amount.h"
#include "ui/split/helper_end_drawer.h"
#include "ui/split/split_tools.h"

#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr qreal kTileRadius = 8;
constexpr int kTileWidth = 112;
constexpr int kTileHeight = 84;

struct ToolTile
{
    QString helper;
    char32_t glyph;
    QString labelKey;
};

const QList<ToolTile>& toolTiles()
{
    static const QList<ToolTile> tiles{
        {u"free_amount"_s, icons::moneyBillWave, u"payment.helpers.free_amount"_s}, // money-bill-wave
        {u"shares"_s, icons::chartPie, u"payment.helpers.shares_short"_s},          // chart-pie
        {u"lines"_s, icons::list, u"payment.helpers.details_short"_s},              // list
        {u"calculator"_s, icons::calculator, u"payment.helpers.calculator"_s},      // calculator
    };
    return tiles;
}

} // namespace

HelperTile::HelperTile(char32_t glyph, QString label, QWidget* parent)
    : TileButton(parent), m_glyph(glyph), m_label(std::move(label))
{
    setAccessibleName(m_label);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setProperty("selected", false);
}

void HelperTile::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    setProperty("selected", selected);
    update();
}

QSize HelperTile::sizeHint() const { return {kTileWidth, kTileHeight}; }

void HelperTile::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    Argb fill = m_selected ? kSelectedFill : kFill;
    if (isDown())
        fill = tw_colors::grey700;
    if (!isEnabled())
        painter.setOpacity(0.5);
    painter.setBrush(theme::color(fill));
    painter.drawRoundedRect(QRectF(rect()), kTileRadius, kTileRadius);

    painter.setPen(Qt::white);
    const QRect icon(0, 10, width(), 32);
    painter.setFont(theme::iconFont(24));
    painter.drawText(icon, Qt::AlignCenter, QString::fromUcs4(&m_glyph, 1));
    painter.setFont(theme::font(13));
    const QRect text = rect().adjusted(4, 44, -4, -4);
    painter.drawText(text, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_label);
    paintFocusMark(painter, kTileRadius);
}

// ---------------------------------------------------------------------------------------------------

CalculationHelper::CalculationHelper(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"calculationHelper"_s);
    buildTiles();
    markSelection();
    m_content = buildContent();
    if (m_content)
        m_contentBox->addWidget(m_content, 1);
}

CalculationHelper::~CalculationHelper()
{
    // The drawer lives on the window, not in this panel: it goes with the page that made it.
    delete m_drawer.data();
}

void CalculationHelper::buildTiles()
{
    // Made from the outside in, each widget in its final parent: under the app's style sheet a widget
    // moved into another is styled again with all it holds.
    auto* row = ui::hbox({}, {.spacing = 10});
    setLayout(row);
    auto* column = ui::vbox({}, {.spacing = 8});
    row->addLayout(column);
    m_contentBox = ui::vbox({});
    row->addLayout(m_contentBox, 1);

    // The scroll area takes its list while the list is empty.
    auto* scroll = ui::scrollArea(
        new QWidget,
        {.objectName = u"helperTileScroll"_s, .horizontal = Qt::ScrollBarAlwaysOff, .touch = false, .parent = this});
    scroll->setFixedWidth(kTileWidth + 8);
    ui::touchScroll(scroll);
    column->addWidget(scroll, 1);
    QWidget* list = scroll->widget();
    list->setObjectName(u"helperTileList"_s);
    auto* tiles = ui::vbox({}, {.spacing = 8});
    list->setLayout(tiles);
    for (const ToolTile& tool : toolTiles()) {
        auto* tile = new HelperTile(tool.glyph, i18n(tool.labelKey), list);
        tile->setObjectName(u"helperTile_"_s + tool.helper);
        connect(tile, &QAbstractButton::clicked, this, [this, helper = tool.helper] { selectHelper(helper); });
        tiles->addWidget(tile);
        m_tiles.append({tool.helper, tile});
    }
    if (hasPermission(u"pos"_s, u"addRefund"_s)) {
        auto* refund = new HelperTile(icons::rotateLeft, i18n(u"order.coupon_refund"_s), list); // rotate-left
        refund->setObjectName(u"helperTile_addRefund"_s);
        connect(refund, &QAbstractButton::clicked, this, &CalculationHelper::refundTapped);
        tiles->addWidget(refund);
    }
    tiles->addStretch(1);

    // Always in reach, below the scrolling tiles.
    if (hasPermission(u"pos"_s, u"openCashDrawer"_s)) {
        m_cashDrawerTile = new HelperTile(icons::cashRegister, i18n(u"payment.cash_drawer"_s), this); // cash-register
        m_cashDrawerTile->setObjectName(u"helperTile_openCashDrawer"_s);
        m_cashDrawerTile->setFixedWidth(kTileWidth + 8);
        connect(m_cashDrawerTile, &QAbstractButton::clicked, this, &CalculationHelper::cashDrawerTapped);
        column->addWidget(m_cashDrawerTile);
    }
}

void CalculationHelper::markSelection()
{
    for (const auto& [helper, tile] : m_tiles)
        tile->setSelected(helper == m_selected);
}

QWidget* CalculationHelper::buildContent()
{
    // Made in the panel, where its layout puts it.
    if (m_selected == u"free_amount")
        return new FreeAmount({}, this);
    if (m_selected == u"shares") {
        QPointer<CalculationHelper> self(this);
        return new Shares(
            [self](QList<qint64> shares) {
                if (self)
                    self->sharesComputed(shares);
            },
            this);
    }
    if (m_selected == u"lines")
        return new Lines(this);
    if (m_selected == u"calculator")
        return new Calculator(this);
    return nullptr;
}

void CalculationHelper::selectHelper(const QString& helper)
{
    m_selected = helper;
    markSelection();
    if (m_content) {
        m_contentBox->removeWidget(m_content);
        m_content->hide();
        // A tool may be inside one of its own callbacks: it goes once that has returned.
        m_content->deleteLater();
    }
    m_content = buildContent();
    if (m_content)
        m_contentBox->addWidget(m_content, 1);
}

void CalculationHelper::sharesComputed(const QList<qint64>& shares)
{
    m_shares = shares;
    m_drawerType = u"shares"_s;
    openDrawer();
}

void CalculationHelper::openDrawer()
{
    closeDrawer();
    QPointer<CalculationHelper> self(this);
    auto onClose = [self] {
        if (self)
            onNextTurn(self, [self] { self->closeDrawer(); });
    };
    auto onAllPaid = [self] {
        if (self)
            onNextTurn(self, [self] {
                self->closeDrawer();
                self->selectHelper(u"free_amount"_s);
            });
    };
    m_drawer = new HelperEndDrawer(m_shares, onClose, onAllPaid, window());
    m_drawer->open();
}

HelperEndDrawer* CalculationHelper::drawer() const { return m_drawer; }

void CalculationHelper::closeDrawer()
{
    if (!m_drawer)
        return;
    HelperEndDrawer* drawer = m_drawer;
    m_drawer = nullptr;
    drawer->hide();
    drawer->deleteLater();
}

void CalculationHelper::refundTapped()
{
    runFor(
        this, openRefundChoice(),
        [this](bool refunded) {
            // The amounts are not held here: the next panel opened reads what is left to pay.
            if (refunded)
                update();
        },
        "overpaid refund from the helper panel");
}

void CalculationHelper::cashDrawerTapped()
{
    m_cashDrawerTile->setEnabled(false);
    auto unlock = [this] { m_cashDrawerTile->setEnabled(true); };
    runFor(this, openCashDrawer(), unlock, "cash drawer from the helper panel", unlock);
}
