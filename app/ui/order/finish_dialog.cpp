#include "ui/order/finish_dialog.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "ui/common/dialog_host.h"
#include "ui/common/icon_font_awesome.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"

#include <QLabel>
#include <QPainter>

namespace {

using namespace Qt::StringLiterals;

// Share of the screen the dialog takes on each side.
constexpr double kScreenShare = 0.3;
constexpr double kPhoneWidthShare = 0.9;
constexpr double kPhoneHeightShare = 0.4;
constexpr int kIconSize = 40;
constexpr qreal kTileRadius = 8;

} // namespace

FinishTile::FinishTile(char32_t icon, const QString& text, QWidget* parent) : TileButton(parent)
{
    auto* glyph =
        new IconFontAwesome(icon, app_colors::white, QString::fromLatin1(theme::kLightFamily), kIconSize, this);
    glyph->setObjectName(u"tileIcon"_s);
    QLabel* caption = ui::label(text, ui::TextRole::Body,
                                {.objectName = u"tileText"_s, .alignment = Qt::AlignCenter, .pixelSize = 16});
    // The tile takes every press itself.
    glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    setLayout(ui::vbox({ui::stretch(), ui::Item(glyph, 0, Qt::AlignHCenter), caption, ui::stretch()},
                       {.margins = {8, 12, 8, 12}, .spacing = 10}));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void FinishTile::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::color(isDown() ? tw_colors::grey700 : tw_colors::grey800));
    painter.drawRoundedRect(QRectF(rect()), kTileRadius, kTileRadius);
    paintFocusMark(painter, kTileRadius);
}

namespace {

SuperDialogOptions finishOptions()
{
    auto* content = new QWidget;
    content->setObjectName(u"finishContent"_s);

    auto* band = new QWidget;
    band->setObjectName(u"finishBand"_s);
    band->setAttribute(Qt::WA_StyledBackground);
    ui::setBox(band, {.background = banner_colors::green});
    QLabel* bandText = ui::label(
        i18n(u"order.finish_action"_s), ui::TextRole::OnColor,
        {.objectName = u"finishBandText"_s, .alignment = Qt::AlignCenter, .pixelSize = 18, .weight = QFont::DemiBold});
    band->setLayout(ui::vbox({bandText}, {.margins = {12, 12, 12, 12}}));

    auto* stay = new FinishTile(FinishDialog::kStayIcon, i18n(u"order.finish_action_stay"_s));
    stay->setObjectName(u"finishStay"_s);
    auto* leave = new FinishTile(FinishDialog::kLeaveIcon, i18n(u"order.finish_action_leave"_s));
    leave->setObjectName(u"finishLeave"_s);

    content->setLayout(ui::vbox(
        {band, ui::Item(ui::hbox({ui::Item(stay, 1), ui::Item(leave, 1)}, {.margins = {12, 12, 12, 12}, .spacing = 12}),
                        1)}));
    SuperDialogOptions options;
    options.contentPadding = QMargins();
    // Three tenths of a phone's narrow screen cannot hold the band's text and the two tiles' captions:
    // there the dialog takes nearly the whole width and a little more height.
    options.size = DialogSize{.width = {.share = kScreenShare, .nearest = true},
                              .height = {.share = kScreenShare, .nearest = true}};
    options.phoneSize = DialogSize{.width = {.share = kPhoneWidthShare, .nearest = true},
                                   .height = {.share = kPhoneHeightShare, .nearest = true}};
    options.showTitle = false;
    options.content = content;
    options.showActions = false;
    // Stay or leave: one of the two tiles answers.
    options.dismissible = false;
    return options;
}

} // namespace

FinishDialog::FinishDialog(QWidget* parent) : SuperDialog(finishOptions(), parent)
{
    setObjectName(u"finishDialog"_s);
    // Neither tile is chosen for the user: the focus starts on the dialog, Tab reaches the tiles.
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
    connect(findChild<FinishTile*>(u"finishStay"_s), &QAbstractButton::clicked, this, [this] { done(kStay); });
    connect(findChild<FinishTile*>(u"finishLeave"_s), &QAbstractButton::clicked, this, [this] { done(kLeave); });
}

QCoro::Task<FinishChoice> FinishDialog::ask()
{
    auto* dialog = new FinishDialog(hostWindow());
    const int result = co_await showDialog(dialog);
    co_return result == kLeave ? FinishChoice::Leave : FinishChoice::Stay;
}
