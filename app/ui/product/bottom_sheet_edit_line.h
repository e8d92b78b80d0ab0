#pragma once
// The phone sheet that edits one line of the current order: a product line's price, quantity and
// attribute values, or a booking's slot, players and room attributes. Every change is sent at once
// (EditLineSheetModel); the sheet then shows the refreshed line and stays open until its close icon.
// The booking parts are titled stand-ins until the room slot views exist.

#include <QCoroTask>
#include <QJsonObject>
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

Q_SIGNALS:
    void closeRequested();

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
