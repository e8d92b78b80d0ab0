#pragma once
// The add-package wizard's steps and validation, and the package-line editor's requests, over one
// PackageSelectionModel each.
//
// Adding: every item needs a complete choice; the sub-lines are priced by the server's estimate
// (product sub-lines first); a refusal adds nothing and keeps the wizard open with the server's text;
// a request that got no answer adds the package at 0, as the till must keep selling offline-ish.
//
// Editing: each chosen item goes back to the server in turn; the first failure stops the run and keeps
// the editor open with the server's text.

#include "domain/cart/linked_products.h"
#include "domain/packages/package_selection_model.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

struct PackageAddOutcome
{
    bool added = false;
    // The server's text when it refused the estimate.
    QString error;
    bool hasRoom = false;
};

// Prices `cartLine` (a package cart line, amount left aside) by the estimate of its sub-lines, adds it,
// then the linked products raised above 0. A refusal adds nothing and shows the server's text.
QCoro::Task<PackageAddOutcome> addPackageLines(QJsonObject cartLine, QJsonArray linked);

class AddPackageWizardModel : public QObject
{
    Q_OBJECT
public:
    enum class Step { Items, LinkedProducts };
    enum class ValidateAction { NextStep, Validate, Disabled };

    // Prepares the package's items from the catalogue boxes (the cached package is left as it is).
    AddPackageWizardModel(QJsonObject package, bool phone, QObject* parent = nullptr);

    PackageSelectionModel* selection() const { return m_selection; }
    const QJsonObject& package() const { return m_selection->package(); }
    bool isPhone() const { return m_selection->isPhone(); }
    Step step() const { return m_step; }
    bool hasLinkedProducts() const { return m_linked.offered(); }
    const QJsonArray& linkedProductsSelected() const { return m_linked.selections(); }
    bool inProgress() const { return m_inProgress; }
    // What stops the validation (a missing choice, a refusal); empty otherwise.
    const QString& message() const { return m_message; }

    void setLinkedQuantity(const QJsonValue& productId, int quantity);
    void setLinkedPickedUpLater(const QJsonValue& productId, bool on);
    void previousStep();

    ValidateAction validateAction() const;
    // Moves on, refuses with a message, or starts the adding and gives its task.
    std::optional<QCoro::Task<PackageAddOutcome>> validate();
    // The adding ended: a refusal gives control back with the server's text.
    void validationEnded(const PackageAddOutcome& outcome);

Q_SIGNALS:
    void changed();

private:
    PackageSelectionModel* m_selection = nullptr;
    Step m_step = Step::Items;
    LinkedProductsChoice m_linked;
    bool m_inProgress = false;
    QString m_message;
};

// ---- editing a package line of the order ----

// The package's items prepared as for adding, each with its present choice ("lineData") read back
// from the display line's "sub_lines". `package` is the catalogue's package record.
QJsonArray prepareEditItems(const QJsonObject& package, const QJsonObject& packageLine,
                            const packages::Catalogue& catalogue);

struct PackageEditRequest
{
    bool room = false;
    QString bookingId;
    QJsonObject body;
};
struct PackageEditPlan
{
    QList<PackageEditRequest> requests;
    // Why nothing can be sent (an item without a choice, a room that replaces a product, a room
    // without players); empty when the requests may go.
    QString refusal;
};
// The requests that save the selection, in item order: product items through the line update (with
// their quantity, identity and package keys), rooms through their booking. A room whose booking was
// not re-opened (no slot chosen) is left as it is.
PackageEditPlan planPackageEdit(const PackageSelectionModel& selection, const QJsonValue& orderId);

// Sends the requests one after the other; stops at the first one that fails or is refused and gives
// its text. Nothing when every request went through.
QCoro::Task<std::optional<QString>> sendPackageEdit(QList<PackageEditRequest> requests);
