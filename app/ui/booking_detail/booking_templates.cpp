#include "ui/booking_detail/booking_templates.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "core/task.h"
#include "domain/booking_detail/booking_documents.h"
#include "ui/common/app_icons.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/loader.h"
#include "ui/common/look.h"
#include "ui/common/pdf_print.h"
#include "ui/common/theme.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Downloads the document and, when bytes came, hands them to the print step.
QCoro::Task<void> printDocument(BookingDocuments* documents, QString templateId, QString title)
{
    const std::optional<QByteArray> bytes = co_await documents->download(templateId);
    if (!bytes)
        co_return;
    co_await ui::printPdf(*bytes, title);
}

} // namespace

BookedDialogBookingTemplates::BookedDialogBookingTemplates(const QJsonObject& booking, const QJsonArray& templates,
                                                           QWidget* parent)
    : QWidget(parent), m_documents(new BookingDocuments(getInString(booking, u"_id"), templates, this))
{
    setObjectName(u"bookingTemplates"_s);
    auto* column = ui::vbox({ui::label(i18n(u"booking.documents"_s), ui::TextRole::Muted,
                                       {.objectName = u"documentsTitle"_s, .pixelSize = 12})},
                            {.spacing = 6});
    for (const QJsonValue& value : templates) {
        const QString id = getInString(value, u"_id");
        const QString name = getInString(value, u"name");
        auto* buttonSlot = ui::hbox({});
        m_buttonSlots.append(buttonSlot);
        auto* row = new QWidget;
        row->setObjectName(u"templateRow"_s);
        row->setProperty("templateId", id);
        row->setLayout(ui::hbox({ui::Item(ui::label(name, ui::TextRole::Body, {.objectName = u"templateName"_s}), 1),
                                 ui::Item(buttonSlot, 0)}));
        row->setProperty("templateName", name);
        column->addWidget(row);
    }
    setLayout(column);
    connect(m_documents, &BookingDocuments::changed, this, &BookedDialogBookingTemplates::showProgress);
    showProgress();
}

void BookedDialogBookingTemplates::showProgress()
{
    const bool busy = m_documents->printInProgress();
    for (int i = 0; i < m_buttonSlots.size(); ++i) {
        const QJsonValue value = m_documents->templates().at(i);
        QWidget* shown = nullptr;
        if (busy) {
            shown = new Loader(14);
            shown->setObjectName(u"templateLoader"_s);
        } else {
            auto* button = new QPushButton(app_icons::glyph(icons::print));
            button->setObjectName(u"printTemplateButton"_s);
            button->setFont(theme::iconFont(14));
            button->setFixedSize(36, 30);
            ui::setButtonColors(button, tw_colors::grey700, app_colors::white, {.padding = 0});
            const QString id = getInString(value, u"_id");
            const QString name = getInString(value, u"name");
            connect(button, &QPushButton::clicked, this, [this, id, name] { print(id, name); });
            shown = button;
        }
        shown->setFixedSize(36, 30); // a row keeps its height while its loader shows
        ui::replaceIn(m_buttonSlots[i], shown);
    }
}

void BookedDialogBookingTemplates::print(const QString& templateId, const QString& name)
{
    if (m_documents->printInProgress())
        return;
    runFor(
        this, printDocument(m_documents, templateId, name), [] {}, "print booking document");
}
