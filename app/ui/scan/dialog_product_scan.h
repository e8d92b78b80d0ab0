#pragma once
// The stock movement of a scanned product: a full-height sheet on the phone, a dialog of half the window
// on large devices, over one `DialogProductScanState`. Validating answers the movement's body and
// closes; the controller posts it afterwards:
//
//     co_await ProductScanDialogController::render(product);

#include "domain/scan/product_scan.h"
#include "ui/common/super_dialog.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QWidget>

class ChoiceTile;
class NumericKeyboard;
class QLabel;
class QPlainTextEdit;

// The parts both layouts arrange: kind tiles (their texts wrap and shrink to stay whole), comment,
// quantity box, keypad.
class ProductScanParts : public QObject
{
    Q_OBJECT
public:
    ProductScanParts(DialogProductScanState* state, bool phone, QObject* parent);

    QWidget* kinds = nullptr;
    QPlainTextEdit* comment = nullptr;
    QLabel* quantity = nullptr;
    NumericKeyboard* keypad = nullptr;

private:
    void refresh();

    DialogProductScanState* m_state;
    QHash<QString, ChoiceTile*> m_kindButtons;
};

namespace phone {
class DialogProductScan final : public QWidget
{
    Q_OBJECT
public:
    explicit DialogProductScan(QJsonObject product, QWidget* parent = nullptr);

    DialogProductScanState* state() const { return m_state; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void answered(const QJsonObject& body);

private:
    DialogProductScanState* m_state;
};
} // namespace phone

namespace large {
class DialogProductScan final : public SuperDialog
{
    Q_OBJECT
public:
    explicit DialogProductScan(QJsonObject product, QWidget* parent = nullptr);

    DialogProductScanState* state() const { return m_state; }

Q_SIGNALS:
    void answered(const QJsonObject& body);

private:
    DialogProductScan(QWidget* content, DialogProductScanState* state, QWidget* parent);
    DialogProductScanState* m_state;
};
} // namespace large

class ProductScanDialogController
{
public:
    // Opens the layout's twin (nothing on a model without a layout); a validated movement is posted
    // once it has closed.
    static QCoro::Task<void> render(QJsonObject product);
};
