#include "ui/live/resource_actions.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/task.h"
#include "domain/live/kiosk_actions.h"
#include "ui/common/dialog_host.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"
#include "ui/product/product_image_cache.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>

using namespace Qt::StringLiterals;

namespace {

QPushButton* actionCell(const QString& name, char32_t icon, Argb background, int space)
{
    auto* cell = new QPushButton(app_icons::glyph(icon));
    cell->setObjectName(name);
    cell->setFont(theme::iconFont(24, QString::fromLatin1(theme::kLightFamily)));
    cell->setMinimumSize(24 + 2 * space + 12, 24 + 2 * space + 12);
    cell->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ui::setButtonColors(cell, background, app_colors::white, {.padding = space});
    return cell;
}

struct Confirmation
{
    QString title;
    QString helper;
    QString validate;
    double heightShare;
};

// The confirmation frame: 30 % of the screen wide, its helper text, optionally a field under it.
SuperDialog* confirmationDialog(const Confirmation& c, QWidget* field = nullptr)
{
    auto* content = new QWidget;
    content->setLayout(
        ui::vbox({ui::label(c.helper, ui::TextRole::Body, {.objectName = u"kioskHelper"_s}), field, ui::stretch()},
                 {.margins = {0, 0, 0, 0}, .spacing = 12}));
    auto* dialog = new SuperDialog(
        {.size = DialogSize{.width = {.share = 0.3}, .height = {.share = c.heightShare, .atLeast = field ? 180 : 60}},
         .title = SuperDialog::titleLabel(c.title),
         .content = content,
         .validateLabel = c.validate},
        hostWindow());
    dialog->setObjectName(u"kioskConfirmation"_s);
    return dialog;
}

// A square card of one advertisement: its picture over its name, in the primary colour when chosen.
class AdvertismentCard final : public QAbstractButton
{
public:
    AdvertismentCard(QJsonObject advertisment, QWidget* parent = nullptr)
        : QAbstractButton(parent), m_advertisment(std::move(advertisment)),
          m_url(QUrl(kiosk::advertismentImageUrl(getInString(m_advertisment, u"icon")), QUrl::StrictMode))
    {
        setObjectName(u"advertisment_"_s + getInString(m_advertisment, u"_id"));
        setMinimumSize(120, 120);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        connect(&ProductImageCache::instance(), &ProductImageCache::loaded, this, [this](const QString& key) {
            if (key == m_url.toString())
                update();
        });
    }

