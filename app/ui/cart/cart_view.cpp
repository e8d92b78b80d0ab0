#include "ui/cart/cart_view.h"

#include "core/clock.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "domain/cart/cart.h"
#include "domain/settings.h"
#include "ui/cart/cart_line.h"
#include "ui/cart/cart_line_actions.h"
#include "ui/common/app_icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"
#include "ui/common/touch_scroll.h"
#include "ui/order/line_action.h"

#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The host of the rows: a thin line in the gap between two rows, so that an opened line's controls
// read as its own and not its neighbour's.
class CartRowsHost : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(theme::color(tw_colors::grey600));
        bool first = true;
        for (int i = 0; layout() && i < layout()->count(); ++i) {
            const QWidget* row = layout()->itemAt(i)->widget();
            if (!row || row->isHidden())
                continue;
            if (!first)
                painter.drawLine(0, row->y() - 1, width(), row->y() - 1);
            first = false;
        }
    }
};

// What keeps a row with its line across rebuilds: the line's "__uuid" (its place for a line that has
// none), so that a line opened or focused stays so when a line above it goes.
QString rowKey(const QJsonObject& line, qsizetype index)
{
    const QString uuid = line.value(u"__uuid"_s).toString();
    return uuid.isEmpty() ? u"#"_s + QString::number(index) : uuid;
}

} // namespace

Cart::Cart(CartOptions options, QWidget* parent) : QWidget(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("cartPanel"));
    // Made from the outside in, each widget in its final parent: a widget made apart and put into
    // another is styled again with everything it holds.
    m_frame = new QWidget(this);
    m_frame->setObjectName(QStringLiteral("cartFrame"));
    setLayout(ui::vbox({m_frame}));
    QWidget* header = nullptr;
    if (m_options.showHeader) {
        header = new QWidget(m_frame);
        QWidget* back = nullptr;
        if (m_options.onBack) {
            auto* button = new LineAction(m_options.onBack, line_glyphs::chevronLeft, header);
            button->setObjectName(QStringLiteral("cartBack"));
            back = button;
        }
        auto* title = ui::label(i18n(u"cart.current"_s), ui::TextRole::Title,
                                {.objectName = QStringLiteral("cartTitle"), .pixelSize = 20, .parent = header});
        auto* reset = new LineAction(
            [] {
                resetCart();
                eventBus().fire(CartReset{});
            },
            line_glyphs::trash, header);
        reset->setObjectName(QStringLiteral("cartReset"));
        header->setLayout(ui::hbox({back, {title, 1}, reset}, {.margins = {8, 8, 8, 8}, .spacing = 10}));
    }

    QWidget* topDivider = ui::divider(Qt::Horizontal, m_frame);
    m_scroll = new QScrollArea(m_frame);
    m_scroll->setObjectName(QStringLiteral("cartLines"));
    m_scroll->setWidgetResizable(true);
    // Rows wrap their texts to the panel's width; the list only ever scrolls down.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_rowsHost = new CartRowsHost(m_scroll->viewport());
    m_rows = new QVBoxLayout(m_rowsHost);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(1); // the divider's gap
    m_rows->addStretch(1);
    m_scroll->setWidget(m_rowsHost);
    ui::touchScroll(m_scroll);

    // An amount and its caption on one line: not wrapped, they are not measured anew at every width the
    // panel tries while it is laid out (the panel is measured even while the order column covers it).
    QWidget* bottomDivider = ui::divider(Qt::Horizontal, m_frame);
    auto* totalCaption = ui::label(i18n(u"general.total"_s), ui::TextRole::Title,
                                   {.pixelSize = 18, .wordWrap = false, .parent = m_frame});
    m_total = ui::label(QString(), ui::TextRole::Title,
                        {.objectName = QStringLiteral("cartTotal"),
                         .alignment = Qt::AlignRight,
                         .pixelSize = 18,
                         .wordWrap = false,
                         .parent = m_frame});
    auto* totalRow = ui::hbox({totalCaption, {m_total, 1}}, {.margins = {8, 8, 8, 8}});
    if (m_options.showValidate) {
        m_validate = new QPushButton(m_frame);
        m_validate->setObjectName(QStringLiteral("cartValidate"));
        m_validate->setMinimumHeight(56);
        ui::setButtonColors(m_validate, banner_colors::red, app_colors::white);
        connect(m_validate, &QPushButton::clicked, this, &Cart::validate);
        connect(&CartHandOverState::instance(), &CartHandOverState::runningChanged, this, &Cart::updateValidate);
    }

    m_frame->setLayout(
        ui::vbox({header, topDivider, {m_scroll, 1}, bottomDivider, totalRow, m_validate}, {.spacing = 4}));

    connect(&cartBox(), &Box::changed, this, &Cart::rebuild);
    rebuild();
}

