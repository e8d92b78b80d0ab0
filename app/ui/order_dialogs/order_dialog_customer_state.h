#pragma once
// The state and rules of the customer dialog, shared by its phone and large twins: the views (action
// menu, customer form, tags, observations), the eight inputs, the customer search, the e-mail switch,
// the source choice and the working tag list, and the validation that builds the result handed to the
// opener. Layout-free: the twins only arrange the parts that show it.

#include "core/load_tag.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// What the dialog hands its opener: the result map and its kind ("customer", "tags", "observations").
struct CustomerDialogResult
{
    QJsonObject map;
    QString kind;
};

// What the opener passes.
struct OrderCustomerDialogInputs
{
    QJsonObject order;     // the order the dialog works for ("pos_observations", "loyalty_card")
    QJsonValue customer;   // the order's "customer" record, or null
    bool locked = false;   // a locked order hides the customer search
    bool canEdit = true;   // without the right to edit orders every input is read-only and nothing is handed
    QString defaultAction; // the view to open on; empty: the action menu
};

class OrderDialogCustomerState final : public QObject
{
    Q_OBJECT
public:
    enum Field { Observations, CompanyName, CompanyVat, FamilyName, GivenName, Email, Mobile, PostalCode };
    static constexpr int kFieldCount = 8;

    explicit OrderDialogCustomerState(OrderCustomerDialogInputs inputs, QObject* parent = nullptr);

    // Views: "" the action menu, "search" the customer form, "pos_observations", "tags"; any other
    // text shows the form.
    const QString& activeAction() const { return m_activeAction; }
    void setActiveAction(const QString& action);
    bool showsMenu() const { return m_activeAction.isEmpty(); }
    bool showsForm() const;
    // The translation key of the title for the view shown.
    QString titleKey() const;
    // The menu's tiles, in order: {action, label key}.
    QList<std::pair<QString, QString>> menuTiles() const;
    // The loyalty-card prefill is offered on the form opened as "search" of an order with a card.
    bool offersLoyaltyCard() const;
    // The customer search is offered unless the order is locked or the user may not edit.
    bool offersSearch() const { return !m_inputs.locked && m_inputs.canEdit; }
    bool editable() const { return m_inputs.canEdit; }
    bool counterCustomer() const { return m_counterCustomer; }

    // Inputs.
    const QString& text(Field field) const { return m_texts[field]; }
    void setText(Field field, const QString& text);
    bool customerEmailActivated() const { return m_customerEmailActivated; }
    void setCustomerEmailActivated(bool on);
    const QStringList& allowedCustomerSource() const { return m_allowedCustomerSource; }
    const QString& customerSourceSelected() const { return m_customerSourceSelected; }
    void setCustomerSourceSelected(const QString& source);
    bool isNoEmailCustomer() const { return m_isNoEmailCustomer; }
    const QString& currentCustomerEmail() const { return m_currentCustomerEmail; }

    // Fills the customer inputs from a record (nothing: empties them), as at opening and on a pick.
    void setControllerText(const QJsonValue& record);

    // Tags.
    const QJsonArray& currentCustomerTags() const { return m_currentCustomerTags; }
    const QJsonArray& tagCatalogue() const { return m_tagCatalogue; }
    // A tap on a tag: removes every equal entry when it was selected, appends it otherwise.
    void tapTag(const QJsonValue& id, bool wasSelected);

    // The customer search: typing waits one second after the last key before asking the server; only
    // the newest search's answer is shown.
    void typeSearch(const QString& text);
    void searchNow(const QString& text);
    const QString& searchText() const { return m_searchText; }
    bool searching() const { return m_searching; }
    const QJsonArray& customersList() const { return m_customersList; }
    // A finished search of a non-empty text that found nothing.
    bool searchFoundNothing() const { return !m_searching && m_searched && m_customersList.isEmpty(); }
    void pickCustomer(int row);
    // The typed search text becomes the e-mail, with the switch on.
    void addFromEmail();
    // "name - e-mail - mobile" of a record, as the search rows and the picked field show it.
    static QString customerLine(const QJsonValue& record);

    // Prefills the inputs from the order's loyalty card.
    void loadLoyaltyCard();

    // The result for the view shown; nothing (with a red banner when the customer form is not valid,
    // from the action menu as well) when the dialog may not hand one.
    std::optional<CustomerDialogResult> validate() const;
    // The "customer" map built from the form.
    QJsonObject customerResult() const;
    // Whether an e-mail passes the check. Only the beginning is tested, as the server's own forms do.
    static bool emailLooksValid(const QString& email);

Q_SIGNALS:
    void changed();

private:
    // The translation key of what the customer form lacks; empty when it is valid.
    QString formWarning() const;

    OrderCustomerDialogInputs m_inputs;
    QString m_activeAction;
    bool m_counterCustomer = false;
    QJsonArray m_tagCatalogue;
    QStringList m_allowedCustomerSource;
    QString m_customerSourceSelected;
    std::array<QString, kFieldCount> m_texts;
    bool m_customerEmailActivated = false;
    bool m_isNoEmailCustomer = false;
    QString m_currentCustomerEmail;
    QJsonArray m_currentCustomerTags;

    QString m_searchText;
    QJsonArray m_customersList;
    LoadTag m_searchGeneration;
    bool m_searching = false;
    bool m_searched = false;
};
