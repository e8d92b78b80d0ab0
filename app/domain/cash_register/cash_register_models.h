#pragma once
// The cash register's pages as models without widgets: the actions page (the location shown, its
// movements, the posts of a movement and of a check), the X ticket page and the close of day. Each is a
// QObject with one `changed()`; its views only draw what it holds and call its actions.

#include "core/load_tag.h"
#include "core/net/request_keys.h"
#include "core/net/server_answer.h"
#include "domain/cash_register/cash_rules.h"

#include <QByteArray>
#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace cash {

// What became of a movement posted: the server's answer (nothing when none came), and whether it is to
// check (no answer said what was done: it may still land, and the cashier was told so).
struct MovementPosted
{
    ServerAnswer answer;
    bool toCheck = false;
};

// Prints a verification once the server took it: the printer pool or the printer channel, only when
// the printer says "Success".
QCoro::Task<void> printVerification(QJsonObject payments, QString observations);

class PaymentLocationActions : public QObject
{
    Q_OBJECT
public:
    enum class View { Loading, NoLocation, Failed, Ready };

    // Reads the list of locations and the device's own location from the config box.
    explicit PaymentLocationActions(QObject* parent = nullptr);

    // Chooses the first location (the device's own in the list, else the first of the list, else the
    // device's own record when there is no list) and loads it.
    void start();
    // Loads `location` (the shown one when left out) and makes it the shown one, then its movements.
    QCoro::Task<void> refetchState(std::optional<QJsonObject> location = std::nullopt);
    // Loads the shown location's movements; only the newest load's answer applies.
    QCoro::Task<void> loadMovements();
    // POST a movement (with "pos_serial_number" and a request key). Accepted: reloads.
    QCoro::Task<MovementPosted> postMovement(QJsonObject body);
    // POST a check ({"amount_details", "observations"}, with a request key). Accepted: prints, reloads.
    QCoro::Task<ServerAnswer> postVerification(QJsonObject amountDetails, QString observations);
    // Chooses a location of the drop-down by its "_id".
    void choose(const QString& id);
    // After a failure: the location again when none is shown yet, else its movements.
    void retry();

    View view() const { return m_view; }
    const QJsonArray& locations() const { return m_locations; }
    const QJsonObject& location() const { return m_location; }
    QString locationId() const;
    const QJsonValue& lastHistory() const { return m_lastHistory; }
    qint64 amountCents() const { return m_amount; }
    const QJsonArray& movements() const { return m_movements; }
    QDate movementsStart() const { return m_start; }
    // The drop-down: ("_id", text) per location in list order, "(Désactivée)" after a disabled one.
    std::vector<std::pair<QString, QString>> dropdownItems() const;
    bool canAddMovement() const { return m_locations.size() > 1; }

signals:
    void changed();

private:
    void setView(View view);

    QJsonArray m_locations;
    QJsonObject m_location;
    QJsonObject m_asked; // the location last asked for, kept for a retry
    QJsonValue m_lastHistory;
    qint64 m_amount = 0;
    QJsonArray m_movements;
    QDate m_start;
    View m_view = View::Loading;
    LoadTag m_movementsLoad;
    RequestKeys m_checkKeys;
};

// The X ticket page.
class XTicketModel : public QObject
{
    Q_OBJECT
public:
    // How the page hands PDF bytes to the print step (the ui's system dialog; a recorder in tests).
    using PdfSink = std::function<QCoro::Task<void>(QByteArray bytes, QString title)>;

    explicit XTicketModel(PdfSink sink, QObject* parent = nullptr);

    QDate selectedDate() const { return m_date; }
    void setSelectedDate(QDate date);
    bool filterOwn() const { return m_filterOwn; }
    void setFilterOwn(bool own);
    bool loading() const { return m_loading > 0; }

    QCoro::Task<void> printXTicket();
    QCoro::Task<void> pdfPayments();
    QCoro::Task<void> pdfSales();

signals:
    void changed();

private:
    QJsonValue serial() const;
    QCoro::Task<void> pdf(QString path, QJsonObject query, QString title);
    void busy(bool on);

    PdfSink m_sink;
    QDate m_date;
    bool m_filterOwn = false;
    int m_loading = 0;
};

// The "print_x_ticket" payload from the listing answer (see cash_rules.h for the groups).
QJsonObject xTicketPayload(const QJsonObject& listing, const QJsonValue& organization, const QString& deviceModel,
                           const QString& accountName, const QDateTime& now);

// The close of day.
class CloseDayModel : public QObject
{
    Q_OBJECT
public:
    enum class View { Loading, Closed, Open, Failed };

    explicit CloseDayModel(QObject* parent = nullptr);

    // Reads the device's location again (the stored one when that fails), then the day.
    QCoro::Task<void> start();
    QCoro::Task<void> fetchDayData();
    // POST the lock of the business day the page shows; a refusal shows the banner. When an answer
    // came, the day is read again (closed after a lock, as it stands after a refusal). Gives whether
    // an answer came.
    QCoro::Task<bool> closeDay();

    View view() const { return m_view; }
    QDate day() const { return m_day; }
    QString locationName() const;
    qint64 amountCents() const { return m_amount; }
    const QJsonArray& payments() const { return m_payments; }
    const QJsonArray& orders() const { return m_orders; }
    qint64 sumPayments() const { return m_sumPayments; }
    qint64 sumOrders() const { return m_sumOrders; }
    const std::vector<DayTile>& tiles() const { return m_tiles; }

signals:
    void changed();

private:
    // The device's location as the server holds it now; the one held when it cannot be read.
    QCoro::Task<void> readLocation();

    View m_view = View::Loading;
    QDate m_day;
    QJsonObject m_location;
    qint64 m_amount = 0;
    QJsonArray m_payments;
    QJsonArray m_orders;
    qint64 m_sumPayments = 0;
    qint64 m_sumOrders = 0;
    std::vector<DayTile> m_tiles;
    LoadTag m_load;
};

} // namespace cash
