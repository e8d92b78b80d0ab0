#include "ui/payment/add_payment_sheet.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "domain/payment/shown_money.h"
#include "domain/settings.h"
#include "ui/common/app_icons.h"
#include "ui/common/bottom_sheet.h"
#include "ui/common/dialog_host.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"
#include "ui/nav/nav_icon_button.h"
#include "ui/order/line_action.h"
#include "ui/payment/payment_cash.h"
#include "ui/payment/payment_mode_panel.h"
#include "ui/payment/payment_openers.h"
#include "ui/payment/shortcut_actions.h"

#include <QJsonArray>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A mode's tile: its name wraps onto a second line rather than being cut at both ends in a narrow
// column ("Chèques-Vacances" on a phone), in a smaller font where a word of it is wider than the tile
// ("Titre-restaurant" three to a row on the A920).
class ModeTile : public QPushButton
{
public:
    using QPushButton::QPushButton;

    static constexpr int kSmallestPixels = 11;

    // The font the name reads whole in, wrapped, within `box`: the tile's own, or a smaller one down to
    // kSmallestPixels.
    QFont fittingFont(const QRect& box) const
    {
        QFont fitting = font();
        for (int pixels = fitting.pixelSize(); pixels > kSmallestPixels; --pixels) {
            const QRect needed = QFontMetrics(fitting).boundingRect(box, Qt::AlignCenter | Qt::TextWordWrap, text());
            if (needed.width() <= box.width() && needed.height() <= box.height())
                break;
            fitting.setPixelSize(pixels - 1);
        }
        return fitting;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
        painter.setPen(option.palette.color(QPalette::ButtonText));
        const QRect box = rect().adjusted(8, 4, -8, -4);
        painter.setFont(fittingFont(box));
        const QFontMetrics metrics = painter.fontMetrics();
        const QString shown = metrics.boundingRect(box, Qt::TextWordWrap, text()).height() <= box.height()
                                  ? text()
                                  : metrics.elidedText(text(), Qt::ElideRight, box.width());
        painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, shown);
    }
};

constexpr double kTileRatio = 1.618; // a tile's width over its height
constexpr int kTileSpacing = 10;

QPushButton* modeTile(const QString& text, const QString& name, Argb color, QWidget* grid)
{
    auto* tile = new ModeTile(text, grid);
    tile->setObjectName(name);
    tile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    tile->setFont(theme::font(16, QFont::DemiBold));
    ui::setButtonColors(tile, color, app_colors::white);
    return tile;
}

// The tiles `columns` per row, 10 px apart both ways, each 1.618 times as wide as high: the columns
// share the width and the rows are as high as that width makes the tiles. A narrower grid has narrower
// tiles, their names on two lines, never fewer columns: no minimum width makes a tile stand over
// another or past the grid's edge.
class ModeTilesLayout : public QLayout
{
public:
    ModeTilesLayout(int columns, QWidget* parent) : QLayout(parent), m_columns(std::max(1, columns))
    {
        setContentsMargins(0, 0, 0, 0);
        setSpacing(kTileSpacing);
    }
    ~ModeTilesLayout() override { qDeleteAll(m_items); }

    void addItem(QLayoutItem* item) override { m_items.append(item); }
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override
    {
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const QMargins m = contentsMargins();
        const int rows = (count() + m_columns - 1) / m_columns;
        if (rows == 0)
            return m.top() + m.bottom();
        return rows * tileHeight(width - m.left() - m.right()) + (rows - 1) * spacing() + m.top() + m.bottom();
    }
    QSize minimumSize() const override
    {
        const QMargins m = contentsMargins();
        const int width = (m_columns - 1) * spacing() + m.left() + m.right();
        return {width, heightForWidth(width)};
    }
    QSize sizeHint() const override
    {
        // Room for a name of a dozen letters on one line; any width works.
        const QMargins m = contentsMargins();
        const int width = m_columns * 160 + (m_columns - 1) * spacing() + m.left() + m.right();
        return {width, heightForWidth(width)};
    }

    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        const QRect area = rect.marginsRemoved(contentsMargins());
        const int gap = spacing();
        // The remainder of the width goes to the first columns, a pixel each, so that the tiles fill
        // the row exactly.
        const int room = std::max(0, area.width() - (m_columns - 1) * gap);
        const int base = room / m_columns;
        const int remainder = room % m_columns;
        const int height = tileHeight(area.width());
        for (int i = 0; i < count(); ++i) {
            const int column = i % m_columns;
            const int row = i / m_columns;
            const int left = area.left() + column * (base + gap) + std::min(column, remainder);
            m_items[i]->setGeometry(
                QRect(left, area.top() + row * (height + gap), base + (column < remainder ? 1 : 0), height));
        }
    }

    int columns() const { return m_columns; }

private:
    int tileHeight(int width) const
    {
        const int room = std::max(0, width - (m_columns - 1) * spacing());
        return int(std::lround(double(room) / m_columns / kTileRatio));
    }

    int m_columns;
    QList<QLayoutItem*> m_items;
};

} // namespace

