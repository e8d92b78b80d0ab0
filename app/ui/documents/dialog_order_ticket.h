#pragma once
// The admission tickets of one order line (large layout): their common validity dates, the list with
// each ticket's state, validation of one or all, cancellation, the selected ticket's PDF (print, cast)
// and one merged print of all. Its rules are LineTicketsState's (app/domain/documents/line_tickets.h).

#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QWidget>

class LineTicketsState;
class QPushButton;
class ServerPdfPane;

namespace documents_ui {
class CountedTabs;
class DocumentList;
class ValueBox;
} // namespace documents_ui

class DialogOrderTicket : public QWidget
{
    Q_OBJECT
public:
    DialogOrderTicket(QJsonObject order, QJsonObject line, const QString& initialTab, QWidget* parent = nullptr);
    ~DialogOrderTicket() override;

    LineTicketsState* state() const { return m_state; }
    ServerPdfPane* pane() const { return m_pane; }
    documents_ui::CountedTabs* tabs() const { return m_tabs; }

    // Opens the dialog over the window; completes when it has closed.
    static QCoro::Task<void> present(QJsonObject order, QJsonObject line, QString initialTab);

signals:
    void closeRequested();

private:
    void rebuild();
    void pickStart();
    void pickEnd();
    void confirm(const QString& titleKey, const QString& messageKey, const QString& name, int action);
    void printAll();

    LineTicketsState* m_state;
    documents_ui::CountedTabs* m_tabs = nullptr;
    documents_ui::DocumentList* m_list = nullptr;
    QPushButton* m_startDay = nullptr;
    QPushButton* m_endDay = nullptr;
    QPushButton* m_saveDates = nullptr;
    QPushButton* m_printAll = nullptr;
    QPushButton* m_validateMany = nullptr;
    documents_ui::ValueBox* m_amount = nullptr;
    documents_ui::ValueBox* m_start = nullptr;
    documents_ui::ValueBox* m_end = nullptr;
    documents_ui::ValueBox* m_players = nullptr;
    documents_ui::ValueBox* m_number = nullptr;
    ServerPdfPane* m_pane = nullptr;
    QPushButton* m_validateOne = nullptr;
    QPushButton* m_redeemOne = nullptr;
};