void Cart::setSelectedLine(const QJsonObject& line)
{
    m_selectedUuid = line.value(u"__uuid"_s).toString();
    for (QWidget* row : std::as_const(m_rowWidgets))
        if (auto* cartLine = qobject_cast<CartLine*>(row))
            cartLine->setSelected(!m_selectedUuid.isEmpty()
                                  && cartLine->line().value(u"__uuid"_s).toString() == m_selectedUuid);
}

void Cart::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_behind)
        rebuild();
}

void Cart::rebuild()
{
    // The cart box changes many times per order, mostly while the page shows the order column and not
    // this panel.
    if (!isWindow() && isHidden()) {
        m_behind = true;
        return;
    }
    m_behind = false;
    const QJsonArray lines = cartLines();
    m_lines = lines;
    const bool expanded = m_options.displayMode == u"expanded";
    m_frame->setVisible(!lines.isEmpty() || m_options.showWhenEmpty);

    // Rows in place: a line keeps its row, which only redraws when the line changed; rows of lines that
    // went are deleted and the rows are put in the cart's order again only when it changed.
    QHash<QString, QWidget*> previous;
    for (qsizetype i = 0; i < m_rowWidgets.size(); ++i)
        previous.insert(m_rowKeys[i], m_rowWidgets[i]);
    QList<QWidget*> rows;
    QStringList keys;
    bool added = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QJsonObject line = lines.at(i).toObject();
        QString key = rowKey(line, i);
        if (keys.contains(key)) // two lines of one "__uuid" still get a row each
            key += u"#"_s + QString::number(i);
        QWidget* row = previous.take(key);
        if (row) {
            if (auto* compact = qobject_cast<CartLine*>(row))
                compact->setLine(line);
            else if (auto* open = qobject_cast<CartExpandedLine*>(row))
                open->setLine(line);
        } else if (expanded) {
            added = true;
            // Made in the rows' host: a row made apart would be styled again with its texts when put in.
            row = new CartExpandedLine(line, m_rowsHost);
        } else {
            added = true;
            auto* compact = new CartLine(line, false, m_rowsHost);
            connect(compact, &QAbstractButton::clicked, this, [this, compact] {
                if (m_options.onLineTap)
                    m_options.onLineTap(compact->line());
            });
            connect(compact, &CartLine::stepFocus, this, [this, compact](int step) {
                const qsizetype next = m_rowWidgets.indexOf(compact) + step;
                if (next < 0 || next >= m_rowWidgets.size())
                    return;
                m_rowWidgets[next]->setFocus(Qt::OtherFocusReason);
                m_scroll->ensureWidgetVisible(m_rowWidgets[next]);
            });
            row = compact;
        }
        rows.append(row);
        keys.append(key);
    }
    for (QWidget* gone : std::as_const(previous)) {
        // A row that goes with the focus (its own bin was tapped) hands it to no other row: Qt would
        // give it to the next line, which would then wear the focus frame as if it were the one open.
        if (QWidget* focused = window()->focusWidget(); focused && gone->isAncestorOf(focused))
            focused->clearFocus();
        if (qobject_cast<CartExpandedLine*>(gone)) {
            // An expanded line's own trash control may be what took its line away: the row goes once
            // that tap is over.
            m_rows->removeWidget(gone);
            gone->hide();
            gone->deleteLater();
        } else {
            delete gone;
        }
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (m_rows->indexOf(rows[i]) == i)
            continue;
        m_rows->removeWidget(rows[i]);
        m_rows->insertWidget(int(i), rows[i]);
    }
    m_rowWidgets = rows;
    m_rowKeys = keys;
    setSelectedLine(QJsonObject{{u"__uuid"_s, m_selectedUuid}});

    m_total->setText(getCartAmountFormatted());
    updateValidate();
    // A new line is brought into view. A line changed or removed by its own controls leaves the list
    // where it is: scrolled away under the finger, the next tap would land on another line's control.
    if (added)
        appclock::singleShot(500ms, this, [this] { scrollToBottom(); });
}

void Cart::scrollToBottom()
{
    if (QScrollBar* bar = m_scroll->verticalScrollBar())
        bar->setValue(bar->maximum());
}

void Cart::updateValidate()
{
    if (!m_validate)
        return;
    const bool stay = settings::staysAfterCartValidation();
    m_validate->setText(m_lines.isEmpty() ? i18n(u"cart.empty_cart"_s)
                                          : i18n(stay ? u"cart.validate"_s : u"cart.validate_and_quit"_s));
    m_validate->setEnabled(!m_validating && !isCartHandOverRunning());
}

void Cart::validate()
{
    if (m_lines.isEmpty() || m_validating || isCartHandOverRunning())
        return;
    m_validating = true;
    updateValidate();
    auto done = [this] {
        m_validating = false;
        updateValidate();
    };
    runFor(
        this, validateCart(m_lines, m_options.assignResource), [done](bool) { done(); }, "cart validation", done);
}