bool OrderPaymentModesGrid::modelShowsCashback()
{
    const QString model = settings::deviceModel();
    return !model.contains(u"A920"_s) && model != u"MOBILE";
}

OrderPaymentModesGrid::OrderPaymentModesGrid(int columns, std::function<void(QJsonObject, bool)> onModeSelected,
                                             QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"paymentModesGrid"_s);
    auto* grid = new ModeTilesLayout(columns, this);
    std::optional<QJsonObject> creditCard;
    for (const QJsonValue& value : paymentModesBox().get(u"list"_s).toArray()) {
        const QJsonObject mode = value.toObject();
        if (!mode.value(u"pos_allowed"_s).toBool(false))
            continue;
        const QString reference = mode.value(u"reference"_s).toString();
        if (reference == u"credit-card" && !creditCard)
            creditCard = mode;
        auto* tile = modeTile(jsonToText(mode.value(u"name"_s)), u"modeTile_"_s + reference,
                              convertToColorFromRGB(mode.value(u"color"_s).toString()), this);
        connect(tile, &QPushButton::clicked, this, [onModeSelected, mode] { onModeSelected(mode, false); });
        grid->addWidget(tile);
    }
    if (creditCard && modelShowsCashback()) {
        auto* tile = modeTile(u"CASHBACK"_s, u"modeTile_cashback"_s, tw_colors::amber500, this);
        connect(tile, &QPushButton::clicked, this,
                [onModeSelected, mode = *creditCard] { onModeSelected(mode, true); });
        grid->addWidget(tile);
    }
}

int OrderPaymentModesGrid::columns() const { return static_cast<const ModeTilesLayout*>(layout())->columns(); }

QWidget* buildPaymentMode(const QJsonObject& mode, const QString& amount, std::function<void()> onPaid,
                          std::function<void()> onBack)
{
    const QString reference = mode.value(u"reference"_s).toString();
    auto paid = [onPaid](QJsonObject) {
        if (onPaid)
            onPaid();
    };
    if (reference.isEmpty())
        return new QWidget;
    if (reference == u"cash")
        return new PaymentCash({.paymentModeSelected = mode,
                                .prefillAmount = amount,
                                .withAmountStep = true,
                                .onPaid = paid,
                                .onBack = onBack});
    if (reference == u"passculture")
        return createPaymentPassculture({.paymentModeSelected = mode, .onPaid = paid, .onBack = onBack});
    return new PaymentMode({.paymentModeSelected = mode, .prefillAmount = amount, .onPaid = paid, .onBack = onBack});
}

// ---------------------------------------------------------------------------------------------------

BuildBottomSheetContentAddPayment::BuildBottomSheetContentAddPayment(std::function<void()> onDone, QWidget* parent)
    : QWidget(parent), m_onDone(std::move(onDone))
{
    setObjectName(u"addPaymentSheet"_s);
    setMinimumHeight(560);
    rebuild();
}

void BuildBottomSheetContentAddPayment::selectMode(const QJsonObject& mode)
{
    m_selected = mode;
    rebuild();
}

void BuildBottomSheetContentAddPayment::clearSelection()
{
    m_selected = {};
    rebuild();
}

void BuildBottomSheetContentAddPayment::rebuild()
{
    delete layout();
    // The parts that go leave the sheet at once (a search of the sheet finds only the new ones) and are
    // deleted later: the tap that rebuilds it may come from one of them.
    const auto children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        child->setParent(nullptr);
        child->deleteLater();
    }

    const std::optional<qint64> left = shownLeftToPay();
    QPushButton* back = nullptr;
    if (!m_selected.isEmpty()) {
        back = new QPushButton(app_icons::glyph(line_glyphs::chevronLeft));
        back->setObjectName(u"sheetBack"_s);
        back->setFont(theme::iconFont(20));
        back->setFlat(true);
        back->setFixedSize(44, 44);
        connect(back, &QPushButton::clicked, this, &BuildBottomSheetContentAddPayment::clearSelection);
    }
    // A rest not known (the order's money cannot be read) reads as a dash.
    auto* amount = ui::label(
        formatCentsOrDash(left), ui::TextRole::Title,
        {.objectName = u"sheetLeftToPay"_s, .alignment = Qt::AlignCenter, .pixelSize = 24, .weight = QFont::Bold});
    auto* caption = ui::label(i18n(left && *left < 0 ? u"order.too_much_paid"_s : u"order.left_to_pay"_s),
                              ui::TextRole::Muted, {.alignment = Qt::AlignCenter});
    // The header follows the order as the boxes take it (the gate read it again and moved the keypad,
    // another till paid): it never states a rest the keypad below no longer charges.
    connect(&paymentBox(), &Box::changed, amount, [amount, caption] {
        const std::optional<qint64> now = shownLeftToPay();
        amount->setText(formatCentsOrDash(now));
        caption->setText(i18n(now && *now < 0 ? u"order.too_much_paid"_s : u"order.left_to_pay"_s));
    });
    auto* middle = ui::vbox({amount, caption});
    QWidget* backCell = back ? static_cast<QWidget*>(back) : new QWidget;
    backCell->setFixedWidth(44);

    QPointer<BuildBottomSheetContentAddPayment> self(this);
    QWidget* body = nullptr;
    if (m_selected.isEmpty()) {
        body = new OrderPaymentModesGrid(2, [self](QJsonObject mode, bool) {
            // Selected on the next turn: the tile that reported it is about to go.
            QMetaObject::invokeMethod(
                self,
                [self, mode] {
                    if (self)
                        self->selectMode(mode);
                },
                Qt::QueuedConnection);
        });
    } else {
        body = buildPaymentMode(
            m_selected, QString(),
            [self] {
                if (self && self->m_onDone)
                    self->m_onDone();
            },
            [self] {
                if (self)
                    QMetaObject::invokeMethod(
                        self,
                        [self] {
                            if (self)
                                self->clearSelection();
                        },
                        Qt::QueuedConnection);
            });
    }
    m_body = body;
    setLayout(ui::vbox({ui::hbox({backCell, {middle, 1}, BottomSheet::closeControl(this)}), {body, 1}},
                       {.margins = {12, 8, 12, 12}, .spacing = 10}));
}

