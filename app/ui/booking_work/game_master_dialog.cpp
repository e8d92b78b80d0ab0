#include "ui/booking_work/game_master_dialog.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "core/net/server_answer.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "domain/booking_detail/booking_work.h"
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
    SuperDialogOptions options;
    options.contentPadding = {15, 15, 15, 15};
    options.size = DialogSize{.width = {.share = 0.3}, .height = {.share = 0.5}};
    options.title = SuperDialog::titleLabel(i18n(u"booking.assign_gamemasters"_s));
    options.content = new QWidget;
    options.content->setObjectName(u"gameMasterContent"_s);
    // The save decides when the dialog closes.
    options.validateAction = [] {};
    return options;
}

} // namespace

BookingGameMasterDialog::BookingGameMasterDialog(QJsonObject openingMap, QJsonArray members, Callbacks callbacks,
                                                 QWidget* parent)
    : SuperDialog(frame(), parent), m_bookingId(getInString(openingMap, u"booking._id")),
      m_selection(gameMasterIds(openingMap.value(u"booking"_s).toObject())), m_callbacks(std::move(callbacks))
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
        connect(tick, &QCheckBox::toggled, this, [this, id](bool ticked) {
            m_selection = tickGameMaster(m_selection, id, ticked);
            if (m_callbacks.onTicked)
                m_callbacks.onTicked(m_selection);
        });
        column->addWidget(tick);
    }
    column->addStretch();
    rows->setLayout(column);
    auto* content = findChild<QWidget*>(u"gameMasterContent"_s);
    content->setLayout(ui::vbox({ui::Item(
        ui::scrollArea(rows, {.objectName = u"gameMasterScroll"_s, .horizontal = Qt::ScrollBarAlwaysOff, .bare = true}),
        1)}));
    connect(validateButton(), &QPushButton::clicked, this, &BookingGameMasterDialog::save);
}

void BookingGameMasterDialog::save()
{
    validateButton()->setEnabled(false);
    runFor(
        this, saveGameMasters(m_bookingId, m_selection),
        [this](const std::optional<QJsonValue>& json) {
            validateButton()->setEnabled(true);
            const ServerAnswer answer(json);
            if (answer.accepted()) {
                accept();
                if (m_callbacks.onSaved)
                    m_callbacks.onSaved();
                return;
            }
            // No answer at all was already reported by the client.
            if (answer.arrived())
                alertBanner(answer.error(), banner_colors::red);
        },
        "game masters save", [this] { validateButton()->setEnabled(true); });
}
