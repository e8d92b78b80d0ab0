#pragma once
// The phone sheet that edits one line of the current order: a product line's price, quantity and
// attribute values, or a booking's slot, players and room attributes. Every change is sent at once
// (EditLineSheetModel); the sheet then shows the refreshed line and stays open until its close icon.
// A booking is shown with the room slot views: the slot card (a tap opens the day's slot picker), the
// players per customer category and the room attributes.

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QWidget>

class EditLineSheetModel;
class QLabel;
class QVBoxLayout;

class BuildBottomSheetContentEditLine : public QWidget
{
    Q_OBJECT
public:
    explicit BuildBottomSheetContentEditLine(QJsonObject line, QWidget* parent = nullptr);
    EditLineSheetModel* model() const { return m_model; }

    // Opens the sheet over the window; completes when its close icon was tapped, true when a change
    // was sent meanwhile (the caller refreshes its order view either way).
    static QCoro::Task<bool> present(QJsonObject line);

    // The players change of the categories view ({"players": {category id: count}}) as the counts the
    // model sends, in the order of the customer categories list, unlisted categories last.
    static QList<QPair<QString, int>> playerCounts(const QJsonObject& change);

Q_SIGNALS:
    // The sheet's answer as its close icon is tapped: whether a change was sent meanwhile.
    void answered(bool changed);

private:
    void rebuild();
    QWidget* productEditor();
    QWidget* bookingEditor();
    QWidget* slotPicker();

    EditLineSheetModel* m_model = nullptr;
    QLabel* m_title = nullptr;
    QVBoxLayout* m_bodyBox = nullptr;
    QWidget* m_body = nullptr;
    bool m_changed = false;
};
