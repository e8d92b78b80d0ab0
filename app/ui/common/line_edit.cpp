#include "ui/common/line_edit.h"

#include "ui/common/theme.h"

#include <QLineEdit>

namespace ui {

QLineEdit* lineEdit(const LineEditOptions& options)
{
    auto* field = new QLineEdit(options.text, options.parent);
    if (!options.objectName.isEmpty())
        field->setObjectName(options.objectName);
    if (!options.placeholder.isEmpty())
        field->setPlaceholderText(options.placeholder);
    if (options.minimumHeight > 0)
        field->setMinimumHeight(options.minimumHeight);
    if (options.pixelSize > 0)
        field->setFont(theme::font(options.pixelSize));
    if (options.email)
        field->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    field->setClearButtonEnabled(options.clearButton);
    field->setReadOnly(options.readOnly);
    return field;
}

} // namespace ui
