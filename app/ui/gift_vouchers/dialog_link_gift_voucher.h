#pragma once
// The dialog that finds an existing gift voucher by its reference and hands its "_id" to the order
// screen, which links it to the selected line. At most one row is ticked; each answer of a search
// starts without one, and only the newest search's answer is shown.

#include "ui/common/super_dialog.h"

#include <QCoroTask>

#include <optional>

class GiftVouchers;
class QLineEdit;
class QTableView;

class DialogLinkGiftVoucher : public SuperDialog
{
    Q_OBJECT
public:
    explicit DialogLinkGiftVoucher(QWidget* parent = nullptr);

    // The ticked row among the rows shown; -1 for none.
    int selectedRow() const;

    // Opens the dialog; the chosen voucher's "_id" once it has closed by validate with a ticked row.
    static QCoro::Task<std::optional<QString>> ask();

Q_SIGNALS:
    void answered(const QString& voucherId);

private:
    DialogLinkGiftVoucher(QWidget* content, QWidget* parent);
    void search();
    void validate();

    QLineEdit* m_field = nullptr;
    GiftVouchers* m_rows = nullptr;
    QTableView* m_table = nullptr;
};
