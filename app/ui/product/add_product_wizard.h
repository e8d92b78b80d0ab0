#pragma once
// The add-product wizard: the large layout's two-step dialog (`DialogOrderAddProduct`) and the phone's
// one-page sheet (`BuildBottomSheetContentAddProcuct`, named so), both over one
// AddProductWizardModel. On validation the product line, priced by the server's estimate, and the
// linked products raised above 0 enter the cart; the wizard then closes.

#include "ui/common/super_dialog.h"
#include "ui/common/wizard_sheet.h"
#include "ui/product/product_choice_parts.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QWidget>

class AddProductWizardModel;
class QLabel;
class QStackedWidget;
class QPushButton;

// Opens the wizard for `product` (as a bottom sheet when `phoneSheet`). The sheet answers true when
// lines were added; the large dialog always answers false, so its opener runs no after-add action.
QCoro::Task<bool> presentAddProductWizard(QJsonObject product, bool phoneSheet);

class DialogOrderAddProduct : public SuperDialog
{
    Q_OBJECT
public:
    explicit DialogOrderAddProduct(QJsonObject product, QWidget* parent = nullptr);
    AddProductWizardModel* model() const { return m_model; }

private:
    void sync();
    void onValidate();
    void onClose();

    AddProductWizardModel* m_model = nullptr;
    ProductChoiceParts m_parts;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_header = nullptr;
    QLabel* m_summary = nullptr;
};

class BuildBottomSheetContentAddProcuct : public WizardSheet
{
    Q_OBJECT
public:
    explicit BuildBottomSheetContentAddProcuct(QJsonObject product, QWidget* parent = nullptr);
    AddProductWizardModel* model() const { return m_model; }

private:
    bool busy() const override;
    void sync();
    void onValidate();

    AddProductWizardModel* m_model = nullptr;
    ProductChoiceParts m_parts;
    QStackedWidget* m_pages = nullptr;
};
