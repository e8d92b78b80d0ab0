#pragma once
// The phone order screen ("/order" and "/order-create" on phones and small terminals): the order's
// bar, its summary card, its lines with their swipe actions (remove, discount, edit), the way to the
// add-line page and the order's amounts, in one column. A thin view over an OrderScreenModel of the
// phone kind; the cart is filled on the add-line page, never here.

#include <QWidget>

class OrderResumeDetails;
class OrderScreenModel;
class QBoxLayout;
class QPushButton;

namespace phone {

class OrderPage : public QWidget
{
    Q_OBJECT
public:
    explicit OrderPage(QWidget* parent = nullptr);
    ~OrderPage() override;

    OrderScreenModel* model() const { return m_model; }
    OrderResumeDetails* lines() const { return m_details; }

private:
    void onOrderChanged();
    void refreshCard();
    void refreshFoot();

    OrderScreenModel* m_model = nullptr;
    QBoxLayout* m_cardSlot = nullptr;
    OrderResumeDetails* m_details = nullptr;
    QPushButton* m_addProduct = nullptr;
    QWidget* m_foot = nullptr;
    QBoxLayout* m_footSlot = nullptr;
};

} // namespace phone
