#pragma once
// The dialogs that act on a line already on the current order (large layout), and the quantity-mode
// question both layouts ask for products sold one line per unit.

#include "ui/common/super_dialog.h"
#include "ui/product/product_choice_parts.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <utility>

class EditLineProductModel;
class QLabel;
class QStackedWidget;
class QPushButton;

// The editor of one product line: attributes, price, quantity and pick-up later, sent in one request
// on validation (quantity 0 removes the line). After a refusal or a failed request it stays open with
// the user's choices.
class DialogOrderEditLineProduct : public SuperDialog
{
    Q_OBJECT
public:
    explicit DialogOrderEditLineProduct(QJsonObject line, QWidget* parent = nullptr);
    EditLineProductModel* model() const { return m_model; }

    // Opens the editor for `line`; true once the change was accepted by the server (the order is
    // fetched again), false when the editor was closed.
    static QCoro::Task<bool> present(QJsonObject line);

private:
    void sync();
    void onValidate();

    EditLineProductModel* m_model = nullptr;
    ProductChoiceParts m_parts;
    QStackedWidget* m_pages = nullptr;
};

// Slice or split a line: a mode and a quantity typed on the keypad (at most 4 digits).
class DialogLineActions : public SuperDialog
{
    Q_OBJECT
public:
    explicit DialogLineActions(QWidget* parent = nullptr);
    const QString& mode() const { return m_mode; }
    const QString& typed() const { return m_typed; }

    // Asks the mode and quantity: {mode, quantity text}, or nothing when closed.
    static QCoro::Task<std::optional<std::pair<QString, QString>>> ask();
    // Asks, then posts the slice or split of `line` ("update_line_mode" the mode, "quantity") and
    // fetches the order; true after the request was sent, false when closed.
    static QCoro::Task<bool> present(QJsonObject line);

private:
    void sync();
    QString m_mode = QStringLiteral("slice");
    QString m_typed = QStringLiteral("0");
    QPushButton* m_slice = nullptr;
    QPushButton* m_split = nullptr;
    QLabel* m_help = nullptr;
    QLabel* m_display = nullptr;
};

// "Add a new line" / "change the line's quantity" / close: answers "add", "update" or "cancel"; an
// empty text when it was dismissed some other way (the callers then send an update).
class DialogAlertQuantityMode : public SuperDialog
{
    Q_OBJECT
public:
    explicit DialogAlertQuantityMode(QWidget* parent = nullptr);
    const QString& answer() const { return m_answer; }
    static QCoro::Task<QString> present();

Q_SIGNALS:
    // The dialog's answer, emitted once as it closes by one of its buttons.
    void answered(const QString& answer);

private:
    void answerAndClose(const QString& answer);

    QString m_answer;
};
