#pragma once
// The flows dialog of the large order screens: the title, a day bar and every offer room's flows of
// that day. A flow opens the offers wizard; once it ends, the wizard and this dialog close.

#include "ui/common/super_dialog.h"

#include <QCoroTask>
#include <QDateTime>

class DayHeader;
class PlanningFlowsView;

class DialogFlows : public SuperDialog
{
    Q_OBJECT
public:
    explicit DialogFlows(QWidget* parent = nullptr);
    const QDateTime& date() const { return m_date; }
    PlanningFlowsView* view() const { return m_view; }
    void setDate(const QDateTime& date);

private:
    QDateTime m_date;
    DayHeader* m_header = nullptr;
    PlanningFlowsView* m_view = nullptr;
};

// Opens the flows dialog; completes once it closed.
QCoro::Task<void> openFlowsDialog();
