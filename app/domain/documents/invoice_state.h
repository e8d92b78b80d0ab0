#pragma once
// The invoice dialog's state without widgets: the order and its invoices as the boxes hold them, the
// selection, the customer form (filled once at opening, never refilled), the tab and buttons by state
// and rights, the requests and the cast of the shown invoice.

#include "domain/documents/document_cast.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <array>
#include <optional>

namespace invoices {

// The form's fields, in the order they are laid out.
enum Field {
    FamilyName,
    GivenName,
    Email,
    Mobile,
    Street,
    PostalCode,
    Locality,
    CompanyName,
    Service,
    Nin,
    VatNumber,
    FieldCount
};
struct FieldInfo
{
    const char16_t* labelKey;  // "customer.fields.…"
    const char16_t* orderPath; // where the order holds it
    const char16_t* name;      // object name of its text field
};
const FieldInfo& fieldInfo(Field field);
using Form = std::array<QString, FieldCount>;

// The form read from the order (empty texts for what it lacks).
Form formFromOrder(const QJsonObject& order);
// The customer map the save sends: every field as typed, the postal code in the address and under the
// user.
QJsonObject customerMap(const Form& form);

// The invoice of `invoices` whose "_id" is `id` (the last match), empty when none.
QJsonObject find(const QJsonArray& invoices, const QString& id);
bool isDraft(const QJsonObject& invoice);

struct Rights
{
    bool add = false;    // "addInvoice"
    bool edit = false;   // "editInvoice" (save, validate)
    bool remove = false; // "removeInvoice"
};
Rights currentRights();

// What the dialog offers for the selected invoice (empty when none is selected).
struct Buttons
{
    bool add = false;
    bool save = false;
    bool validate = false;
    bool print = false;
    bool email = false;
    bool remove = false;
    bool cast = false;
};
Buttons buttons(const QJsonObject& selected, const Rights& rights);

// The list tab with more than one invoice, the customer form otherwise.
int tabFor(const QJsonArray& invoices);

// The selection after an add: the answer's "invoice._id" when it names one, else the current one.
QString selectionAfterAdd(const QJsonValue& answer, const QString& current);

} // namespace invoices

class InvoiceDialogState : public QObject
{
    Q_OBJECT
public:
    // Reads the order and payment boxes.
    explicit InvoiceDialogState(QObject* parent = nullptr);

    const QJsonObject& order() const { return m_order; }
    const QJsonArray& invoices() const { return m_invoices; }
    const QString& selectedId() const { return m_selected; }
    QJsonObject selected() const { return invoices::find(m_invoices, m_selected); }
    int tab() const { return invoices::tabFor(m_invoices); }
    invoices::Buttons buttons() const { return invoices::buttons(selected(), m_rights); }
    const invoices::Form& form() const { return m_form; }
    void setField(invoices::Field field, const QString& text) { m_form[size_t(field)] = text; }
    // The e-mail dialog's address: the form's e-mail, else the order customer's.
    QString emailPrefill() const;
    // The order's paid and left figures as the payments box holds them; nothing when not in whole cents
    // (shown as a dash, as the payment page shows them).
    std::optional<qint64> alreadyPaid() const;
    std::optional<qint64> leftToPay() const;

    DocumentCast& cast() { return m_cast; }
    bool busy() const { return m_busy; }

    // A tap on a row: nothing for the selected invoice; another resets the display and selects it.
    bool select(const QString& invoiceId);

    // The requests; the confirmations are the caller's. Each gives whether the server accepted.
    QCoro::Task<bool> add();
    QCoro::Task<bool> validate();
    QCoro::Task<bool> remove();
    QCoro::Task<bool> sendEmail(QString to);
    QCoro::Task<bool> save();

signals:
    void changed();
    // The selected invoice's document must be loaded again (selection, add, validate, delete).
    void documentChanged();

private:
    QCoro::Task<std::optional<QJsonValue>> post(QString path, QJsonObject body);
    // Posts `body` to the selected invoice's `action`, then fetches the order again; true once accepted
    // (a refusal is said in a red banner).
    QCoro::Task<bool> postOnSelected(QString action, QJsonObject body = {});
    void reread();

    QJsonObject m_order;
    QJsonArray m_invoices;
    QString m_selected;
    invoices::Form m_form;
    invoices::Rights m_rights;
    bool m_busy = false;
    DocumentCast m_cast;
};
