#pragma once
// The account tiles of the PIN login screen, in a scrolling grid of one (phone) or two (large)
// columns. Each tile is 3.618 times as wide as it is high and selects its account when tapped.

#include <QJsonObject>
#include <QList>
#include <QScrollArea>
#include <QWidget>

class LoginPageState;
class QGridLayout;

class AccountTile : public QWidget
{
    Q_OBJECT
public:
    AccountTile(const QJsonObject& account, QWidget* parent = nullptr);

    const QJsonObject& account() const { return m_account; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QJsonObject m_account;
    bool m_selected = false;
    bool m_pressed = false;
};

class AccountGrid : public QScrollArea
{
    Q_OBJECT
public:
    static constexpr double kTileRatio = 3.618;

    AccountGrid(LoginPageState* state, int columns, QWidget* parent = nullptr);

    const QList<AccountTile*>& tiles() const { return m_tiles; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void sizeTiles();

    LoginPageState* m_state;
    int m_columns;
    QList<AccountTile*> m_tiles;
};
