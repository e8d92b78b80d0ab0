#pragma once
// The add-package wizard: the large layout's dialog (`DialogOrderAddPackage`) and the phone's sheet
// (`BuildBottomSheetContentAddPackage`, with `OrderBottomSheetPackageContent` as its item list and
// `OrderBottomSheetPackageAttributesContent` as the sheet that customises one choice), all over one
// AddPackageWizardModel. A validation prices the package and adds it; a refusal keeps the wizard open
// with its choices and the server's text.

#include "ui/common/super_dialog.h"
#include "ui/common/wizard_sheet.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QWidget>

class AddPackageWizardModel;
class PackageItemTiles;
class PackageSelectionModel;
class QLabel;
class QPushButton;
class QStackedWidget;
class LinkedProducts;

// Opens the wizard for the package `product` (the phone sheet when `phoneSheet`); true when the
// package line went into the cart.
QCoro::Task<bool> presentAddPackage(QJsonObject product, bool phoneSheet);

class DialogOrderAddPackage : public SuperDialog
{
    Q_OBJECT
public:
    explicit DialogOrderAddPackage(QJsonObject product, QWidget* parent = nullptr);
    AddPackageWizardModel* model() const { return m_model; }

private:
    void sync();
    void onValidate();
    void onClose();

    AddPackageWizardModel* m_model = nullptr;
    QStackedWidget* m_pages = nullptr;
    QLabel* m_message = nullptr;
};

// The phone's item list: tiles by item; a pick that needs customising opens the customisation sheet.
class OrderBottomSheetPackageContent : public QWidget
{
    Q_OBJECT
public:
    explicit OrderBottomSheetPackageContent(PackageSelectionModel* model, QWidget* parent = nullptr);
    PackageItemTiles* tiles() const { return m_tiles; }

private:
    PackageSelectionModel* m_model = nullptr;
    PackageItemTiles* m_tiles = nullptr;
};

// The customisation sheet of the model's current choice; its button closes it (every change is
// already in the model).
class OrderBottomSheetPackageAttributesContent : public QWidget
{
    Q_OBJECT
public:
    explicit OrderBottomSheetPackageAttributesContent(PackageSelectionModel* model, QWidget* parent = nullptr);

Q_SIGNALS:
    void done(bool validated);
};

class BuildBottomSheetContentAddPackage : public WizardSheet
{
    Q_OBJECT
public:
    explicit BuildBottomSheetContentAddPackage(QJsonObject product, QWidget* parent = nullptr);
    AddPackageWizardModel* model() const { return m_model; }

private:
    bool busy() const override;
    void sync();
    void onValidate();

    AddPackageWizardModel* m_model = nullptr;
    QStackedWidget* m_pages = nullptr;
    QLabel* m_message = nullptr;
    LinkedProducts* m_linked = nullptr;
};
