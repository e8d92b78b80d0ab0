#pragma once
// The order proof dialog, phone and large twins over one OrderProofState
// (app/domain/documents/order_proof.h): the choice between a detailed and a custom proof, the units to
// tick, the free text. Printing starts in the domain once the dialog has closed.

#include "ui/common/super_dialog.h"

#include <QCoroTask>

class LineUnitList;
class OrderProofState;
class QPlainTextEdit;
class QStackedWidget;
class TileButton;

class DialogPrintProofBase : public SuperDialog
{
    Q_OBJECT
public:
    ~DialogPrintProofBase() override;

    OrderProofState* state() const { return m_state; }

protected:
    // `share`: the content's part of the screen, in percent; `sideBySide`: the two tiles in a row.
    DialogPrintProofBase(OrderProofState* state, int share, bool sideBySide, QWidget* parent);

private:
    void rebuild();
    void print();

    OrderProofState* m_state;
    QStackedWidget* m_steps = nullptr;
    QWidget* m_choice = nullptr;
    LineUnitList* m_units = nullptr;
    QPlainTextEdit* m_text = nullptr;
};

namespace phone {
class DialogPrintProof final : public DialogPrintProofBase
{
    Q_OBJECT
public:
    explicit DialogPrintProof(QWidget* parent = nullptr);
};
} // namespace phone

namespace large {
class DialogPrintProof final : public DialogPrintProofBase
{
    Q_OBJECT
public:
    explicit DialogPrintProof(QWidget* parent = nullptr);
};
} // namespace large

class OrderDialogPrintProofController
{
public:
    // Opens the layout's proof dialog over the current order; completes when it has closed (the
    // printing it started goes on).
    static QCoro::Task<void> render();
};
