#pragma once
// The one way to make a one-line text field: the options the screens set on their fields, in one
// place, so that a field looks and behaves the same in every dialog.
//
//     m_email = ui::lineEdit({.objectName = u"proofEmail"_s, .text = email,
//                             .placeholder = i18n(u"payment.customer_email"_s), .minimumHeight = 40, .email = true});

#include <QString>

class QLineEdit;
class QWidget;

namespace ui {

struct LineEditOptions
{
    QString objectName;
    QString text;
    QString placeholder;
    int minimumHeight = 0; // 0: the style's height
    int pixelSize = 0;     // 0: the application's text size
    bool email = false;    // the on-screen keyboard's email keys
    bool clearButton = false;
    bool readOnly = false;
    QWidget* parent = nullptr;
};

QLineEdit* lineEdit(const LineEditOptions& options = {});

} // namespace ui
