#pragma once
// The gift-voucher dialog of an order line: on the left the line's product, the customisation tab
// (send mode, who offers it to whom, the message, the recipient) and the list of its vouchers; on the
// right the line's prices and send mode and the selected voucher's PDF with its print, display,
// e-mail and posting buttons.

#include "ui/common/super_dialog.h"
#include "ui/documents/server_pdf_pane.h"

#include <QCoroTask>
#include <QJsonObject>

#include <array>

class DialogVoucherCustomizeState;
class DashboardStatsCard;
class JsonListModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

class DialogVoucherCustomize : public SuperDialog
{
    Q_OBJECT
public:
    // `initialTab` "customize" opens the customisation tab, anything else the list.
    DialogVoucherCustomize(QJsonObject order, QJsonObject line, const QString& initialTab, QWidget* parent = nullptr);

    DialogVoucherCustomizeState* state() const { return m_state; }

    // Opens the dialog over the window and completes when it has closed.
    static QCoro::Task<void> present(QJsonObject order, QJsonObject line, QString initialTab);

private:
    struct Parts;
    DialogVoucherCustomize(Parts* parts, QJsonObject order, QJsonObject line, const QString& initialTab,
                           QWidget* parent);
    void fillCustomizePage();
    void addListPage();
    void fillSummaryRow(QWidget* row);
    void addPaneButtons();
    void refresh();
    void refreshCustomizePage();
    void fillFieldsOnce();
    void runPrint();
    void runCast();
    void askEmail();
    void askPosting();

    DialogVoucherCustomizeState* m_state;
    QWidget* m_root;
    QLabel* m_heading = nullptr;
    QStackedWidget* m_tabs = nullptr;
    std::array<QPushButton*, 2> m_tabButtons{};
    QLabel* m_badge = nullptr;
    QWidget* m_customizePage = nullptr;
    QComboBox* m_method = nullptr;
    QList<std::pair<int, QWidget*>> m_fields;
    QWidget* m_postFields = nullptr;
    QPushButton* m_save = nullptr;
    JsonListModel* m_vouchers = nullptr;
    QListView* m_list = nullptr;
    DashboardStatsCard* m_sendMode = nullptr;
    ServerPdfPane* m_pane = nullptr;
    QString m_paneDocument; // the voucher whose PDF the pane was given
    QPushButton* m_cast = nullptr;
    bool m_filled = false;
};
