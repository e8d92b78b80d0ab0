#include "ui/floor_plan/settings_floor_plan_page.h"

#include "core/i18n.h"
#include "core/task.h"
#include "domain/floor_plan/floor_plan_page_state.h"
#include "ui/common/app_icons.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"
#include "ui/floor_plan/draggable_menu.h"
#include "ui/floor_plan/floor_plan_canvas.h"
#include "ui/floor_plan/floor_plan_dialogs.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

using floor_plan::SettingsFloorPlanPageState;

namespace floor_plan_ui {

FavoriteButton::FavoriteButton(SettingsFloorPlanPageState& state, QWidget* parent)
    : QAbstractButton(parent), m_state(state)
{
    setObjectName(QStringLiteral("floor_plan_favorite"));
    setFixedSize(48, 48);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] { m_state.toggleFavorite(); });
    connect(&m_state, &SettingsFloorPlanPageState::favoriteChanged, this, qOverload<>(&QWidget::update));
}

bool FavoriteButton::isFavorite() const { return m_state.currentIsFavorite(); }

void FavoriteButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QString star = app_icons::glyph(app_icons::solid(u"star").value_or(icons::circle));
    if (isFavorite()) {
        p.setFont(theme::iconFont(26));
        p.setPen(theme::color(floor_plan_colors::favorite));
        p.drawText(rect(), Qt::AlignCenter, star);
        return;
    }
    // The outline of the same star: its glyph stroked, not filled.
    QPainterPath path;
    const QFont font = theme::iconFont(26);
    const QFontMetricsF metrics(font);
    const QPointF origin((width() - metrics.horizontalAdvance(star)) / 2,
                         (height() + metrics.ascent() - metrics.descent()) / 2);
    path.addText(origin, font, star);
    p.strokePath(path, QPen(theme::color(floor_plan_colors::favoriteOutline), 1.5));
}

} // namespace floor_plan_ui

namespace {

QPushButton* iconButton(char32_t icon, const QString& name, Argb background, int size)
{
    auto* button = new QPushButton(app_icons::glyph(icon));
    button->setObjectName(name);
    button->setFont(theme::iconFont(size));
    button->setCursor(Qt::PointingHandCursor);
    ui::setButtonColors(button, background, app_colors::white);
    return button;
}

} // namespace

SettingsFloorPlanPage::SettingsFloorPlanPage(std::function<void()> backToMenu, QWidget* parent)
    : QWidget(parent), m_backToMenu(std::move(backToMenu)), m_state(new SettingsFloorPlanPageState(this))
{
    setObjectName(QStringLiteral("settings_floor_plan_page"));
    m_state->init();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Header: three equal columns.
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("floor_plan_header"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 8, 16, 8);
    auto* back = iconButton(icons::arrowLeft, QStringLiteral("floor_plan_back"), tw_colors::grey800, 22);
    connect(back, &QPushButton::clicked, this, [this] {
        if (m_backToMenu)
            m_backToMenu();
    });
    auto* left = new QHBoxLayout;
    left->addWidget(back);
    left->addStretch(1);
    row->addLayout(left, 1);
    auto* title = ui::label(i18n(QStringLiteral("floor_plan.plural")), ui::TextRole::Title,
                            {.objectName = QStringLiteral("floor_plan_title"), .alignment = Qt::AlignCenter});
    title->setFont(theme::font(22, QFont::DemiBold));
    row->addWidget(title, 1);
    auto* right = new QHBoxLayout;
    right->setSpacing(10);
    right->addStretch(1);
    m_plans = new QComboBox;
    m_plans->setObjectName(QStringLiteral("floor_plan_select"));
    m_plans->setMinimumWidth(200);
    connect(m_plans, &QComboBox::activated, this, [this](int index) {
        if (!m_filling)
            m_state->choosePlan(m_plans->itemData(index).toString());
    });
    right->addWidget(m_plans);
    m_add = new QPushButton(app_icons::glyph(icons::plus));
    m_add->setObjectName(QStringLiteral("floor_plan_add"));
    m_add->setFont(theme::iconFont(20));
    m_add->setCursor(Qt::PointingHandCursor);
    // Outlined: the primary colour on the header's own dark background.
    ui::setButtonColors(m_add, tw_colors::grey900, app_colors::primary, {.padding = 10});
    connect(m_add, &QPushButton::clicked, this, &SettingsFloorPlanPage::openAddDialog);
    right->addWidget(m_add);
    m_favorite = new floor_plan_ui::FavoriteButton(*m_state, this);
    right->addWidget(m_favorite);
    row->addLayout(right, 1);
    layout->addWidget(header);

    // Body: the left panel, then the canvas.
    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("floor_plan_body"));
    auto* body = new QHBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("floor_plan_panel"));
    panel->setFixedWidth(250);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(8);
    m_name = ui::label(QString(), ui::TextRole::Title,
                       {.objectName = QStringLiteral("floor_plan_name"), .alignment = Qt::AlignCenter});
    m_name->setFont(theme::font(24, QFont::DemiBold));
    column->addWidget(m_name);
    column->addWidget(ui::divider(Qt::Horizontal));
    column->addWidget(new floor_plan_ui::DraggableMenu, 1);
    auto* bar = new QHBoxLayout;
    bar->setSpacing(0);
    auto* saveButton = iconButton(app_icons::solid(u"floppyDisk").value_or(icons::check),
                                  QStringLiteral("floor_plan_save"), app_colors::primary, 22);
    auto* removeButton = iconButton(icons::trash, QStringLiteral("floor_plan_remove"), tw_colors::grey600, 22);
    for (auto* button : {saveButton, removeButton}) {
        button->setFixedHeight(60);
        bar->addWidget(button, 1);
    }
    connect(saveButton, &QPushButton::clicked, this, &SettingsFloorPlanPage::save);
    connect(removeButton, &QPushButton::clicked, this, &SettingsFloorPlanPage::openRemoveDialog);
    column->addLayout(bar);
    body->addWidget(panel);
    m_canvas = new floor_plan_ui::FloorPlanCanvas(m_state->policy());
    connect(m_canvas, &floor_plan_ui::FloorPlanCanvas::editRequested, this, &SettingsFloorPlanPage::editComponent);
    body->addWidget(m_canvas, 1);
    layout->addWidget(m_body, 1);
    layout->addStretch(0);

    connect(m_state, &SettingsFloorPlanPageState::changed, this, &SettingsFloorPlanPage::rebuild);
    rebuild();
}

