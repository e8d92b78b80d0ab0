#pragma once
// The card payments this till is following: from the moment one is handed to its terminal until its
// attempt ends (a result, a refusal, an outcome told as unknown, or "finish later"). While one is
// followed, nothing may take its screen away: an order pushed to this till then waits, and opens once
// the last attempt has ended (see the real-time handlers), so that the wait, the terminal's time-out
// question and the outcome still come and name the payment's own order.

#include <functional>

// Held by an attempt for as long as it follows its payment.
class FollowedCardPayment
{
public:
    FollowedCardPayment();
    ~FollowedCardPayment();
    FollowedCardPayment(const FollowedCardPayment&) = delete;
    FollowedCardPayment& operator=(const FollowedCardPayment&) = delete;

private:
    int m_epoch;
};

// Whether a card payment is followed now.
bool cardPaymentFollowed();

// Runs `action` on a later turn of the loop once no card payment is followed (on the next turn when
// none is now). Actions run in the order given.
void afterFollowedCardPayments(std::function<void()> action);
