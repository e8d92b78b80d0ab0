#pragma once
// The gift-voucher dialog of an order line without its widgets: the line's vouchers (its own copies,
// rebuilt from the order's events and completed from the server one after the other), the selected
// voucher, the offered data being edited and its save, the e-mail and posting of a voucher, and
// whether its PDF is on the customer display. The order screen fetches the order itself when the
// dialog closes.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <array>
#include <optional>

class DocumentCast;

class DialogVoucherCustomizeState : public QObject
{
    Q_OBJECT
public:
    // The offered-data fields, in the save body's order.
    enum Field { By, To, FamilyName, GivenName, Message, Email, Street, PostalCode, Locality, FieldCount };

    DialogVoucherCustomizeState(QJsonObject order, QJsonObject line, QObject* parent = nullptr);

    // The line's vouchers as the order's events leave them: "giftVoucher_add" appends its
    // "event_result_data", "giftVoucher_remove" takes out the first voucher of the same reference;
    // events of other lines or types are skipped.
    static QJsonArray vouchersFromEvents(const QJsonObject& order, const QJsonObject& line);
    // The save body: "line_id", "method", the nine texts as typed, "phone_mobile" always empty.
    static QJsonObject saveBody(const QString& lineId, const QString& method,
                                const std::array<QString, FieldCount>& values);
    // The e-mail dialog's first address: the typed offered e-mail, else the order customer's.
    static QString emailProposal(const QString& offeredEmail, const QJsonObject& order);
    // The send mode's translation key ("voucher.email_me", …); empty for an unknown mode.
    static QString methodKey(const QString& method);

    const QJsonObject& order() const { return m_order; }
    const QJsonObject& line() const { return m_line; }
    const QJsonArray& vouchers() const { return m_vouchers; }
    const QString& selectedVoucher() const { return m_selected; }
    // The category of the line's product (its "color" heads the dialog); empty when unknown.
    const QJsonObject& productCategory() const { return m_category; }
    bool loaded() const { return m_loaded; }

    const QString& selectedMethod() const { return m_method; }
    void setSelectedMethod(const QString& method);
    const QString& value(Field field) const { return m_values[field]; }
    void setValue(Field field, const QString& text);
    const std::array<QString, FieldCount>& values() const { return m_values; }

    // Rebuilds the vouchers and completes each from GET /gift-vouchers/<id>, one after the other;
    // the first load also fills the fields from the line's offered data and selects the first
    // voucher. A selection made earlier survives.
    QCoro::Task<bool> loadVouchersData();
    // Another voucher: the customer display leaves the current PDF first.
    QCoro::Task<void> selectVoucher(QString id);

    // The requests of the dialog's buttons; true when the server accepted. A refusal shows
    // "general.error_occurred" and the server's error in red.
    QCoro::Task<bool> save();
    QCoro::Task<bool> sendByEmail(QString address);
    QCoro::Task<bool> confirmPosting();

    // The selected voucher's PDF bytes (print, display); nothing when none is selected or it failed.
    QCoro::Task<std::optional<QByteArray>> selectedPdf();

    // The selected voucher's PDF on the customer display, and back.
    bool castInProgress() const;
    QCoro::Task<void> cast();
    QCoro::Task<void> stopCast();

signals:
    void changed();
    // The selected voucher changed, or its document did (after a save, an e-mail or a posting):
    // the PDF is to be fetched again.
    void documentChanged();

private:
    QCoro::Task<bool> answered(QString path, QJsonObject body);

    QJsonObject m_order;
    QJsonObject m_line;
    QJsonObject m_category;
    QJsonArray m_vouchers;
    QString m_selected;
    QString m_method = QStringLiteral("email:me");
    std::array<QString, FieldCount> m_values;
    bool m_loaded = false;
    DocumentCast* m_cast;
};
