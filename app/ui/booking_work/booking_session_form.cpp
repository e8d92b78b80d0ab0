#include "ui/booking_work/booking_session_form.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/net/checked_post.h"
#include "core/net/server_answer.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/line_edit.h"
#include "ui/common/look.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

using namespace Qt::StringLiterals;

namespace {

const char* const kStatusKeys[] = {"booking.session_status_present", "booking.session_status_briefing",
                                   "booking.session_status_in_game", "booking.session_status_debriefing",
                                   "booking.session_status_finished"};

QLineEdit* numberField(const QString& name, const QString& text, const QString& label)
{
    QLineEdit* field = ui::lineEdit({.objectName = name, .text = text, .placeholder = label, .minimumHeight = 44});
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    // Whole numbers of at most 6 digits.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,6}"_s), field));
    return field;
}

QWidget* labelled(const QString& label, QWidget* field)
{
    auto* box = new QWidget;
    box->setLayout(ui::vbox({ui::label(label, ui::TextRole::Muted, {.pixelSize = 13}), field}, {.spacing = 4}));
    return box;
}

} // namespace

BuildSessionForm::BuildSessionForm(QJsonObject booking, std::function<void(const QJsonObject&)> onSaved,
                                   QWidget* parent)
    : QWidget(parent), m_booking(std::move(booking)), m_onSaved(std::move(onSaved))
{
    setObjectName(u"sessionForm"_s);
    const SessionFormValues start = sessionFormStart(m_booking);

    m_status = new QComboBox;
    m_status->setObjectName(u"sessionStatus"_s);
    m_status->setMinimumHeight(44);
    m_status->setPlaceholderText(i18n(u"booking.session_status"_s));
    for (int i = 0; i < sessionStatuses().size(); ++i)
        m_status->addItem(i18n(QString::fromLatin1(kStatusKeys[i])), sessionStatuses()[i]);
    m_status->setCurrentIndex(int(sessionStatuses().indexOf(start.status)));

    m_minutes = numberField(u"sessionMinutes"_s, start.minutes, i18n(u"booking.session_time_minute"_s));
    m_seconds = numberField(u"sessionSeconds"_s, start.seconds, i18n(u"booking.session_time_second"_s));
    m_points = numberField(u"sessionPoints"_s, start.points, i18n(u"booking.session_points"_s));
    m_success = new QCheckBox(i18n(u"booking.is_session_success"_s));
    m_success->setObjectName(u"sessionSuccess"_s);
    m_success->setChecked(start.success);
    m_rating = new QCheckBox(i18n(u"booking.is_session_rating"_s));
    m_rating->setObjectName(u"sessionRating"_s);
    m_rating->setChecked(start.ratingGameMaster);
    m_save = new QPushButton(i18n(u"general.save_changes"_s));
    m_save->setObjectName(u"sessionSaveButton"_s);
    m_save->setMinimumHeight(48);
    ui::setButtonColors(m_save, app_colors::primary, app_colors::white, {.pixelSize = 16});
    connect(m_save, &QPushButton::clicked, this, &BuildSessionForm::save);

    QLabel* colon = ui::label(u":"_s, ui::TextRole::Body, {.pixelSize = 24, .wordWrap = false});
    setLayout(ui::vbox({m_status,
                        ui::Item(ui::hbox({ui::Item(labelled(i18n(u"booking.session_time_minute"_s), m_minutes), 1),
                                           ui::Item(colon, 0, Qt::AlignBottom),
                                           ui::Item(labelled(i18n(u"booking.session_time_second"_s), m_seconds), 1)},
                                          {.spacing = 8})),
                        labelled(i18n(u"booking.session_points"_s), m_points), m_success, m_rating, ui::space(8),
                        m_save, ui::stretch()},
                       {.margins = {4, 12, 4, 4}, .spacing = 12}));
}

SessionFormValues BuildSessionForm::values() const
{
    SessionFormValues values;
    values.status = m_status->currentIndex() >= 0 ? m_status->currentData().toString() : QString();
    values.minutes = m_minutes->text();
    values.seconds = m_seconds->text();
    values.points = m_points->text();
    values.success = m_success->isChecked();
    values.ratingGameMaster = m_rating->isChecked();
    return values;
}

void BuildSessionForm::save()
{
    const SessionFormValues typed = values();
    const std::optional<QJsonObject> body = sessionFormBody(typed);
    if (!body)
        return;
    m_save->setEnabled(false);
    runFor(
        this, saveSessionInformations(getInString(m_booking, u"_id"), *body),
        [this, typed](const std::optional<QJsonValue>& json) {
            m_save->setEnabled(true);
            const ServerAnswer answer(json);
            if (!acceptedElseBanner(answer, banner_colors::redAccent))
                return;
            alertBanner(i18n(u"general.update_done"_s), banner_colors::green);
            m_booking = bookingWithSession(m_booking, typed);
            if (m_onSaved)
                m_onSaved(m_booking);
        },
        "session save", [this] { m_save->setEnabled(true); });
}
