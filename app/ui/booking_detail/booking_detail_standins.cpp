#include "ui/booking_detail/booking_detail_standins.h"

#include "core/i18n.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/super_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

using namespace Qt::StringLiterals;

QWidget* bookedSubView(BookedDialogModes::Content content, const BookedSubViewArguments& arguments)
{
    QString titleKey;
    QString name;
    switch (content) {
    case BookedDialogModes::Content::Attachments:
        titleKey = u"booking.attachments"_s;
        name = u"attachmentsSubView"_s;
        break;
    case BookedDialogModes::Content::SessionForm:
        titleKey = u"booking.session_form"_s;
        name = u"sessionFormSubView"_s;
        break;
    case BookedDialogModes::Content::NfcTags:
        titleKey = u"booking.nfc_tags"_s;
        name = u"nfcTagsSubView"_s;
        break;
    case BookedDialogModes::Content::Teams:
        titleKey = u"booking.edit_teams"_s;
        name = u"teamsSubView"_s;
        break;
    case BookedDialogModes::Content::Slot:
    case BookedDialogModes::Content::Empty: {
        auto* empty = new QWidget;
        empty->setObjectName(u"emptySubView"_s);
        return empty;
    }
    }
    auto* view = new QWidget;
    view->setObjectName(name);
    auto* back = new QPushButton(i18n(u"general.back"_s));
    back->setObjectName(u"subViewBackButton"_s);
    ui::setRole(back, "grey700");
    const std::function<void()> onBack = arguments.onBack;
    QObject::connect(back, &QPushButton::clicked, view, [onBack] {
        if (onBack)
            onBack();
    });
    view->setLayout(
        ui::vbox({ui::label(i18n(titleKey), ui::TextRole::Title,
                            {.objectName = u"subViewTitle"_s, .alignment = Qt::AlignCenter, .pixelSize = 24}),
                  ui::label(i18n(u"booking.not_available_yet"_s), ui::TextRole::Muted,
                            {.objectName = u"subViewText"_s, .alignment = Qt::AlignCenter}),
                  ui::stretch(), ui::Item(back, 0, Qt::AlignLeft)},
                 {.margins = {24, 24, 24, 24}, .spacing = 12}));
    return view;
}

QCoro::Task<void> openBookingGameMasterDialog(QJsonObject, std::function<void()>)
{
    auto* dialog = new SuperDialog({.title = SuperDialog::titleLabel(i18n(u"booking.edit_game_masters"_s)),
                                    .content = ui::label(i18n(u"booking.not_available_yet"_s), ui::TextRole::Muted),
                                    .showValidate = false},
                                   hostWindow());
    dialog->setObjectName(u"gameMasterDialog"_s);
    co_await showDialog(dialog);
}
