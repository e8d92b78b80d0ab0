#pragma once
// The room offers wizard: a full-screen dialog (usable at phone size) over one OffersWizardModel.
// Step "offer": the day bar, the room's flows, the chosen flow's offers with a tag filter; step
// "options": room attributes and linked products. The footer shows the persons, the live estimate and
// the two step controls. The wizard never closes itself: it reports its end with its answer
// (`answered`), and the opener closes it.

#include "ui/common/super_dialog.h"

#include <QCoroTask>
#include <QJsonObject>

#include <functional>

class DayHeader;
class LinkedProducts;
class OffersWizardModel;
class QLabel;
class QPushButton;
class QStackedWidget;
class RoomFlows;
class RoomOffers;

class DialogOrderAddOffers : public SuperDialog
{
    Q_OBJECT
public:
    DialogOrderAddOffers(QJsonObject room, QJsonObject slot, QJsonObject product, QWidget* parent = nullptr);
    OffersWizardModel* model() const { return m_model; }

Q_SIGNALS:
    // The wizard's answer: false when the user closed or cancelled, true once lines were added to the
    // cart.
    void answered(bool added);

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void sync();
    void syncTags();
    void rebuildOptions();
    void onLeft();
    void onRight();

    OffersWizardModel* m_model = nullptr;
    DayHeader* m_dayHeader = nullptr;
    QLabel* m_dayAlone = nullptr;
    QStackedWidget* m_steps = nullptr;
    QWidget* m_flowsHolder = nullptr;
    RoomFlows* m_flows = nullptr;
    QStackedWidget* m_offersArea = nullptr;
    RoomOffers* m_offers = nullptr;
    QWidget* m_tagColumn = nullptr;
    QWidget* m_options = nullptr;
    QWidget* m_attributesPanel = nullptr;
    LinkedProducts* m_linked = nullptr;
    QLabel* m_persons = nullptr;
    QLabel* m_estimate = nullptr;
    QPushButton* m_left = nullptr;
    QPushButton* m_right = nullptr;
    QStringList m_shownTags;
    QString m_shownFilter;
    QJsonObject m_shownAttributes;
    bool m_started = false;
    bool m_ended = false;
};

// Opens the wizard for `room` (with `slot` chosen at once when given, and the `product` that opened
// it); when it reports its end, awaits `onDone` (may be empty) and then closes it. True when it added
// lines.
QCoro::Task<bool> openOffersWizard(QJsonObject room, QJsonObject slot, QJsonObject product,
                                   std::function<QCoro::Task<void>(bool added)> onDone = {});
