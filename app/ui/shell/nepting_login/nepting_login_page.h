#pragma once
// The route "/nepting-login": a status text over a busy ring while the payment terminal is found and
// logged in. The work itself is NeptingLoginFlow's; leaving the screen starts the log upload.

#include <QPointer>
#include <QString>
#include <QWidget>

class NeptingLoginFlow;
class QLabel;

class NeptingLoginPage : public QWidget
{
    Q_OBJECT
public:
    explicit NeptingLoginPage(QWidget* parent = nullptr);
    ~NeptingLoginPage() override;

    static bool validateMACAddress(const QString& text);
    static bool validateIP4Address(const QString& text);

    QString statusMessage() const;
    NeptingLoginFlow* flow() const;

private:
    QLabel* m_status = nullptr;
    QPointer<NeptingLoginFlow> m_flow;
};

// The page builder of "/nepting-login".
QWidget* buildNeptingLoginPage();
