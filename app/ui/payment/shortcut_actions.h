#pragma once
// The quick tiles of the large order screens' right-hand column (preparation, loyalty, flows, pay the
// whole rest by card or cash, other payments, refund an overpaid order), and the card tile the phone
// payment page shows on its own. The column holds no state: it reads the boxes when built.

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct ShortcutActionsOptions
{
    std::optional<qint64> leftToPay; // nothing: the new-order screen, no payment tiles
    std::function<void()> refresh;
    std::function<void()> preparation; // empty: no action
    std::function<void()> loyalty;     // empty: no loyalty tile
    std::function<void()> flows;
};

// Which tiles stand in the column, in order: "preparation", "loyalty", "flows", "card", "cash",
// "payments", "refund".
QStringList shortcutTiles(const ShortcutActionsOptions& options);

// What the column's tiles show: which tiles, the loyalty mark (the amount left is no text of theirs).
struct ShortcutColumnFacts
{
    QStringList tiles;
    bool loyaltyCard = false;
    bool operator==(const ShortcutColumnFacts&) const = default;
};
// Read now from the options and the order box.
ShortcutColumnFacts shortcutColumnFacts(const ShortcutActionsOptions& options);

class QBoxLayout;
class QPushButton;

class ShortcutActionsList : public QWidget
{
    Q_OBJECT
public:
    explicit ShortcutActionsList(ShortcutActionsOptions options, QWidget* parent = nullptr);
    ShortcutActionsList(ShortcutActionsOptions options, const ShortcutColumnFacts& facts, QWidget* parent = nullptr);
    const ShortcutColumnFacts& facts() const { return m_facts; }
    // Shows these tiles: a tile standing already with the same looks is kept, the others are made or
    // taken away; every tile acts on `options` from now on.
    void follow(ShortcutActionsOptions options, const ShortcutColumnFacts& facts);

private:
    struct Tile
    {
        QString name;
        bool loyaltyCard = false; // the colour of the preparation and loyalty tiles
        QPushButton* button = nullptr;
    };
    QPushButton* makeTile(const QString& name, bool loyaltyCard);

    ShortcutColumnFacts m_facts;
    // Read by the tiles when tapped: the callbacks and the amount left of the last update.
    std::shared_ptr<ShortcutActionsOptions> m_options;
    QBoxLayout* m_column = nullptr;
    std::vector<Tile> m_tiles;
};

// The card tile: pays what is left by card in one tap (or offers the stored terminal result first).
QWidget* createOrderShortcutCreditCard(std::function<void()> refresh);
// The card tile's tap: the order's rest read from the server now, less the card payments still pending
// (domain/payment/card_rest.h), charged on the terminal; nothing when nothing is left, a banner saying
// why when pending card payments take it all.
void payLeftByCard(std::function<void()> refresh);
// The cash tile's tap: the cash panel on its received-amount step, in a dialog, for the rest read from
// the server at the tap less the card payments still pending (as the card tile); a second tap while the
// rest is read or the dialog is open does nothing.
void payLeftInCash(std::function<void()> refresh);

// The column as the order screens place it: follows the order and its payments, with only the tiles
// whose presence or looks changed made again.
QWidget* createShortcutColumn(std::function<ShortcutActionsOptions()> options, QWidget* parent = nullptr);
