#pragma once
// Editing lines already on the current order: the large editor's state and request, the rules of the
// phone sheet (quantity mode, players of a booking, the line found again after a change) and the one
// reading of a change's answer that both share.

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

// How a change request ended. A refusal ("success" false) shows the server's "error" in the red
// banner; a failed request has shown its banner already.
struct LineChangeResult
{
    enum class Status { Done, Refused, NoAnswer };
    Status status = Status::Done;
    QString error;
    bool ok() const { return status == Status::Done; }
};
LineChangeResult readLineChangeAnswer(const std::optional<QJsonValue>& answer);

// ---- large editor ----

// The state of the product-line editor: start values from the line (the product's defaults only when
// the line has no attribute value), choices, and the request of the validation.
class EditLineProductModel : public QObject
{
    Q_OBJECT
public:
    explicit EditLineProductModel(QJsonObject line, QObject* parent = nullptr);

    const QJsonObject& line() const { return m_line; }
    // The catalogue product of the line (empty when the catalogue lacks it).
    const QJsonObject& product() const { return m_product; }
    int quantity() const { return m_quantity; }
    const QJsonObject& priceSelected() const { return m_price; }
    const QJsonArray& attributesSelected() const { return m_attributes; }
    bool productHasAttributes() const { return m_productHasAttributes; }
    bool isPickedUpLater() const { return m_pickedUpLater; }
    bool inProgress() const { return m_inProgress; }

    void tapAttribute(const QJsonObject& attribute, const QJsonObject& value, bool wasSelected);
    void setAttributeText(const QString& attributeId, const QString& text);
    void selectPrice(const QJsonObject& price);
    void setQuantity(int quantity);
    void setPickedUpLater(bool on);

    // The body of the update request (without "line_id", mode and serial, which editLineQty adds).
    QJsonObject updateBody() const;
    // Starts the request: an update, or the removal at quantity 0. Nothing while one runs.
    std::optional<QCoro::Task<LineChangeResult>> validate();
    // The request ended: after a failure the editor is usable again with the user's choices.
    void finish(const LineChangeResult& result);

Q_SIGNALS:
    void changed();

private:
    QJsonObject m_line;
    QJsonObject m_product;
    int m_quantity = 1;
    QJsonObject m_price;
    QJsonArray m_attributes;
    bool m_productHasAttributes = false;
    bool m_pickedUpLater = false;
    bool m_inProgress = false;
};

// Sends the editor's change: editLineQty "update" with `body`, or removeOrderLine at quantity 0.
QCoro::Task<LineChangeResult> sendEditedLine(QString lineId, QJsonObject body, int quantity);

// ---- phone sheet rules ----

namespace line_edit {

enum class LineKind { Product, Booking, Other };
LineKind lineKind(const QJsonObject& line);

// Whether the quantity-mode question is asked: a "single" product whose quantity is not lowered.
bool asksQuantityMode(const QJsonObject& line, int newQuantity);
// The request a quantity change makes once the question (if any) was answered: nothing for "cancel";
// "add" sends the added quantity; anything else (a dismissed question included) is an "update".
struct QuantityRequest
{
    QString mode;
    int quantity = 0;
};
std::optional<QuantityRequest> quantityRequest(const QJsonObject& line, int newQuantity, const QString& answer);

// The players of a booking, one {"_id": category, "value": count} per category in order of first
// appearance in its "players_category".
QJsonArray bookingPlayers(const QJsonObject& booking);
// The players a room starts with: one entry per allowed customer category with "default_players" above 0.
QJsonArray roomDefaultPlayers(const QJsonObject& room);
// {"_id", "value"} per category of `counts` (category -> count, in the given order) above 0.
QJsonArray playersFromCounts(const QList<QPair<QString, int>>& counts);

// The line found again in the refreshed order lines: a product line by "group_uuid" (the last of the
// group), else by "_id"; a booking line by its slot (the last line of `slotId`). Empty when none.
QJsonObject reboundLine(const QJsonArray& lines, const QJsonObject& edited, const QString& slotId = {});

} // namespace line_edit

// ---- phone sheet ----

// The sheet's copy of the line and the changes it sends at once, one at a time in the order they were
// asked for; after each change the copy is found again in the refreshed order.
class EditLineSheetModel : public QObject
{
    Q_OBJECT
public:
    // Asks the quantity-mode question; answers "add", "update", "cancel" or "" when dismissed.
    using AskMode = std::function<QCoro::Task<QString>()>;

    explicit EditLineSheetModel(QJsonObject line, AskMode askMode, QObject* parent = nullptr);
    ~EditLineSheetModel() override;

    const QJsonObject& line() const { return m_line; }
    line_edit::LineKind kind() const { return line_edit::lineKind(m_line); }
    QString title() const;
    // The catalogue product of a product line (the last record with that id).
    QJsonObject catalogueProduct() const;
    bool busy() const { return m_busy; }
    bool slotPickerOpen() const { return m_slotPicker; }

    void changeQuantity(int quantity);
    void changePrice(const QJsonObject& price);
    void tapAttribute(const QJsonObject& attribute, const QJsonObject& value, bool wasSelected);
    void typeAttribute(const QString& attributeId, const QString& text);
    void changePlayers(const QList<QPair<QString, int>>& counts);
    void chooseRoomAttribute(const QJsonObject& value, bool wasSelected);
    void typeRoomAttribute(const QString& attributeId, const QString& text);
    void openSlotPicker();
    void changeSlot(const QJsonObject& slot);

    // Whether changes are being sent or wait their turn.
    bool running() const { return m_running; }

Q_SIGNALS:
    void changed();
    void becameIdle();

private:
    using Change = std::function<QCoro::Task<void>()>;
    void enqueue(Change change);
    QCoro::Task<void> runQueue();
    void rebind(const QString& slotId = {});
    void setBusy(bool busy);
    QJsonObject roomAttributesMap() const;
    QCoro::Task<void> sendRoomAttributes(QJsonObject attributes);
    QCoro::Task<void> sendProductAttributes(QJsonArray attributes);

    QJsonObject m_line;
    AskMode m_askMode;
    bool m_busy = false;
    bool m_running = false;
    bool m_slotPicker = false;
    QList<Change> m_queue;
    std::shared_ptr<bool> m_alive;
};
