#pragma once
// The culture-pass panel: a booking code, typed or scanned, paid as one payment of the booking's price.
// The validate button is off while an attempt runs; a booking validated but not recorded is kept, and
// the button then records it again without validating the code a second time.

#include "ui/payment/payment_openers.h"

#include <QJsonObject>
#include <QWidget>

class QLineEdit;
class QPushButton;

class PaymentPassculture : public QWidget
{
    Q_OBJECT
public:
    explicit PaymentPassculture(PassCulturePanelOptions options, QWidget* parent = nullptr);

    bool attemptInProgress() const { return m_inProgress; }
    // A validated booking whose recording failed (empty otherwise).
    const QJsonObject& unrecordedMap() const { return m_unrecorded; }

    void processPassCulture();
    void readScanResult(const QString& scanned);

private:
    void scan();
    void refresh();

    PassCulturePanelOptions m_options;
    QLineEdit* m_code;
    QPushButton* m_validate;
    QPushButton* m_scan;
    QJsonObject m_unrecorded;
    bool m_inProgress = false;
};
