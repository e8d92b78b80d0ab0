#pragma once
// The cart panel: its header (back, title, reset), the cart's lines, the total and the validate
// button. It follows the cart box: on each change only the rows whose line changed are redrawn, rows
// are added or taken away at the end, and the selection the screen gives is drawn on the line of the
// same "__uuid". Validating creates the order when there is none and fires `CartSave`; the button
// stays disabled while a validation or a hand-over runs.

#include "domain/cart/cart_validation.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

struct CartOptions
{
    bool showHeader = true;
    bool showValidate = true;
    bool showWhenEmpty = true;
    // "expanded": every line is a CartExpandedLine; anything else: selectable compact lines.
    QString displayMode = QStringLiteral("none");
    std::function<void(QJsonObject line)> onLineTap;
    std::function<void()> onBack;
    // Asked before a new order is made by the validation (nothing asked when unset).
    AssignResource assignResource;
};

class Cart : public QWidget
{
    Q_OBJECT
public:
    explicit Cart(CartOptions options, QWidget* parent = nullptr);

    void setSelectedLine(const QJsonObject& line);
    QPushButton* validateButton() const { return m_validate; }
    // The lines read at the last rebuild (what validation sends).
    const QJsonArray& lines() const { return m_lines; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Brings the rows up to the cart box; a panel hidden inside its page (the order column covers it)
    // only notes that it is behind and catches up when it is shown again.
    void rebuild();
    void updateValidate();
    void validate();
    void scrollToBottom();

    CartOptions m_options;
    QJsonArray m_lines;
    QString m_selectedUuid;
    bool m_validating = false;
    bool m_behind = false;
    QWidget* m_frame = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_rowsHost = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QList<QWidget*> m_rowWidgets;
    QStringList m_rowKeys; // what each row is kept by (see rebuild)
    QLabel* m_total = nullptr;
    QPushButton* m_validate = nullptr;
};
