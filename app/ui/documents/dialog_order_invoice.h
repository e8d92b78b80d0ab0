#pragma once
// The invoices of the current order (large layout): the customer data the invoices carry, the list of
// invoices, the selected one's PDF with its actions (validate, print, cast, e-mail, delete), and a
// further invoice. Its rules are InvoiceDialogState's (app/domain/documents/invoice_state.h).

#include <QCoroTask>
#include <QWidget>

#include <array>

class InvoiceDialogState;
class QLineEdit;
class QPushButton;
class ServerPdfPane;

namespace documents_ui {
class CountedTabs;
class DocumentList;
class ValueBox;
} // namespace documents_ui

class DialogOrderInvoice : public QWidget
{
    Q_OBJECT
public:
    explicit DialogOrderInvoice(QWidget* parent = nullptr);
    ~DialogOrderInvoice() override;

    InvoiceDialogState* state() const { return m_state; }
    ServerPdfPane* pane() const { return m_pane; }

    // Opens the dialog over the window and completes when it has closed; fires DialogOrderInvoiceClose
    // then.
    static QCoro::Task<void> present();

signals:
    void closeRequested();

private:
    void rebuild();
    void confirmValidate();
    void confirmRemove();
    void askEmail();

    InvoiceDialogState* m_state;
    documents_ui::CountedTabs* m_tabs = nullptr;
    documents_ui::DocumentList* m_list = nullptr;
    std::array<QLineEdit*, 11> m_fields{};
    QPushButton* m_save = nullptr;
    QPushButton* m_add = nullptr;
    documents_ui::ValueBox* m_total = nullptr;
    documents_ui::ValueBox* m_paid = nullptr;
    documents_ui::ValueBox* m_rest = nullptr;
    documents_ui::ValueBox* m_number = nullptr;
    ServerPdfPane* m_pane = nullptr;
    QPushButton* m_validate = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_cast = nullptr;
    QPushButton* m_email = nullptr;
    QPushButton* m_remove = nullptr;
};