    void setChosen(bool chosen)
    {
        m_chosen = chosen;
        update();
    }
    bool chosen() const { return m_chosen; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }
    QSize sizeHint() const override { return {180, 180}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(box, theme::color(m_chosen ? app_colors::primary : tw_colors::grey700));
        const QRect inner = rect().adjusted(6, 6, -6, -6);
        const QFontMetrics metrics(theme::font(14));
        const QRect picture(inner.left(), inner.top(), inner.width(), inner.height() - metrics.height() - 6);
        const QPixmap pixmap = ProductImageCache::instance().image(m_url);
        if (!pixmap.isNull()) {
            painter.setClipPath(box);
            painter.drawPixmap(picture,
                               pixmap.scaled(picture.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
            painter.setClipping(false);
        } else {
            painter.fillRect(picture, theme::color(tw_colors::grey800));
        }
        painter.setFont(theme::font(14));
        painter.setPen(Qt::white);
        painter.drawText(QRect(inner.left(), picture.bottom() + 4, inner.width(), metrics.height()), Qt::AlignCenter,
                         metrics.elidedText(getInString(m_advertisment, u"name"), Qt::ElideRight, inner.width()));
    }

private:
    QJsonObject m_advertisment;
    QUrl m_url;
    bool m_chosen = false;
};

} // namespace

ResourceActionsContent::ResourceActionsContent(QJsonObject resource, std::optional<QJsonObject> order, int space,
                                               const QString& mode, QWidget* parent)
    : QFrame(parent), m_resource(std::move(resource)), m_order(std::move(order))
{
    setObjectName(u"resourceActions"_s);
    const bool onColour = mode == u"resource";
    const Argb colour = onColour ? convertToColorFromHex(getInString(m_resource, u"color")) : tw_colors::grey700;
    if (onColour) {
        setAttribute(Qt::WA_StyledBackground);
        ui::setBox(this, {.background = colour, .radius = 0});
    }
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(onColour ? 0 : 15);
    const QString id = getInString(m_resource, u"_id");
    const QString orderId = m_order ? getInString(*m_order, u"_id") : QString();
    QPushButton* send = actionCell(u"kioskSendOrder"_s, icons::share, colour, space);
    QPushButton* clear = actionCell(u"kioskClear"_s, icons::close, colour, space);
    QPushButton* message = actionCell(u"kioskMessage"_s, icons::comment, colour, space);
    QPushButton* advert = actionCell(u"kioskBroadcast"_s, icons::bullhorn, colour, space);
    connect(send, &QPushButton::clicked, this,
            [id, orderId] { fireAndForget(sendOrder(id, orderId), "kiosk: send the order"); });
    connect(clear, &QPushButton::clicked, this, [id] { fireAndForget(clearKiosk(id), "kiosk: clear"); });
    connect(message, &QPushButton::clicked, this, [id] { fireAndForget(sendMessage(id), "kiosk: message"); });
    connect(advert, &QPushButton::clicked, this, [id] { fireAndForget(broadcast(id), "kiosk: advertisement"); });
    grid->addWidget(send, 0, 0);
    grid->addWidget(clear, 0, 1);
    grid->addWidget(message, 1, 0);
    grid->addWidget(advert, 1, 1);
}

QCoro::Task<void> ResourceActionsContent::sendOrder(QString resourceId, QString orderId)
{
    SuperDialog* dialog = confirmationDialog(
        {i18n(u"live.send_to_kiosk"_s), i18n(u"live.send_to_kiosk_helper"_s), i18n(u"general.send"_s), 0.1});
    const auto yes = [] { return true; };
    const std::optional<bool> confirmed = co_await ui::ask(dialog, yes);
    if (confirmed)
        co_await kiosk::sendOrder(resourceId, orderId);
}

QCoro::Task<void> ResourceActionsContent::clearKiosk(QString resourceId)
{
    SuperDialog* dialog = confirmationDialog(
        {i18n(u"live.disable_kiosk"_s), i18n(u"live.disable_kiosk_helper"_s), i18n(u"general.disable"_s), 0.1});
    const auto yes = [] { return true; };
    const std::optional<bool> confirmed = co_await ui::ask(dialog, yes);
    if (confirmed)
        co_await kiosk::clear(resourceId);
}

QCoro::Task<void> ResourceActionsContent::sendMessage(QString resourceId)
{
    auto* field = new QPlainTextEdit;
    field->setObjectName(u"kioskMessageField"_s);
    field->setPlaceholderText(i18n(u"general.message"_s));
    field->setTabChangesFocus(true);
    // At most five lines shown; more scroll.
    field->setFixedHeight(QFontMetrics(field->font()).lineSpacing() * 5 + 16);
    SuperDialog* dialog = confirmationDialog(
        {i18n(u"live.send_message"_s), i18n(u"live.send_message_helper"_s), i18n(u"general.send"_s), 0.3}, field);
    QPointer<QPlainTextEdit> guard(field);
    const auto read = [guard] { return guard ? guard->toPlainText() : QString(); };
    const std::optional<QString> message = co_await ui::ask(dialog, read);
    if (message)
        co_await kiosk::sendMessage(resourceId, *message);
}

QCoro::Task<void> ResourceActionsContent::broadcast(QString resourceId)
{
    const QJsonArray advertisments = co_await kiosk::advertisments();
    if (advertisments.isEmpty())
        co_return;
    auto* dialog = new DialogSendAdvertisments(advertisments, hostWindow());
    QPointer<DialogSendAdvertisments> guard(dialog);
    const auto read = [guard] { return guard ? guard->selectedAdvertisment() : QJsonObject(); };
    const std::optional<QJsonObject> chosen = co_await ui::ask(dialog, read);
    if (chosen && !chosen->isEmpty())
        co_await kiosk::broadcast(resourceId, *chosen);
}

DialogSendAdvertisments::DialogSendAdvertisments(QJsonArray advertisments, QWidget* parent)
    : SuperDialog(
        [&] {
            return SuperDialogOptions{
                .size = DialogSize{.width = {.share = 0.5, .atLeast = 480}, .height = {.share = 0.5, .atLeast = 360}},
                .title = SuperDialog::titleLabel(i18n(u"live.broadcast_advertisment"_s)),
                .validateLabel = i18n(u"general.broadcast"_s)};
        }(),
        parent),
      m_advertisments(std::move(advertisments))
{
    setObjectName(u"dialogSendAdvertisments"_s);
    auto* cards = new QWidget;
    auto* grid = new QGridLayout(cards);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(10);
    for (int i = 0; i < m_advertisments.size(); ++i) {
        const QJsonObject advertisment = m_advertisments.at(i).toObject();
        auto* card = new AdvertismentCard(advertisment);
        const QString id = jsonToText(getIn(advertisment, u"_id"));
        connect(card, &QAbstractButton::clicked, this, [this, id] { choose(id); });
        grid->addWidget(card, i / 3, i % 3);
        m_cards.append(card);
    }
    for (int column = 0; column < 3; ++column)
        grid->setColumnStretch(column, 1);
    auto* content = new QWidget;
    content->setLayout(ui::vbox({ui::label(i18n(u"live.broadcast_advertisment_helper"_s), ui::TextRole::Body),
                                 {ui::scrollArea(cards, {.objectName = u"advertismentsScroll"_s, .bare = true}), 1}},
                                {.margins = {0, 0, 0, 0}, .spacing = 12}));
    if (auto* box = findChild<QWidget*>(u"contentBox"_s); box && box->layout())
        box->layout()->addWidget(content);
    if (!m_advertisments.isEmpty())
        m_selected = m_advertisments.first().toObject();
    paintChoice();
}

void DialogSendAdvertisments::choose(const QString& id)
{
    for (const QJsonValue& advertisment : m_advertisments)
        if (jsonToText(getIn(advertisment, u"_id")) == id)
            m_selected = advertisment.toObject();
    paintChoice();
}

void DialogSendAdvertisments::paintChoice()
{
    const QString chosen = jsonToText(getIn(m_selected, u"_id"));
    for (QAbstractButton* card : std::as_const(m_cards))
        static_cast<AdvertismentCard*>(card)->setChosen(card->objectName() == u"advertisment_"_s + chosen);
}
