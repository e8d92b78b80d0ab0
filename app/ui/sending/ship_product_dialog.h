#pragma once
// The ship date of an order line (the large order screen's truck action): a day and a time, each a box
// that opens its picker; "general.validate" gives them as the server reads them
// ("2024-03-07 14:05:00.000"), "general.cancel" gives nothing.

#include "domain/sending/sending_rules.h"
#include "ui/common/super_dialog.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class QPushButton;

class DialogShipProduct final : public SuperDialog
{
    Q_OBJECT
public:
    // `openedAt`: the Paris wall-clock day and time the dialog starts from (now on the app clock).
    explicit DialogShipProduct(const QDateTime& openedAt, QWidget* parent = nullptr);

    const ShipDateChoice& choice() const { return m_choice; }
    QPushButton* dateBox() const { return m_date; }
    QPushButton* timeBox() const { return m_time; }

    // The ship date chosen, nothing when cancelled.
    static QCoro::Task<std::optional<QString>> ask();

private:
    struct Parts
    {
        QWidget* content;
        QPushButton* date;
        QPushButton* time;
    };
    static Parts makeParts();
    DialogShipProduct(Parts parts, const QDateTime& openedAt, QWidget* parent);
    void refresh();
    void pickDate();
    void pickTime();

    ShipDateChoice m_choice;
    QPushButton* m_date;
    QPushButton* m_time;
};
