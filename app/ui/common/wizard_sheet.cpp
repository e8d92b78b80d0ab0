#include "ui/common/wizard_sheet.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/task.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/theme.h"
#include "ui/common/wizard_entry.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

WizardSheet::WizardSheet(const QString& objectName, QWidget* parent) : QWidget(parent)
{
    setObjectName(objectName);
    m_validate = new QPushButton(i18n(u"general.validate_selection"_s));
    m_validate->setObjectName(u"sheetValidate"_s);
    m_validate->setMinimumHeight(52);
    m_validate->setCursor(Qt::PointingHandCursor);
    ui::setRole(m_validate, "accent");
}

QWidget* WizardSheet::header(const QString& title)
{
    QPushButton* close = wizardCloseIcon(u"sheetCloseIcon"_s);
    QLabel* label = ui::label(
        title, ui::TextRole::Title,
        {.objectName = u"sheetTitle"_s, .alignment = Qt::AlignCenter, .pixelSize = 20, .weight = QFont::DemiBold});
    auto* row = new QWidget;
    row->setLayout(ui::hbox({close, ui::Item(label, 1), ui::space(48)}));
    connect(close, &QPushButton::clicked, this, [this] {
        if (!busy())
            Q_EMIT finished(false);
    });
    return row;
}

void WizardSheet::finishWith(QCoro::Task<bool> validation, const char* what)
{
    runFor(
        this, std::move(validation), [this](bool added) { Q_EMIT finished(added); }, what,
        [this] { Q_EMIT finished(false); });
}
