#pragma once
// The loyalty-card search dialog without its widgets: the sub-screen ("" the choice, "search",
// "create"), the search (one second after the last key on the app clock, the newest search wins),
// the picked card, the create form's switch and fields, and the create request. One state serves
// every layout.

#include "core/load_tag.h"
#include "domain/loyalty/loyalty_cards.h"

#include <QJsonArray>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <array>
#include <optional>

class DialogLoyaltyCardSearchState : public QObject
{
    Q_OBJECT
public:
    // The ten fields, in the keyboard toolbar's order after the search text.
    enum Field {
        Search,
        Reference,
        FamilyName,
        GivenName,
        Birthday,
        Email,
        Phone,
        Street,
        PostalCode,
        Locality,
        FieldCount
    };

    explicit DialogLoyaltyCardSearchState(QObject* parent = nullptr);

    const QString& activeAction() const { return m_activeAction; }
    void setActiveAction(const QString& action);
    // The title's key for the sub-screen.
    QString titleKey() const;

    // Each field's text, mirrored on every change.
    const QString& value(Field field) const { return m_values[field]; }
    void setValue(Field field, const QString& text);

    // The search: waits a second after the last change, then asks; the newest search's answer wins.
    void typeSearch(const QString& text);
    void searchNow(const QString& text);
    const QJsonArray& loyaltyCardsList() const { return m_cards; }
    bool searching() const { return m_searching; }
    // Picking a card empties the list and keeps its uuid (empty when the card has none).
    void pickCard(int row);
    const QString& selectedLoyaltyCard() const { return m_selected; }

    bool addExistCard() const { return m_addExistCard; }
    void setAddExistCard(bool on);
    // A scanned text's card number goes into the number field (an empty number empties it).
    void readScanResult(const QString& text);

    loyalty::CardForm form() const;
    // The create step: false with nothing sent when a required field is empty (the view shows
    // "loyalty.fields_warning"). Otherwise busy until the server answers: the new card's uuid, or
    // nothing with the server's error in `createError()` and the fields kept.
    bool createFormComplete() const { return loyalty::createFormComplete(form()); }
    QCoro::Task<std::optional<QString>> create();
    bool busy() const { return m_busy; }
    const QString& createError() const { return m_createError; }

signals:
    void changed();

private:
    QString m_activeAction;
    std::array<QString, FieldCount> m_values;
    QJsonArray m_cards;
    QString m_selected;
    bool m_addExistCard = false;
    bool m_searching = false;
    LoadTag m_searchGeneration;
    bool m_busy = false;
    QString m_createError;
};
