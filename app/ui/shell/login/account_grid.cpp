#include "ui/shell/login/account_grid.h"

#include "core/colors.h"
#include "core/json_path.h"
#include "domain/account.h"
#include "ui/common/avatar.h"
#include "ui/common/layout.h"
#include "ui/common/theme.h"
#include "ui/shell/login/login_page_state.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

namespace {

constexpr int kTileRadius = 5;
constexpr int kGridSpacing = 5;
constexpr QMargins kGridPadding{25, 50, 25, 0};

// A one-line label that cuts its text with an ellipsis instead of growing.
class ElidedLabel : public QLabel
{
public:
    ElidedLabel(const QString& text, QWidget* parent) : QLabel(parent), m_full(text)
    {
        setTextFormat(Qt::PlainText);
        setMinimumWidth(1);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        QLabel::setText(text);
    }
    const QString& fullText() const { return m_full; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        QLabel::setText(fontMetrics().elidedText(m_full, Qt::ElideRight, width()));
    }

private:
    QString m_full;
};

} // namespace

AccountTile::AccountTile(const QJsonObject& account, QWidget* parent) : QWidget(parent), m_account(account)
{
    setObjectName(QStringLiteral("accountTile_") + jsonToText(account.value(QStringLiteral("_id"))));
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);

    const QString fullName = jsonToText(getIn(account, u"user.name.full"));
    auto* avatar = new Avatar(
        fullName, {convertToColorFromRGB(jsonToText(getIn(account, u"color")))}, AvatarShape::rectangle(35, 35, 2),
        [this] { Q_EMIT tapped(); }, this);
    avatar->setObjectName(QStringLiteral("accountAvatar"));
    avatar->setFixedSize(35, 35);

    auto* name = new ElidedLabel(fullName, this);
    name->setObjectName(QStringLiteral("accountName"));
    name->setFont(theme::font(18));
    name->setStyleSheet(QStringLiteral("color: white; background: transparent;"));

    auto* profiles = new ElidedLabel(getAccountProfiles(account.value(QStringLiteral("profiles"))), this);
    profiles->setObjectName(QStringLiteral("accountProfiles"));
    profiles->setFont(theme::font(10, QFont::Light));
    profiles->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(theme::css(app_colors::whiteOpacity75)));

    setLayout(ui::hbox({ui::space(10), avatar, ui::space(10), ui::vbox({ui::stretch(), name, profiles, ui::stretch()}),
                        ui::space(10)}));
}

void AccountTile::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void AccountTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kTileRadius, kTileRadius);
    painter.fillPath(path, theme::color(m_selected ? tw_colors::grey700 : tw_colors::grey800));
}

void AccountTile::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void AccountTile::mouseReleaseEvent(QMouseEvent* event)
{
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (tap)
        Q_EMIT tapped();
}

AccountGrid::AccountGrid(LoginPageState* state, int columns, QWidget* parent)
    : QScrollArea(parent), m_state(state), m_columns(std::max(1, columns))
{
    setObjectName(QStringLiteral("accountGrid"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));

    auto* content = new QWidget(this);
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(kGridPadding);
    grid->setSpacing(kGridSpacing);
    grid->setAlignment(Qt::AlignTop);

    int index = 0;
    for (const QJsonValue& account : state->visibleAccounts()) {
        auto* tile = new AccountTile(account.toObject(), content);
        grid->addWidget(tile, index / m_columns, index % m_columns);
        connect(tile, &AccountTile::tapped, this, [this, tile] { m_state->select(tile->account()); });
        m_tiles.append(tile);
        ++index;
    }
    for (int c = 0; c < m_columns; ++c)
        grid->setColumnStretch(c, 1);
    setWidget(content);

    connect(state, &LoginPageState::changed, this, &AccountGrid::refresh);
    refresh();
}

void AccountGrid::refresh()
{
    const QString selected = m_state->selectedId();
    for (AccountTile* tile : std::as_const(m_tiles))
        tile->setSelected(jsonToText(tile->account().value(QStringLiteral("_id"))) == selected);
}

void AccountGrid::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    sizeTiles();
}

void AccountGrid::sizeTiles()
{
    const int available =
        viewport()->width() - kGridPadding.left() - kGridPadding.right() - kGridSpacing * (m_columns - 1);
    const int tileWidth = std::max(1, available / m_columns);
    const int tileHeight = std::max(1, int(tileWidth / kTileRatio));
    for (AccountTile* tile : std::as_const(m_tiles))
        tile->setFixedHeight(tileHeight);
}
