#pragma once
// The card of one order: its summary, its lines and what is left to pay, with a drawer of actions
// behind it (show the order, its payments, its comments, send it to preparation). The card reads a
// record with display lines (an order fetched with fetchOrder, or prepared for the live view) and
// never writes into it; the actions run in the domain and outlive the card.
//
//     auto* card = new LiveCard(order);
//     card->setFixedWidth(300);

#include "core/colors.h"

#include <QFrame>
#include <QJsonObject>
#include <QStringList>
#include <QWidget>

class QPropertyAnimation;
class QVariantAnimation;

// The pulsing badge of an order whose lines wait for preparation.
class WaitingPreparationAlert : public QWidget
{
    Q_OBJECT
public:
    explicit WaitingPreparationAlert(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {40, 34}; }
    double scale() const { return m_scale; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVariantAnimation* m_animation;
    double m_scale = 1.0;
};

class LiveCard : public QFrame
{
    Q_OBJECT
public:
    explicit LiveCard(QJsonObject order, QWidget* parent = nullptr);

    // The preparation card's copy of an order: only its display lines waiting for preparation.
    static QJsonObject waitingCopy(const QJsonObject& order);

    const QJsonObject& order() const { return m_order; }

    // The footer: "leftToPayFormatted" on red while something is left to pay, an empty red band for an
    // order without lines, "order.status.completed" on green otherwise.
    struct Footer
    {
        QString text;
        Argb color;
    };
    static Footer footerOf(const QJsonObject& order);
    // The drawer's actions, in order: "live.show_order", "live.show_payments", "live.show_comments",
    // then "order.send_in_preparation" when a printable line is not printed yet.
    static QStringList drawerActionsOf(const QJsonObject& order);
    // Whether the card shows the waiting-preparation badge (also needs the live preparation setting).
    static bool showsWaitingBadge(const QJsonObject& order);

    bool drawerOpen() const { return m_drawerOpen; }
    void openDrawer();
    void closeDrawer();
    // Runs one of the drawer's actions (what its button does).
    void runAction(const QString& action);

Q_SIGNALS:
    void drawerChanged(bool open);

protected:
    // The preparation card: the waiting lines' copy in the summary and the lines, the validate button
    // as the footer; the drawer acts on the whole order.
    struct Preparation
    {};
    LiveCard(QJsonObject order, Preparation, QWidget* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect drawerGeometry(bool open) const;
    void buildDrawer();

    QJsonObject m_order;
    QWidget* m_summary = nullptr;
    WaitingPreparationAlert* m_alert = nullptr;
    QWidget* m_shade = nullptr;
    QFrame* m_drawer = nullptr;
    QPropertyAnimation* m_slide = nullptr;
    bool m_drawerOpen = false;
};

// An order's lines waiting for preparation, with a button that validates their preparation. A tap
// elsewhere opens the order card's drawer, whose actions act on the whole order.
class PreparationLiveCard final : public LiveCard
{
    Q_OBJECT
public:
    explicit PreparationLiveCard(QJsonObject order, QWidget* parent = nullptr);
};
