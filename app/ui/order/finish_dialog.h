#pragma once
// The question asked once an order is paid: stay on the order or leave it. No title, no buttons of
// the frame and no close on a tap outside: one of the two tiles must be chosen.

#include "domain/domain_dialogs.h"
#include "ui/common/super_dialog.h"
#include "ui/common/tile_button.h"

#include <QCoroTask>

class QLabel;

// One of the dialog's two tiles: a glyph of the light icon font above a centred text.
class FinishTile : public TileButton
{
    Q_OBJECT
public:
    FinishTile(char32_t icon, const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class FinishDialog : public SuperDialog
{
    Q_OBJECT
public:
    // Result codes the dialog finishes with.
    static constexpr int kStay = 1;
    static constexpr int kLeave = 2;
    static constexpr char32_t kStayIcon = 62211;
    static constexpr char32_t kLeaveIcon = 62762;

    explicit FinishDialog(QWidget* parent = nullptr);

    // Opens the dialog over the app and completes with the tile chosen (a dialog closed otherwise,
    // say by a navigation, counts as staying).
    static QCoro::Task<FinishChoice> ask();
};
