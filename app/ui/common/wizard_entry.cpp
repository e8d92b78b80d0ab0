#include "ui/common/wizard_entry.h"

#include "core/i18n.h"
#include "ui/common/dialog_header.h"
#include "ui/common/theme.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

SuperDialogOptions wizardDialogOptions()
{
    SuperDialogOptions options;
    options.showTitle = false;
    options.contentPadding = QMargins(12, 12, 12, 0);
    options.size = DialogSize::wizard();
    options.content = new QWidget;
    options.content->setObjectName(u"wizardContent"_s);
    options.closeLabel = i18n(u"general.cancel"_s);
    options.validateLabel = i18n(u"general.validate_selection"_s);
    options.closeAction = [] {};
    options.validateAction = [] {};
    return options;
}

QPushButton* wizardCloseIcon(const QString& name) { return ui::closeButton(name); }