// ---------------------------------------------------------------------------------------------------

namespace {

constexpr int kRoadIconSize = 20;

// A road of the choice sheet: its title (over its subtitle), after its icon when it has one.
QWidget* roadTile(const QString& title, const QString& subtitle, const QString& name, std::function<void()> onTap,
                  std::optional<char32_t> icon = std::nullopt)
{
    auto* tile = new QPushButton(subtitle.isEmpty() ? title : title + u"\n"_s + subtitle);
    tile->setObjectName(name);
    if (icon) {
        tile->setIcon(navGlyphIcon(*icon, app_colors::white, kRoadIconSize));
        tile->setIconSize(QSize(kRoadIconSize, kRoadIconSize));
    }
    tile->setMinimumHeight(64);
    tile->setFont(theme::font(16, QFont::Light));
    ui::setRole(tile, "grey600");
    QObject::connect(tile, &QPushButton::clicked, tile, [onTap] { onTap(); });
    return tile;
}

BottomSheet* addPaymentSheet()
{
    // The sheet closes once a payment was added; the page rebuilds on the payment's events.
    auto holder = std::make_shared<QPointer<QWidget>>();
    auto* sheetContent = new BuildBottomSheetContentAddPayment([holder] {
        if (*holder)
            if (BottomSheet* open = BottomSheet::of(*holder))
                open->dismiss(1);
    });
    *holder = sheetContent;
    return new BottomSheet(sheetContent, hostWindow());
}

} // namespace

// Built outside the coroutine: GCC 12 cannot keep an initializer list in a coroutine frame.
PaymentChoiceSheet::PaymentChoiceSheet(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"paymentChoiceSheet"_s);
    auto choose = [this](const QString& road) {
        Q_EMIT answered(road);
        if (BottomSheet* sheet = BottomSheet::of(this))
            sheet->dismiss(1);
    };
    // The card tile stays while the sheet is open (a payment made there leaves it open) and follows
    // the order: shown while something is known to be left to pay; its tap reads the rest itself.
    QWidget* card = createOrderShortcutCreditCard([] {});
    auto showCard = [card] {
        const std::optional<qint64> left = shownLeftToPay();
        card->setVisible(left && *left > 0);
    };
    showCard();
    connect(&paymentBox(), &Box::changed, card, showCard);
    setLayout(ui::vbox({ui::hbox({ui::stretch(), BottomSheet::closeControl(this)}), card,
                        roadTile(i18n(u"payment.other_plural"_s), i18n(u"payment.plural"_s), u"roadPayments"_s,
                                 [choose] { choose(u"payments"_s); }),
                        ui::divider(Qt::Horizontal),
                        roadTile(
                            i18n(u"payment.helpers.shares_short"_s), QString(), u"roadShares"_s,
                            [choose] { choose(u"shares"_s); }, icons::chartPie),
                        roadTile(i18n(u"payment.helpers.details_short"_s), QString(), u"roadLines"_s,
                                 [choose] { choose(u"lines"_s); }),
                        roadTile(
                            i18n(u"payment.helpers.calculator"_s), QString(), u"roadCalculator"_s,
                            [choose] { choose(u"calculator"_s); }, icons::calculator),
                        ui::stretch()},
                       {.margins = {12, 8, 12, 12}, .spacing = 10}));
}

QCoro::Task<void> processPaymentChoice()
{
    auto* content = new PaymentChoiceSheet;
    auto* choice = new BottomSheet(content, hostWindow());
    choice->setDismissible(true);
    const std::optional<QString> road = co_await ui::ask(choice, content);
    const QString chosen = road.value_or(QString());
    if (chosen == u"payments")
        co_await showBottomSheet(addPaymentSheet());
    else if (!chosen.isEmpty())
        co_await openPaymentHelper(chosen);
}