SettingsFloorPlanPage::~SettingsFloorPlanPage() = default;

void SettingsFloorPlanPage::rebuild()
{
    // The header and the panel follow the list and the current plan; the canvas keeps its shapes.
    const bool any = !m_state->floorPlans().isEmpty();
    m_filling = true;
    m_plans->clear();
    for (const QJsonValue& value : m_state->floorPlans()) {
        const QJsonObject plan = value.toObject();
        m_plans->addItem(plan.value(QLatin1String("name")).toString(), plan.value(QLatin1String("_id")).toString());
    }
    m_plans->setCurrentIndex(m_plans->findData(m_state->currentId()));
    m_filling = false;
    m_plans->setVisible(any);
    m_favorite->setVisible(any);
    m_favorite->update();
    m_body->setVisible(any);
    const auto& current = m_state->currentFloorPlan();
    m_name->setText(current ? current->value(QLatin1String("name")).toString() : QString());
}

void SettingsFloorPlanPage::openAddDialog()
{
    std::function<void(QString)> edited = [this](QString text) { m_state->setAddName(text); };
    runFor(
        this, floor_plan_ui::askPlanName(m_state->addName(), std::move(edited)),
        [this](std::optional<QString> name) {
            if (name)
                runFor(
                    this, m_state->add(*name), [](bool) {}, "floor plan add");
        },
        "floor plan add dialog");
}

void SettingsFloorPlanPage::openRemoveDialog()
{
    if (!m_state->currentFloorPlan())
        return;
    runFor(
        this, floor_plan_ui::askRemovePlan(),
        [this](bool yes) {
            if (yes)
                runFor(
                    this, m_state->removeCurrent(), [](bool) {}, "floor plan remove");
        },
        "floor plan remove dialog");
}

void SettingsFloorPlanPage::save()
{
    runFor(
        this, m_state->saveCurrent(), [](bool) {}, "floor plan save");
}

void SettingsFloorPlanPage::editComponent(const QString& id, const QString& mode)
{
    auto& policy = m_state->policy();
    const auto* component = policy.model().component(id);
    if (!component)
        return;
    if (mode == QLatin1String("resources")) {
        runFor(
            this, floor_plan_ui::askTableResource(policy.tableResources()),
            [this, id](std::optional<QString> table) {
                if (table && !table->isEmpty())
                    m_state->policy().bind(id, *table);
            },
            "floor plan table dialog");
    } else if (mode == QLatin1String("name")) {
        runFor(
            this, floor_plan_ui::askShapeName(component->shape().text),
            [this, id](std::optional<QString> text) {
                if (text)
                    m_state->policy().rename(id, *text);
            },
            "floor plan name dialog");
    }
}
