#pragma once
// The three blocks that head the booking detail and its sub-views: the room with the start time and
// date; the players, teams and terminal code; the order's reference with what is left to pay (or was
// paid), whose tap opens the order. They hold no state: a new block shows new values.

#include <QAbstractButton>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

class BookedDialogFirstHeaderBlock : public QWidget
{
    Q_OBJECT
public:
    BookedDialogFirstHeaderBlock(const QJsonValue& room, const QJsonObject& slotData, int valueSize, int labelSize,
                                 QWidget* parent = nullptr);
};

class BookedDialogSecondHeaderBlock : public QWidget
{
    Q_OBJECT
public:
    // Without `onEditTeams` the teams cell has no pencil.
    explicit BookedDialogSecondHeaderBlock(const QJsonObject& booking, std::function<void()> onEditTeams = {},
                                           QWidget* parent = nullptr);
    QPushButton* editTeamsButton() const { return m_editTeams; }

private:
    QPushButton* m_editTeams = nullptr;
};

// A tap anywhere opens the order through openBookingOrder: "/order" with that order when its fetch
// succeeded (the dialogs go with the old route), nothing otherwise.
class BookedDialogThirdHeaderBlock : public QAbstractButton
{
    Q_OBJECT
public:
    BookedDialogThirdHeaderBlock(const QJsonObject& order, qint64 leftToPayCents, int valueSize, int labelSize,
                                 const QString& leftToPayText, const QString& alreadyPaidText,
                                 QWidget* parent = nullptr);
    bool owing() const { return m_owing; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void open();

    QString m_orderId;
    bool m_owing = false;
};
