#pragma once
// The admission tickets of one order line: gathered from the line and its sub-lines without
// duplicates, their redemption rules and row texts as pure functions, and the state of the tickets
// dialog (selection, dates, requests, cast) without widgets.

#include "domain/documents/document_cast.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <optional>

namespace line_tickets {

// The tickets of `line` then of each of its "sub_lines", from the order's "events" and the order box's
// "tickets" (`getTickets`); a ticket already listed is not listed again.
QJsonArray gather(const QJsonObject& order, const QJsonObject& line);

// "times_redeemed" below "max_redemptions", both 0 when missing (no maximum: fully validated).
bool hasRedemptionsLeft(const QJsonObject& ticket);
// Every ticket validated; true for no ticket.
bool allValidated(const QJsonArray& tickets);
// The ids of every ticket, and of the tickets with redemptions left, in list order.
QJsonArray ids(const QJsonArray& tickets);
QJsonArray idsLeft(const QJsonArray& tickets);

struct RowText
{
    QString reference;
    QString state; // "ticket.used" with its date and count, or "ticket.not_used"
    bool used = false;
    QString amount; // the absolute amount charged
};
RowText rowText(const QJsonObject& ticket);

// The dates body: "start" and "end" as "yyyy-MM-dd", "ticketIds" every ticket in list order.
QJsonObject datesBody(QDate start, QDate end, const QJsonArray& tickets);

} // namespace line_tickets

class LineTicketsState : public QObject
{
    Q_OBJECT
public:
    // `initialTab` "customize" opens the dates tab, anything else the list.
    LineTicketsState(QJsonObject order, QJsonObject line, const QString& initialTab, QObject* parent = nullptr);

    enum Tab { DatesTab = 0, ListTab = 1 };
    Tab initialTab() const { return m_initialTab; }

    const QJsonObject& order() const { return m_order; }
    const QJsonArray& tickets() const { return m_tickets; }
    const QString& selectedId() const { return m_selected; }
    QJsonObject selected() const;
    bool multipleValidation() const { return m_multiple; }
    // "ticket.validate_many" is offered: the setting is on and a ticket has redemptions left.
    bool offersValidateMany() const;
    // The shown start and end: read at opening and after a change of dates only.
    const QString& startedOn() const { return m_startedOn; }
    const QString& endedOn() const { return m_endedOn; }
    // The dates form's two days, Paris days of the first ticket's dates (today when missing).
    QDate formStart() const { return m_formStart; }
    QDate formEnd() const { return m_formEnd; }
    void setFormStart(QDate day);
    void setFormEnd(QDate day);

    DocumentCast& cast() { return m_cast; }
    bool busy() const { return m_busy; }
    bool printInProgress() const { return m_printing; }

    // A tap on a row: nothing for the selected ticket; another stops a running cast and selects it.
    // Gives whether the selection changed.
    bool select(const QString& ticketId);

    // The requests; each gives whether the server accepted (a refusal shows the red banner). The
    // confirmation is the caller's.
    QCoro::Task<bool> redeemSelected();
    QCoro::Task<bool> redeemAll();
    QCoro::Task<bool> unredeemSelected();
    // Refused before sending when the end is before the start (red banner); equal days are one day.
    QCoro::Task<bool> saveDates();
    // The merged PDF of every ticket; nothing when it did not come. `printInProgress` meanwhile.
    QCoro::Task<std::optional<QByteArray>> mergedPdf();
    void endPrint();

signals:
    void changed();
    // The selected ticket's document must be loaded again.
    void documentChanged();

private:
    QCoro::Task<bool> send(QString path, QJsonObject body);
    void refresh(bool readDates);
    void readDates();

    QJsonObject m_order;
    QJsonObject m_line;
    QJsonArray m_tickets;
    QString m_selected;
    QString m_startedOn;
    QString m_endedOn;
    QDate m_formStart;
    QDate m_formEnd;
    Tab m_initialTab = ListTab;
    bool m_multiple = false;
    bool m_busy = false;
    bool m_printing = false;
    DocumentCast m_cast;
};
