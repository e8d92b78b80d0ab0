#pragma once
// How many seats an order takes: the counts from 1 to a maximum as a grid of three columns, the
// current count on the primary colour. A tap on a count answers it and closes the dialog; its close
// and validate buttons only close it (nothing chosen). With a maximum of 0 the grid is empty. The
// same dialog serves the order screen's and the payment page's seats control (both layouts) and a tap
// on a free table in the live view and on the live floor plan, whose callers act once it has closed:
//
//     const std::optional<int> seats = co_await DialogAssignSeats::ask(maximum, current);

#include "ui/common/super_dialog.h"

#include <QCoroTask>
#include <QSize>

#include <optional>

class DialogAssignSeats : public SuperDialog
{
    Q_OBJECT
public:
    static constexpr int kColumns = 3;
    static constexpr int kSpacing = 8;

    // `current`: the count drawn as chosen (0, or one above `maximum`, marks none).
    DialogAssignSeats(int maximum, int current, QWidget* parent = nullptr);

    // Opens the dialog over the main window; completes once it has closed, with the count tapped, or
    // nothing when it was closed without one.
    static QCoro::Task<std::optional<int>> ask(int maximum, int current);

Q_SIGNALS:
    void answered(int seats);

private:
    DialogAssignSeats(int maximum, int current, QSize content, QWidget* parent);
};
