#pragma once
// The route "/nepting-login": a status text over a spinner while the payment terminal is found and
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

// A turning arc in the primary colour.
class Spinner : public QWidget
{
    Q_OBJECT
public:
    explicit Spinner(int size = 48, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    int m_size;
    int m_angle = 0;
    int m_timer = 0;
};
