#pragma once
// The state and rules of the comments dialog, shared by its twins: the three tabs with their badges,
// the booking observations, the comment thread (loaded on explicit triggers, newest answer only) and
// the one-at-a-time sending of a new comment.

#include "core/load_tag.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <optional>

class DialogOrderCommentState final : public QObject
{
    Q_OBJECT
public:
    struct Tab
    {
        QString tab;      // "comment", "booking_comment", "order_comment"
        QString titleKey; // translation key of its title
        bool hasComment;  // the badge; may turn on, never off
    };
    struct BookingObservation
    {
        QString title;
        QString observations; // decoded
    };

    explicit DialogOrderCommentState(QJsonObject order, QObject* parent = nullptr);

    const QList<Tab>& tabs() const { return m_tabs; }
    const QList<BookingObservation>& bookingObservations() const { return m_bookings; }
    QString publicObservations() const; // decoded
    QString observations() const;       // decoded

    // The tab shown by the large layout; choosing "order_comment" loads the comments.
    const QString& activeTab() const { return m_activeTab; }
    void setActiveTab(const QString& tab);

    // Loads the comment thread; an answer older than the latest load is dropped.
    void loadComments();
    // The comments of the latest load; nothing while it runs or when it brought no answer.
    const std::optional<QJsonArray>& comments() const { return m_comments; }
    int listingsStarted() const { return m_listingsStarted; }

    // Sends the text as a new comment unless it is empty or one is being sent; on success the thread
    // loads again and `commentSent` fires (the field empties).
    void send(const QString& text);
    bool sending() const { return m_sending; }

    // "<full name> Le <date> <time>" of a comment, its time in Paris.
    static QString commentHeader(const QJsonObject& comment);

Q_SIGNALS:
    void changed();
    void commentSent();

private:
    QJsonObject m_order;
    QList<Tab> m_tabs;
    QList<BookingObservation> m_bookings;
    QString m_activeTab = QStringLiteral("comment");
    std::optional<QJsonArray> m_comments;
    LoadTag m_generation;
    int m_listingsStarted = 0;
    bool m_sending = false;
};
