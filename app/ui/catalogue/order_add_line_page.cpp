#include "ui/catalogue/order_add_line_page.h"

#include "core/events.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "domain/cart/cart.h"
#include "domain/cart/cart_validation.h"
#include "domain/catalogue/add_line_page.h"
#include "domain/lookups.h"
#include "domain/order/order_requests.h"
#include "domain/settings.h"
#include "ui/cart/cart_view.h"
#include "ui/catalogue/grid_layouts_view.h"
#include "ui/catalogue/products_browser_view.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/loader.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"
#include "ui/order_dialogs/dialog_order_discount.h"
#include "ui/packages/add_package_wizard.h"
#include "ui/scan/dialog_coupon_scan.h"

#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

constexpr int kExpandedHeight = 380;
constexpr int kCollapsedHeight = 230;

QToolButton* glyphButton(char16_t glyph, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(QString(QChar(glyph)));
    button->setFont(theme::iconFont(22, QString::fromLatin1(theme::kLightFamily)));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumSize(44, 44);
    return button;
}

} // namespace

BuildContentAddLine::BuildContentAddLine(OnAction onAction, QWidget* parent)
    : QWidget(parent), m_onAction(std::move(onAction)), m_stack(new QStackedWidget(this)), m_sheet(new QWidget),
      m_close(glyphButton(icons::close, u"addLineClose"_s, m_sheet)),
      m_title(ui::label(i18n(u"order.add_product"_s), ui::TextRole::Title, {.objectName = u"addLineTitle"_s})),
      m_validate(new QPushButton(m_sheet)), m_trash(glyphButton(icons::trash, u"addLineTrash"_s, m_sheet)),
      m_middle(new QWidget(m_sheet)), m_cart(nullptr), m_catalogueArea(nullptr)
{
    setObjectName(u"buildContentAddLine"_s);
    m_validate->setObjectName(u"addLineValidate"_s);
    ui::setButtonColors(m_validate, banner_colors::red, app_colors::white);
    m_validate->setMinimumHeight(40);

    // The cart with its lines opened in place: each line carries its own quantity, duplicate and
    // remove controls; the sheet's top bar holds the validate and empty controls.
    m_cart = new Cart(
        {.showHeader = false, .showValidate = false, .showWhenEmpty = false, .displayMode = u"expanded"_s}, m_middle);
    m_cart->setObjectName(u"addLineCart"_s);

    const bool layouts = !gridLayoutsBox().get(u"list"_s).toArray().isEmpty();
    CatalogueTapHandlers handlers{
        .onAdded = [] {},
        .onPackageTap = [this](QJsonObject product) { m_onAction(u"package"_s, std::move(product)); }};
    if (layouts) {
        m_catalogueArea = new BuildGridLayouts(handlers, m_middle);
    } else {
        // The sheet's own coupon grid shows its busy state and goes back to the order after each action.
        handlers.onCouponPick = [this](GridTap what, QJsonObject record) { runCouponPick(what, std::move(record)); };
        handlers.onRoomAdded = [this] { m_onAction(std::nullopt, {}); };
        auto* browser = new ProductsBrowserView(ProductsBrowserModel::Host::PhoneSheet, handlers, m_middle);
        auto* expand = glyphButton(icons::chevronDown, u"addLineExpand"_s, browser);
        QObject::connect(expand, &QToolButton::clicked, this, [this, expand] {
            m_expanded = !m_expanded;
            expand->setText(app_icons::glyph(m_expanded ? icons::chevronDown : icons::chevronUp));
            m_catalogueArea->setFixedHeight(m_expanded ? kExpandedHeight : kCollapsedHeight);
        });
        browser->addLeadingControl(expand);
        m_catalogueArea = browser;
    }
    m_catalogueArea->setFixedHeight(kExpandedHeight);
    m_middle->setLayout(ui::vbox({{m_cart, 1}, m_catalogueArea}));

    auto* topBar = new QWidget(m_sheet);
    topBar->setObjectName(u"addLineTopBar"_s);
    topBar->setLayout(
        ui::hbox({m_close, {m_title, 1}, {m_validate, 1}, m_trash}, {.margins = {6, 6, 6, 6}, .spacing = 8}));
    m_sheet->setLayout(ui::vbox({topBar, {m_middle, 1}}));

    auto* loader = new Loader(38);
    loader->setObjectName(u"addLineLoader"_s);
    m_stack->addWidget(m_sheet);
    m_stack->addWidget(loader);
    setLayout(ui::vbox({m_stack}));

    m_middle->setVisible(add_line::orderOpenToChanges(orderBox().get(u"order"_s).toObject()));

    // The close control drops the cart at once, as the bin does: what the cashier threw away stays
    // away, whichever screen of the order comes next (its own, or a push's while the stock reloads).
    connect(m_close, &QToolButton::clicked, this, [this] {
        resetCart();
        m_onAction(std::nullopt, {});
    });
    connect(m_trash, &QToolButton::clicked, this, [] { resetCart(); });
    connect(m_validate, &QPushButton::clicked, this, &BuildContentAddLine::validate);
    connect(&cartBox(), &Box::changed, this, &BuildContentAddLine::rebuildTopBar);
    rebuildTopBar();
}

