#include "ui/shell/login/account_grid.h"

#include "core/colors.h"
#include "core/json_path.h"
#include "domain/account.h"
#include "ui/common/avatar.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/theme.h"
#include "ui/common/touch_scroll.h"
#include "ui/shell/login/login_page_state.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <cmath>

namespace {

constexpr int kTileRadius = 5;
constexpr QMargins kGridPadding{25, AccountGrid::kTopPadding, 25, 0};

} // namespace

AccountTile::AccountTile(const QJsonObject& account, QWidget* parent) : TileButton(parent), m_account(account)
{
    setObjectName(QStringLiteral("accountTile_") + jsonToText(account.value(QStringLiteral("_id"))));
    setAttribute(Qt::WA_Hover);

    const QString fullName = jsonToText(getIn(account, u"user.name.full"));
    setAccessibleName(fullName);
    // The avatar is part of the tile: a tap on it is the tile's click.
    auto* avatar = new Avatar(fullName, {convertToColorFromRGB(jsonToText(getIn(account, u"color")))},
                              AvatarShape::rectangle(35, 35, 2), {}, this);
    avatar->setObjectName(QStringLiteral("accountAvatar"));
    avatar->setFixedSize(35, 35);
    avatar->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The texts are cut at the tile's width, which they never widen; the tile takes the taps.
    auto cutText = [this](const QString& text, ui::TextRole role, ui::LabelOptions options) {
        options.parent = this;
        QLabel* label = ui::elidedLabel(text, role, options);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        return label;
    };
    QLabel* name =
        cutText(fullName, ui::TextRole::Body, {.objectName = QStringLiteral("accountName"), .pixelSize = 18});
    QLabel* profiles =
        cutText(getAccountProfiles(account.value(QStringLiteral("profiles"))), ui::TextRole::Muted,
                {.objectName = QStringLiteral("accountProfiles"), .pixelSize = 10, .weight = QFont::Light});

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
    paintFocusMark(painter, kTileRadius);
}

AccountGrid::AccountGrid(LoginPageState* state, int columns, bool wholeRows, QWidget* parent)
    : QScrollArea(parent), m_state(state), m_columns(std::max(1, columns)), m_wholeRows(wholeRows)
{
    setObjectName(QStringLiteral("accountGrid"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui::touchScroll(this);
    // The page's background shows through the list.
    viewport()->setAutoFillBackground(false);

    auto* content = new QWidget(this);
    content->setAutoFillBackground(false);
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(kGridPadding);
    grid->setSpacing(kGridSpacing);
    grid->setAlignment(Qt::AlignTop);

    int index = 0;
    for (const QJsonValue& account : state->visibleAccounts()) {
        auto* tile = new AccountTile(account.toObject(), content);
        grid->addWidget(tile, index / m_columns, index % m_columns);
        connect(tile, &AccountTile::clicked, this, [this, tile] { m_state->select(tile->account()); });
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

bool AccountGrid::viewportEvent(QEvent* event)
{
    // The viewport narrows when the bar appears: the tiles follow its width.
    if (event->type() == QEvent::Resize)
        sizeTiles();
    return QScrollArea::viewportEvent(event);
}

int AccountGrid::visibleHeight() const { return viewport()->height(); }

int AccountGrid::tileHeightFor(int viewportWidth) const
{
    const int available = viewportWidth - kGridPadding.left() - kGridPadding.right() - kGridSpacing * (m_columns - 1);
    const int tileWidth = std::max(1, available / m_columns);
    return std::max(1, int(tileWidth / kTileRatio));
}

int AccountGrid::wholeRowsHeight(int width, int around) const
{
    const int rowCount = (int(m_tiles.size()) + m_columns - 1) / m_columns;
    const auto height = [](int rows, int tile) {
        return kTopPadding + rows * tile + std::max(0, rows - 1) * kGridSpacing;
    };
    // With more rows than shown the bar takes its width from the tiles.
    const int barWidth = verticalScrollBar()->sizeHint().width();
    const int narrowTile = tileHeightFor(width - barWidth);
    const int rows =
        std::max(1, int(std::lround(double(around - kTopPadding + kGridSpacing) / (narrowTile + kGridSpacing))));
    if (rows >= rowCount)
        return height(std::max(rowCount, 1), tileHeightFor(width));
    return height(rows, narrowTile);
}

void AccountGrid::sizeTiles()
{
    m_tileHeight = tileHeightFor(viewport()->width());
    for (AccountTile* tile : std::as_const(m_tiles))
        tile->setFixedHeight(m_tileHeight);
    if (!m_wholeRows)
        return;

    // The rows that fit whole under the top padding; what is left below stays empty rather than
    // showing a sliver of the next tile. A list that fits entirely keeps the full height.
    const int area = contentsRect().height();
    const int rowCount = (int(m_tiles.size()) + m_columns - 1) / m_columns;
    const int fitting = std::max(1, (area - kTopPadding + kGridSpacing) / (m_tileHeight + kGridSpacing));
    int unused = 0;
    if (fitting < rowCount)
        unused = std::max(0, area - (kTopPadding + fitting * m_tileHeight + (fitting - 1) * kGridSpacing));
    if (viewportMargins().bottom() != unused)
        setViewportMargins(0, 0, 0, unused);
}
