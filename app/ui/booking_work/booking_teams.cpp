#include "ui/booking_work/booking_teams.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/net/server_answer.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QPushButton* stepButton(const QString& name, const QString& text, int index)
{
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setProperty("team", index);
    button->setFixedSize(48, 48);
    button->setCursor(Qt::PointingHandCursor);
    ui::setButtonColors(button, tw_colors::grey700, app_colors::white, {.padding = 0, .pixelSize = 24});
    return button;
}

// Texts around a large figure, centred, wrapped where the width runs out rather than cut: one text of
// our own catalogues (escaped) and a number, so the figure keeps its place inside the sentence.
QLabel* figureLine(const QString& name, const QString& before, int figure, Argb figureColor, const QString& after)
{
    QLabel* line = ui::label(QString(), ui::TextRole::Body,
                             {.objectName = name, .alignment = Qt::AlignCenter, .pixelSize = 18, .wordWrap = true});
    line->setTextFormat(Qt::RichText);
    line->setText(u"%1 <span style=\"font-size: 30px; font-weight: 700; color: %2;\">%3</span> %4"_s.arg(
        before.toHtmlEscaped(), theme::css(figureColor), QString::number(figure), after.toHtmlEscaped()));
    return line;
}

} // namespace

ContainerChangeTeams::ContainerChangeTeams(const QJsonObject& booking, const QJsonArray& subBookings,
                                           std::function<void(const QByteArray&)> onSave, std::function<void()> onBack,
                                           std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), m_editor(booking, subBookings), m_onSave(std::move(onSave)), m_onBack(std::move(onBack)),
      m_onClose(std::move(onClose)), m_column(ui::vbox({}, {.margins = {12, 12, 12, 0}, .spacing = 16}))
{
    setObjectName(u"containerChangeTeams"_s);
    setLayout(m_column);
    rebuild();
}

void ContainerChangeTeams::plus(int index)
{
    if (m_editor.plus(index))
        rebuild();
}

void ContainerChangeTeams::minus(int index)
{
    if (m_editor.minus(index))
        rebuild();
}

void ContainerChangeTeams::addTeam()
{
    m_editor.addTeam();
    rebuild();
}

void ContainerChangeTeams::validate()
{
    if (m_editor.addInProgress() || !m_editor.canValidate())
        return;
    m_editor.setAddInProgress(true);
    rebuild();
    if (m_onSave)
        m_onSave(m_editor.bodyText());
}

void ContainerChangeTeams::giveBack()
{
    m_editor.setAddInProgress(false);
    rebuild();
}

