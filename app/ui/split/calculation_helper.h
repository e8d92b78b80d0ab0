#pragma once
// The large payment page's calculation panel: a column of tiles picks the tool (free amount, equal
// shares, pay by lines, calculator) shown beside it; with the rights, a tile refunds an overpaid order
// and another opens the cash drawer. The shares tool hands its computed list to the end drawer, which
// slides in over the whole window.
//
// Selecting a tool makes it afresh: the state of the one shown before (typed shares, ticked lines,
// the calculator's log, a chosen payment mode) is discarded.

#include "core/colors.h"
#include "ui/common/tile_button.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class HelperEndDrawer;
class QVBoxLayout;

// A tool tile: an icon above its label; the selected tool's tile is a lighter grey, the one mark of
// the selection.
class HelperTile : public TileButton
{
    Q_OBJECT
public:
    static constexpr Argb kFill = tw_colors::grey800;
    static constexpr Argb kSelectedFill = tw_colors::grey600;

    HelperTile(char32_t glyph, QString label, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QString label() const { return m_label; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    char32_t m_glyph;
    QString m_label;
    bool m_selected = false;
};

class CalculationHelper : public QWidget
{
    Q_OBJECT
public:
    explicit CalculationHelper(QWidget* parent = nullptr);
    ~CalculationHelper() override;

    // "free_amount" (initial), "shares", "lines" or "calculator".
    QString selectedHelper() const { return m_selected; }
    // "shares" once the shares tool computed a list; empty before.
    QString drawerType() const { return m_drawerType; }
    const QList<qint64>& sharesPaymentsList() const { return m_shares; }

    // Shows that tool, made afresh.
    void selectHelper(const QString& helper);
    // The tool shown (nullptr for an unknown selection).
    QWidget* content() const { return m_content; }

    // What the shares tool hands over: the list is kept and the end drawer opens with it.
    void sharesComputed(const QList<qint64>& shares);
    // The end drawer with the shares last computed, over the whole window; nullptr while closed.
    HelperEndDrawer* drawer() const;
    void closeDrawer();

private:
    void buildTiles();
    void markSelection();
    QWidget* buildContent();
    void openDrawer();
    void refundTapped();
    void cashDrawerTapped();

    QString m_selected = QStringLiteral("free_amount");
    QString m_drawerType;
    QList<qint64> m_shares;
    QList<std::pair<QString, HelperTile*>> m_tiles;
    HelperTile* m_cashDrawerTile = nullptr;
    QVBoxLayout* m_contentBox = nullptr;
    QWidget* m_content = nullptr;
    QPointer<HelperEndDrawer> m_drawer;
};
