#pragma once
// The frame the phone wizard sheets share (product, slot, package): the header with the round close
// icon and the centred title, the validate button, and the `finished(bool added)` signal that
// `presentWizard` (wizard_entry.h) awaits. The close icon finishes without addition unless the
// wizard is busy. Each sheet lays these out with its own body.

#include <QCoroTask>
#include <QWidget>

class QPushButton;

class WizardSheet : public QWidget
{
    Q_OBJECT
public:
    explicit WizardSheet(const QString& objectName, QWidget* parent = nullptr);

Q_SIGNALS:
    // The wizard is done: `added` when lines went into the cart.
    void finished(bool added);

protected:
    // The header row: the close icon ("sheetCloseIcon"), the title ("sheetTitle") and a space as wide
    // as the icon, so that the title stays centred.
    QWidget* header(const QString& title);
    // "sheetValidate", reading "general.validate_selection" until the sheet says otherwise.
    QPushButton* validateButton() const { return m_validate; }
    // Finishes with the answer of a validation that tells whether lines were added (without addition
    // when it failed).
    void finishWith(QCoro::Task<bool> validation, const char* what);

    // Whether a validation runs: the close icon does nothing then.
    virtual bool busy() const = 0;

private:
    QPushButton* m_validate = nullptr;
};
