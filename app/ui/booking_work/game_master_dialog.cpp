#include "ui/booking_work/game_master_dialog.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "core/net/server_answer.h"
#include "core/task.h"
#include "domain/booking_detail/booking_work.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/plain_text.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

using namespace Qt::StringLiterals;

namespace {

SuperDialogOptions frame()
{
    const QSize screen = SuperDialog::screenSize();
    SuperDialogOptions options;
    options.contentPadding = {15, 15, 15, 15};
    options.width = screen.width() * 30 / 100;
    options.height = screen.height() * 50 / 100;
    options.title = SuperDialog::titleLabel(i18n(u"booking.assign_gamemasters"_s));
    options.content = new QWidget;
    options.content->setObjectName(u"gameMasterContent"_s);
    // The save decides when the dialog closes.
    options.validateAction = [] {};
    return options;
}

} // namespace

BookingGameMasterDialog::BookingGameMasterDialog(QJsonObject booking, QJsonArray members, std::function<void()> onSaved,
                                                 QWidget* parent)
    : SuperDialog(frame(), parent), m_booking(std::move(booking)), m_selection(gameMasterIds(m_booking)),
      m_onSaved(std::move(onSaved))
{
    setObjectName(u"gameMasterDialog"_s);
    auto* rows = new QWidget;
    rows->setObjectName(u"gameMasterRows"_s);
    auto* column = ui::vbox({}, {.spacing = 4});
    for (const QJsonValue& member : members) {
        const QString id = getInString(member, u"_id");
        auto* tick = new QCheckBox(ui::plainButtonText(getInString(member, u"user.name.full")));
        tick->setObjectName(u"gameMasterTick"_s);
        tick->setProperty("memberId", id);
        tick->setMinimumHeight(40);
        tick->setChecked(m_selection.contains(id));
        connect(tick, &QCheckBox::toggled, this,
                [this, id](bool ticked) { m_selection = tickGameMaster(m_selection, id, ticked); });
        column->addWidget(tick);
    }
    column->addStretch();
    rows->setLayout(column);
    m_error = ui::label(QString(), ui::TextRole::Error, {.objectName = u"gameMasterError"_s});
    m_error->hide();
    auto* content = findChild<QWidget*>(u"gameMasterContent"_s);
    content->setLayout(ui::vbox(
        {ui::Item(ui::scrollArea(
                      rows, {.objectName = u"gameMasterScroll"_s, .horizontal = Qt::ScrollBarAlwaysOff, .bare = true}),
                  1),
         m_error},
        {.spacing = 8}));
    connect(validateButton(), &QPushButton::clicked, this, &BookingGameMasterDialog::save);
}

void BookingGameMasterDialog::save()
{
    validateButton()->setEnabled(false);
    m_error->hide();
    runFor(
        this, saveGameMasters(getInString(m_booking, u"_id"), m_selection),
        [this](const std::optional<QJsonValue>& json) {
            validateButton()->setEnabled(true);
            const ServerAnswer answer(json);
            if (answer.accepted()) {
                accept();
                if (m_onSaved)
                    m_onSaved();
                return;
            }
            if (answer.arrived()) {
                m_error->setText(answer.error());
                m_error->show();
            }
        },
        "game masters save", [this] { validateButton()->setEnabled(true); });
}
