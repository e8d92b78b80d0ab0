#pragma once
// One line of the local cart as the cart panel shows it: a quantity badge, the line's name with its
// details (attributes, date, players, package content) and its amount. The texts come from
// `cartLineText`, which reads the line and the catalogue and never writes into the line.

#include <QAbstractButton>
#include <QJsonObject>
#include <QString>
#include <QStringList>

class QLabel;

struct CartLineText
{
    QString name;
    QStringList details;
};

// The name and detail rows of a cart line.
CartLineText cartLineText(const QJsonObject& line);
// A date-time as the cart rows write it: "MMMEd" then "jm" in the current language; empty when invalid.
QString cartDateText(const QDateTime& when);

class CartLine : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CartLine(const QJsonObject& line, bool selected = false, QWidget* parent = nullptr);

    const QJsonObject& line() const { return m_line; }
    // Shows another state of the line; the texts are worked out again only when the line changed.
    void setLine(const QJsonObject& line);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    QSize sizeHint() const override;

Q_SIGNALS:
    // The up (-1) or down (+1) arrow was pressed on the focused row.
    void stepFocus(int step);

protected:
    void paintEvent(QPaintEvent* event) override;
    // The quantity badge only shows the quantity: a press on it is no tap on the row.
    bool hitButton(const QPoint& pos) const override;
    void mousePressEvent(QMouseEvent* event) override;
    // Up and down step to the neighbouring row, Enter and Return select the line.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();

    QJsonObject m_line;
    bool m_selected = false;
    QLabel* m_quantity = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_details = nullptr;
    QLabel* m_amount = nullptr;
};
