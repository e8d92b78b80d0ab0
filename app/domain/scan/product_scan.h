#pragma once
// The stock movement of a scanned product: the kind ("in", "out" or "diff"), the quantity typed on the
// keypad (digits only, at most nine, so it is always a whole number the server reads), the comment;
// `addStockMovement` posts it once the dialog has closed and reports the outcome in a banner.

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

class DialogProductScanState : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxDigits = 9;

    explicit DialogProductScanState(QJsonObject product, QObject* parent = nullptr);

    const QJsonObject& product() const { return m_product; }
    QString productName() const;

    QString stockMovementType() const { return m_type; }
    void setStockMovementType(const QString& type);
    QString customLineQty() const { return m_quantity; }
    // A digit replaces the initial "0"; past nine digits a key is ignored.
    void pressKey(const QString& key);
    void clear();
    QString comment() const { return m_comment; }
    void setComment(const QString& comment) { m_comment = comment; }

    // {"type", "quantity" (a number), "description"} as typed.
    QJsonObject body() const;

Q_SIGNALS:
    void changed();

private:
    QJsonObject m_product;
    QString m_type = QStringLiteral("in");
    QString m_quantity = QStringLiteral("0");
    QString m_comment;
};

// POST "/pos/products/<id>/stock-movements" with `body`, then a green "stock.movement_added" or the
// red "error" of the answer; nothing more when the request got no answer (already reported).
QCoro::Task<void> addStockMovement(QString productId, QJsonObject body);
