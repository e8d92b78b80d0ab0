#pragma once
// The proof of one payment of the current order: prints a receipt with a typed text, prints the card
// terminal's merchant and customer tickets, and has the server e-mail the customer ticket. One set of
// parts, arranged by the phone twin (one column, tiles leave the dialog open) and the large twin (one
// row, a print tile closes the dialog while the printing goes on).

#include "core/device.h"
#include "domain/payment/payment_proof.h"
#include "ui/common/super_dialog.h"
#include "ui/common/tile_button.h"

#include <QJsonObject>

#include <QCoroTask>

class QLineEdit;
class QPlainTextEdit;

// A rounded tile with an icon and two lines of text; while busy it shows the loading mark instead.
class ProofTile : public TileButton
{
    Q_OBJECT
public:
    ProofTile(char32_t glyph, QString top, QString bottom, QWidget* parent = nullptr);
    void setBusy(bool busy);
    bool busy() const { return m_busy; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    char32_t m_glyph;
    QString m_top;
    QString m_bottom;
    bool m_busy = false;
};

class PaymentProofContent : public QWidget
{
    Q_OBJECT
public:
    PaymentProofContent(QJsonObject payment, Layout layout, QWidget* parent = nullptr);

    bool sendInProgress() const { return m_sendInProgress; }
    // Starts the printing of the proof (empty kind) or a ticket; not waited for.
    void printTicket(const QString& kind);
    void sendEmail();

private:
    QJsonObject m_payment;
    QJsonObject m_order;
    Layout m_layout;
    ProofTickets m_tickets;
    bool m_sendInProgress = false;
    QLineEdit* m_email;
    QPlainTextEdit* m_proofText;
    ProofTile* m_sendTile;
};

namespace phone {
class DialogPrintPaymentProof : public SuperDialog
{
    Q_OBJECT
public:
    explicit DialogPrintPaymentProof(QJsonObject payment, QWidget* parent = nullptr);
};
} // namespace phone

namespace large {
class DialogPrintPaymentProof : public SuperDialog
{
    Q_OBJECT
public:
    explicit DialogPrintPaymentProof(QJsonObject payment, QWidget* parent = nullptr);
};
} // namespace large

class OrderPaymentDialogPrintProofController
{
public:
    // Shows the layout's twin over the window; completes when it has closed.
    static QCoro::Task<void> render(QJsonObject payment);
};
