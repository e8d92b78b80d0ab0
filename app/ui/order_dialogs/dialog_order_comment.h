#pragma once
// The comments dialog of an order: its public observations, the observations of its booked slots, and
// its observations with the comment thread, where a new comment is written. It returns nothing:
//
//     co_await OrderDialogCommentController::render(orderBox().get("order").toObject());

#include "ui/common/super_dialog.h"
#include "ui/order_dialogs/dialog_order_comment_state.h"

#include <QCoroTask>
#include <QHash>

class Badge;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

class DialogOrderCommentBase : public SuperDialog
{
    Q_OBJECT
public:
    DialogOrderCommentState* state() const { return m_state; }

protected:
    DialogOrderCommentBase(QJsonObject order, double screenShare, QWidget* parent);

    struct Parts
    {
        QWidget* content = nullptr;        // the twin sets its layout
        QHash<QString, QWidget*> pages;    // one per tab key
        QWidget* commentsLoader = nullptr; // shown while the thread loads
        QPushButton* close = nullptr;
    };
    const Parts& parts() const { return m_parts; }
    // A tab's title with its badge; the badge follows the state.
    QWidget* tabHeader(const DialogOrderCommentState::Tab& tab, Qt::Alignment alignment = Qt::AlignCenter);

private:
    struct Frame
    {
        QWidget* content;
    };
    DialogOrderCommentBase(Frame frame, QJsonObject order, double screenShare, QWidget* parent);
    QWidget* makeOrderCommentPage();
    void refresh();
    void fillRows();

    DialogOrderCommentState* m_state;
    Parts m_parts;
    QHash<QString, Badge*> m_badges;
    QWidget* m_rows = nullptr;
    QVBoxLayout* m_rowsBox = nullptr;
    QWidget* m_thread = nullptr;
    QPlainTextEdit* m_field = nullptr;
    QPushButton* m_send = nullptr;
    std::optional<QJsonArray> m_shown;
};

namespace phone {
class DialogOrderComment final : public DialogOrderCommentBase
{
    Q_OBJECT
public:
    explicit DialogOrderComment(QJsonObject order, QWidget* parent = nullptr);
};
} // namespace phone

namespace large {
class DialogOrderComment final : public DialogOrderCommentBase
{
    Q_OBJECT
public:
    explicit DialogOrderComment(QJsonObject order, QWidget* parent = nullptr);

private:
    void refreshTabs();
    QHash<QString, QPushButton*> m_tabButtons;
    QLabel* m_title = nullptr;
};
} // namespace large

class OrderDialogCommentController
{
public:
    // Opens the layout's dialog for `order` and completes once it has closed (at once, showing
    // nothing, on a model without a layout).
    static QCoro::Task<void> render(QJsonObject order);
};
