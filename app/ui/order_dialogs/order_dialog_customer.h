#pragma once
// The customer dialog: gives the order its customer (found on the server or typed), its customer's
// tags and its POS observations. It saves nothing: validation hands a result to the opener and closes.
//
//     const auto result = co_await OrderCustomerDialogController::render(inputs);
//     if (result)
//         fireAndForget(saveCustomerDialogResult(result->map, result->kind), "customer save");

#include "ui/common/super_dialog.h"
#include "ui/order_dialogs/order_dialog_customer_state.h"

#include <QCoroTask>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class JsonListModel;
class QPushButton;
class QStackedWidget;
class TagsGrid;

class OrderDialogCustomerBase : public SuperDialog
{
    Q_OBJECT
public:
    OrderDialogCustomerState* state() const { return m_state; }

Q_SIGNALS:
    // The dialog's answer, emitted once as the dialog closes.
    void answered(const CustomerDialogResult& result);

protected:
    OrderDialogCustomerBase(OrderCustomerDialogInputs inputs, int tagColumns, bool addFromEmail, QWidget* parent);

    // The parts the twins arrange.
    struct Parts
    {
        QWidget* menu = nullptr; // holder of the menu tiles
        QList<QPushButton*> tiles;
        QWidget* form = nullptr; // holder of the form's fields
        QLineEdit* familyName = nullptr;
        QLineEdit* givenName = nullptr;
        QCheckBox* emailSwitch = nullptr;
        QLineEdit* email = nullptr;
        QLineEdit* mobile = nullptr;
        QLineEdit* postalCode = nullptr;
        QComboBox* source = nullptr;
        QLineEdit* companyName = nullptr;
        QLineEdit* vatNumber = nullptr;
    };
    const Parts& parts() const { return m_parts; }
    // A caption above a field.
    static QWidget* captioned(const QString& captionKey, QWidget* field);

private:
    OrderDialogCustomerBase(OrderDialogCustomerState* state, int tagColumns, bool addFromEmail, QWidget* parent);
    static SuperDialogOptions frameOptions(QLabel* title, QWidget* content, QPushButton* loyalty);
    QWidget* makeForm(bool addFromEmail);
    QLineEdit* makeInput(OrderDialogCustomerState::Field field, const QString& objectName, const QString& captionKey);
    void onClose();
    void onValidate();
    void refresh();
    void refreshSearch();

    OrderDialogCustomerState* m_state;
    QLabel* m_title;
    QPushButton* m_loyalty;
    QStackedWidget* m_stack;
    Parts m_parts;
    QList<std::pair<QLineEdit*, OrderDialogCustomerState::Field>> m_inputs;
    QLineEdit* m_observations = nullptr;
    TagsGrid* m_tags = nullptr;
    QWidget* m_searchArea = nullptr;
    QLineEdit* m_searchInput = nullptr;
    QListView* m_results = nullptr;
    JsonListModel* m_found = nullptr;
    QPushButton* m_addFromEmail = nullptr;
    bool m_resultsOpen = false;
};

namespace phone {
class OrderDialogCustomer final : public OrderDialogCustomerBase
{
    Q_OBJECT
public:
    explicit OrderDialogCustomer(OrderCustomerDialogInputs inputs, QWidget* parent = nullptr);
};
} // namespace phone

namespace large {
class OrderDialogCustomer final : public OrderDialogCustomerBase
{
    Q_OBJECT
public:
    explicit OrderDialogCustomer(OrderCustomerDialogInputs inputs, QWidget* parent = nullptr);
};
} // namespace large

class OrderCustomerDialogController
{
public:
    // Opens the layout's dialog over the window and completes when it has closed: with the result the
    // user validated, or nothing (closed, a tap outside, no right to edit, or a model without a
    // layout, where nothing opens). The caller saves the result (saveCustomerDialogResult) after this
    // returns, so no request lives in the closed dialog. Openers pass the order's "locked" flag and
    // whether the user holds ("pos", "editOrder").
    static QCoro::Task<std::optional<CustomerDialogResult>> render(OrderCustomerDialogInputs inputs);
};
