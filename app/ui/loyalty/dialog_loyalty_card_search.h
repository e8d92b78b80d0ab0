#pragma once
// The loyalty-card search dialog: a choice of three tiles (scan, search, create), the search of the
// organisation's cards, and the form of a new card. It answers the card to put on the order, or
// the scan to run once it has closed; `LoyaltyCardSearchDialogController::render` opens it and acts.

#include "ui/common/super_dialog.h"

#include <QCoroTask>

class DialogLoyaltyCardSearchState;
class JsonListModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;

// What the dialog hands its opener.
struct LoyaltyCardSearchAnswer
{
    bool scan = false; // the scan tile: scan once closed
    QString uuid;      // otherwise the card to put on the order
};

class DialogLoyaltyCardSearch : public SuperDialog
{
    Q_OBJECT
public:
    explicit DialogLoyaltyCardSearch(QWidget* parent = nullptr);

    DialogLoyaltyCardSearchState* state() const { return m_state; }

Q_SIGNALS:
    void answered(const LoyaltyCardSearchAnswer& answer);

private:
    struct Parts;
    DialogLoyaltyCardSearch(Parts* parts, QWidget* parent);
    QWidget* choicePage();
    QWidget* searchPage();
    QWidget* createPage();
    QLineEdit* field(int which, const QString& objectName);
    void refresh();
    void onClose();
    void onValidate();
    void scanCardNumber();

    DialogLoyaltyCardSearchState* m_state;
    QLabel* m_title;
    QWidget* m_content;
    QStackedWidget* m_pages = nullptr;
    JsonListModel* m_cards = nullptr;
    QListView* m_list = nullptr;
    QLabel* m_picked = nullptr;
    QCheckBox* m_switch = nullptr;
    QWidget* m_numberRow = nullptr;
    QList<std::pair<int, QLineEdit*>> m_fields;
    QString m_pickedLine;
};

class LoyaltyCardSearchDialogController
{
public:
    // Opens the dialog on the large and phone layouts (nothing elsewhere) and, once it has closed,
    // puts the chosen or created card on the order, or runs the scan of the bar.
    static QCoro::Task<void> render();
};
