#include "ui/order_dialogs/dialog_order_comment.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "ui/common/avatar.h"
#include "ui/common/badge.h"
#include "ui/common/by_layout.h"
#include "ui/common/dialog_host.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/loader.h"
#include "ui/common/theme.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>

namespace {

using namespace Qt::StringLiterals;

SuperDialogOptions frameOptions(QWidget* content, double screenShare)
{
    SuperDialogOptions options;
    options.contentPadding = QMargins();
    options.showTitle = false;
    options.showActions = false;
    options.content = content;
    options.size = DialogSize::share(screenShare);
    return options;
}

QWidget* observationsPage(const QString& text, const QString& objectName)
{
    auto* page = new QWidget;
    page->setLayout(
        ui::vbox({ui::label(text, ui::TextRole::Body, {.objectName = objectName}), ui::stretch()}, {.spacing = 8}));
    return page;
}

} // namespace

DialogOrderCommentBase::DialogOrderCommentBase(QJsonObject order, double screenShare, QWidget* parent)
    : DialogOrderCommentBase(Frame{new QWidget}, std::move(order), screenShare, parent)
{}

DialogOrderCommentBase::DialogOrderCommentBase(Frame frame, QJsonObject order, double screenShare, QWidget* parent)
    : SuperDialog(frameOptions(frame.content, screenShare), parent),
      m_state(new DialogOrderCommentState(std::move(order), this))
{
    setObjectName(u"orderCommentDialog"_s);
    m_parts.content = frame.content;
    m_parts.close = new QPushButton(i18n(u"general.close"_s));
    m_parts.close->setObjectName(u"commentsClose"_s);
    ui::setRole(m_parts.close, "grey600");
    connect(m_parts.close, &QPushButton::clicked, this, &QDialog::reject);

    m_parts.pages.insert(u"comment"_s, observationsPage(m_state->publicObservations(), u"publicObservations"_s));

    auto* bookings = new QWidget;
    auto* bookingsBox = ui::vbox({}, {.spacing = 8});
    for (const auto& entry : m_state->bookingObservations()) {
        QLabel* title = ui::label(entry.title, ui::TextRole::Muted, {.objectName = u"bookingObservationTitle"_s});
        QLabel* text = ui::label(entry.observations, ui::TextRole::Body, {.objectName = u"bookingObservationText"_s});
        ui::addItems(bookingsBox, {title, text, ui::divider(Qt::Horizontal)});
    }
    bookingsBox->addStretch();
    bookings->setLayout(bookingsBox);
    m_parts.pages.insert(u"booking_comment"_s, bookings);
    m_parts.pages.insert(u"order_comment"_s, makeOrderCommentPage());

    connect(m_state, &DialogOrderCommentState::changed, this, &DialogOrderCommentBase::refresh);
    connect(m_state, &DialogOrderCommentState::commentSent, m_field, &QPlainTextEdit::clear);
    refresh();
}

QWidget* DialogOrderCommentBase::makeOrderCommentPage()
{
    auto* page = new QWidget;
    m_parts.commentsLoader = new Loader;
    m_parts.commentsLoader->setObjectName(u"commentsLoader"_s);
    m_rows = new QWidget;
    m_rows->setObjectName(u"commentRows"_s);
    m_rowsBox = ui::vbox({}, {.spacing = 10});
    m_rows->setLayout(m_rowsBox);

    m_field = new QPlainTextEdit;
    m_field->setObjectName(u"commentField"_s);
    m_field->setPlaceholderText(i18n(u"order.add_comment"_s));
    m_field->setFixedHeight(m_field->fontMetrics().lineSpacing() * 2 + 16);
    m_send = new QPushButton(app_icons::glyph(icons::paperPlane));
    m_send->setObjectName(u"commentSend"_s);
    m_send->setFixedSize(48, 48);
    QFont glyphs(QString::fromLatin1(theme::kSolidFamily));
    glyphs.setPixelSize(18);
    m_send->setFont(glyphs);
    ui::setRole(m_send, "grey600");
    connect(m_send, &QPushButton::clicked, this, [this] { m_state->send(m_field->toPlainText()); });

    m_thread = new QWidget;
    m_thread->setLayout(ui::vbox({m_rows, ui::hbox({ui::Item(m_field, 1), m_send}, {.spacing = 8})}, {.spacing = 10}));
    page->setLayout(
        ui::vbox({ui::label(m_state->observations(), ui::TextRole::Body, {.objectName = u"orderObservations"_s}),
                  m_parts.commentsLoader, m_thread, ui::stretch()},
                 {.spacing = 10}));
    return page;
}

QWidget* DialogOrderCommentBase::tabHeader(const DialogOrderCommentState::Tab& tab, Qt::Alignment alignment)
{
    auto* header = new QWidget;
    QLabel* title = ui::label(i18n(tab.titleKey), ui::TextRole::Title, {.alignment = alignment});
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* badge = new Badge(title);
    badge->setObjectName(u"commentBadge_"_s + tab.tab);
    m_badges.insert(tab.tab, badge);
    if (tab.hasComment)
        badge->set(u"!"_s, app_colors::primary);
    header->setLayout(ui::hbox({title}, {.margins = {4, 6, 14, 6}}));
    header->setAttribute(Qt::WA_TransparentForMouseEvents);
    return header;
}

void DialogOrderCommentBase::refresh()
{
    for (const auto& tab : m_state->tabs())
        if (Badge* badge = m_badges.value(tab.tab))
            badge->set(tab.hasComment ? u"!"_s : QString(), tab.hasComment ? app_colors::primary : 0);
    const bool loaded = m_state->comments().has_value();
    m_parts.commentsLoader->setVisible(!loaded);
    m_thread->setVisible(loaded);
    m_send->setEnabled(!m_state->sending());
    if (m_state->comments() != m_shown)
        fillRows();
}

void DialogOrderCommentBase::fillRows()
{
    m_shown = m_state->comments();
    ui::clearLayout(m_rowsBox);
    if (!m_shown)
        return;
    for (const QJsonValue& value : *m_shown) {
        const QJsonObject comment = value.toObject();
        const QString author = getInString(comment, u"sender.user.name.full");
        auto* avatar = new Avatar(author, {convertToColorFromRGB(getInString(comment, u"sender.color"))},
                                  AvatarShape::rectangle(35, 35, 2));
        QLabel* header = ui::label(DialogOrderCommentState::commentHeader(comment), ui::TextRole::Muted,
                                   {.objectName = u"commentHeader"_s, .pixelSize = 12});
        QLabel* message =
            ui::label(getInString(comment, u"message"), ui::TextRole::Body, {.objectName = u"commentMessage"_s});
        auto* row = new QWidget;
        row->setObjectName(u"commentRow"_s);
        row->setLayout(
            ui::hbox({ui::Item(avatar, 0, Qt::AlignTop), ui::Item(ui::vbox({header, message}, {.spacing = 2}), 1)},
                     {.spacing = 10}));
        m_rowsBox->addWidget(row);
    }
}

QCoro::Task<void> OrderDialogCommentController::render(QJsonObject order)
{
    co_await showDialogByLayout<phone::DialogOrderComment, large::DialogOrderComment>(order, hostWindow());
}