void ContainerChangeTeams::rebuild()
{
    ui::clearLayout(m_column);
    m_column->addWidget(figureLine(u"teamsIntro"_s, i18n(u"booking.edit_players_warning_1"_s), m_editor.bookedPlayers(),
                                   app_colors::primary, i18n(u"booking.edit_players_warning_2"_s)));
    if (m_editor.showsWarning()) {
        QLabel* line =
            figureLine(u"teamsWarningLine"_s, i18n(u"booking.edit_players_warning_3"_s), m_editor.getTotalPlayers(),
                       tw_colors::red400, i18n(u"booking.edit_players_warning_4"_s));
        auto* box = new QWidget;
        box->setObjectName(u"teamsWarning"_s);
        box->setAttribute(Qt::WA_StyledBackground);
        ui::setBox(box, {.radius = 8, .border = tw_colors::red400});
        box->setLayout(ui::vbox({line}, {.margins = {12, 8, 12, 8}}));
        const int boxWidth = qMax(320, window()->width() / 2);
        box->setFixedWidth(boxWidth);
        // A box of fixed width centred in the column gets its height from its hint: the wrapped text
        // says how tall it is at the width it has.
        line->setMinimumHeight(line->heightForWidth(boxWidth - 24));
        m_column->addWidget(box, 0, Qt::AlignHCenter);
    }

    auto* grid = new QGridLayout;
    grid->setSpacing(12);
    int cell = 0;
    for (int i = 0; i < m_editor.entries().size(); ++i, ++cell) {
        const TeamEntry& entry = m_editor.entries()[i];
        auto* card = new QWidget;
        card->setObjectName(u"teamCard"_s);
        card->setProperty("key", entry.key);
        ui::setRole(card, "card");
        QPushButton* minusButton = stepButton(u"teamMinus"_s, u"−"_s, i);
        QPushButton* plusButton = stepButton(u"teamPlus"_s, u"+"_s, i);
        connect(minusButton, &QPushButton::clicked, this, [this, i] { minus(i); });
        connect(plusButton, &QPushButton::clicked, this, [this, i] { plus(i); });
        QLabel* count = ui::label(QString::number(entry.players), ui::TextRole::Body,
                                  {.objectName = u"teamPlayers"_s, .alignment = Qt::AlignCenter, .pixelSize = 28});
        card->setLayout(
            ui::vbox({ui::label(entry.name, ui::TextRole::Title,
                                {.objectName = u"teamName"_s, .alignment = Qt::AlignCenter, .pixelSize = 18}),
                      ui::Item(ui::hbox({ui::stretch(), minusButton, ui::Item(count, 1), plusButton, ui::stretch()},
                                        {.spacing = 12}))},
                     {.margins = {12, 12, 12, 12}, .spacing = 8}));
        grid->addWidget(card, cell / 3, cell % 3);
    }
    auto* add = new QPushButton(u"+"_s);
    add->setObjectName(u"addTeamButton"_s);
    add->setMinimumHeight(100);
    ui::setButtonColors(add, tw_colors::grey800, app_colors::white, {.pixelSize = 32});
    connect(add, &QPushButton::clicked, this, &ContainerChangeTeams::addTeam);
    grid->addWidget(add, cell / 3, cell % 3);
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
    m_column->addLayout(grid);
    m_column->addStretch();

    if (!m_editor.addInProgress()) {
        QList<QWidget*> leading;
        if (m_editor.canValidate()) {
            auto* validateButton = new QPushButton(i18n(u"general.validate_changes"_s));
            validateButton->setObjectName(u"validateTeamsButton"_s);
            ui::setButtonColors(validateButton, app_colors::primary, app_colors::white, {.pixelSize = 16});
            connect(validateButton, &QPushButton::clicked, this, &ContainerChangeTeams::validate);
            leading.append(validateButton);
        }
        m_column->addWidget(subViewBackCloseRow(m_onBack, m_onClose, leading));
    }
}

DialogBookingTeams::DialogBookingTeams(QJsonObject slotData, QJsonObject booking, QJsonArray subBookings,
                                       std::function<void()> onBack, std::function<void()> onClose, QWidget* parent)
    : BookingWorkPage(std::move(slotData), std::move(booking), onBack, onClose, false, parent),
      m_subBookings(std::move(subBookings)), m_onBack(onBack), m_onClose(onClose)
{
    setObjectName(u"teamsSubView"_s);
    load();
}

void DialogBookingTeams::showLoaded()
{
    auto* headers = new QWidget;
    headers->setObjectName(u"teamsHeaders"_s);
    headers->setLayout(ui::hbox({ui::Item(firstHeader(), 1), ui::Item(secondHeader(), 1), ui::Item(thirdHeader(), 1)},
                                {.margins = {12, 12, 12, 0}, .spacing = 16}));
    m_container = new ContainerChangeTeams(
        m_booking, m_subBookings, [this](const QByteArray& body) { save(body); }, m_onBack, m_onClose);
    ui::addItems(body(), {headers, ui::Item(m_container, 1)});
}

void DialogBookingTeams::save(const QByteArray& bodyText)
{
    runFor(
        this, saveTeams(getInString(m_booking, u"_id"), bodyText),
        [this](const std::optional<QJsonValue>& json) {
            if (ServerAnswer(json).accepted()) {
                alertBanner(i18n(u"general.update_done"_s), banner_colors::green);
                if (m_onClose)
                    m_onClose();
                return;
            }
            alertBanner(i18n(u"general.error_occurred"_s), banner_colors::redAccent);
            if (m_container)
                m_container->giveBack();
        },
        "teams save",
        [this] {
            alertBanner(i18n(u"general.error_occurred"_s), banner_colors::redAccent);
            if (m_container)
                m_container->giveBack();
        });
}