void BuildContentAddLine::setActionInProgress(bool running)
{
    m_actionInProgress = running;
    m_stack->setCurrentIndex(running ? 1 : 0);
}

void BuildContentAddLine::rebuildTopBar()
{
    m_lines = cartLines();
    const bool empty = m_lines.isEmpty();
    m_title->setVisible(empty);
    m_validate->setVisible(!empty);
    m_trash->setVisible(!empty);
    const bool stays = settings::staysAfterCartValidation();
    m_validate->setText(i18n(stays ? u"cart.validate"_s : u"cart.validate_and_quit"_s));
}

namespace {
QCoro::Task<bool> couponPick(GridTap what, QJsonObject record, std::function<void()> busy)
{
    if (what == GridTap::Coupon) {
        busy();
        co_await add_line::applyCoupon(getInString(record, u"reference"));
        co_return true;
    }
    if (what == GridTap::CouponCode) {
        const std::optional<QString> code = co_await DialogCouponFree::ask();
        if (!code)
            co_return false;
        busy();
        co_await add_line::applyCoupon(*code);
        co_return true;
    }
    const std::optional<QJsonObject> discount =
        co_await OrderDiscountDialogController::render(i18n(u"discount.global"_s));
    if (!discount)
        co_return false;
    busy();
    co_await add_line::applyDiscount(*discount);
    co_return true;
}
} // namespace

void BuildContentAddLine::runCouponPick(GridTap what, QJsonObject record)
{
    if (m_actionInProgress)
        return;
    // Each action that went to the server ends by going back to the order, whatever the answer.
    QPointer<BuildContentAddLine> self = this;
    runFor(
        this,
        couponPick(what, std::move(record),
                   [self] {
                       if (self)
                           self->setActionInProgress(true);
                   }),
        [this](bool done) {
            if (done)
                m_onAction(std::nullopt, {});
        },
        "coupon action");
}

void BuildContentAddLine::validate()
{
    if (m_actionInProgress)
        return;
    setActionInProgress(true);
    // The lines the bar last read, which are the ones the cart shows. The page's CartSave handler takes
    // over once the cart is fired; without an order nothing is.
    runFor(
        this, validateCart(m_lines),
        [this](bool fired) {
            if (!fired)
                setActionInProgress(false);
        },
        "cart validation", [this] { setActionInProgress(false); });
}

OrderAddLinePage::OrderAddLinePage(QWidget* parent)
    : QWidget(parent),
      m_content(new BuildContentAddLine(
          [this](std::optional<QString> action, QJsonObject record) { onAction(std::move(action), std::move(record)); },
          this)),
      m_cartHolder([orderId = currentOrderId()] { return orderId; })
{
    setObjectName(u"orderAddLinePage"_s);
    setLayout(ui::vbox({m_content}));
    m_subscriptions.push_back(eventBus().subscribe<CartSave>([this](const CartSave& save) {
        QPointer<BuildContentAddLine> content = m_content;
        content->setActionInProgress(true);
        runFor(
            this, add_line::saveCart(save),
            [content](bool saved) {
                // A refused save keeps the page: the loader goes and the lines left are there to retry.
                if (!saved && content)
                    content->setActionInProgress(false);
            },
            "cart save",
            [content] {
                if (content)
                    content->setActionInProgress(false);
            });
    }));
    m_subscriptions.push_back(eventBus().subscribe<ScanAddProduct>(
        [](const ScanAddProduct& scan) { add_line::addScannedProduct(scan.product); }));
}

OrderAddLinePage::~OrderAddLinePage()
{
    // The order screens' rule: the order screen the page goes back to (after a coupon or a discount),
    // or a push or a hand-over opening the same order again, takes the cart over; leaving the order
    // drops it. The cart panel's own reset event is not fired for it.
    m_cartHolder.release();
}

void OrderAddLinePage::onAction(std::optional<QString> action, QJsonObject record)
{
    if (!action) {
        fireAndForget(add_line::backToOrder(), "back to the order");
        return;
    }
    if (*action == u"package")
        fireAndForget(presentAddPackage(std::move(record), true), "package sheet");
}

QWidget* buildOrderAddLinePage() { return new OrderAddLinePage; }
