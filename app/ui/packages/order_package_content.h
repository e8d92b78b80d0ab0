#pragma once
// The package views over one PackageSelectionModel: the editor of the current choice (product
// quantity, attribute values and pick-up later; or a room's slot, players and room attributes), the
// large layout's content (`OrderPackageContent`: summary strip, items panel, customisation panel, and
// the linked products of the wizard's second step) and the phone's item list. They show the model and
// forward taps; they keep no selection of their own.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>

class AddPackageWizardModel;
class GridCard;
class LinkedProducts;
class PackageSelectionModel;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

// The editor of the model's current choice. It is rebuilt when another choice becomes current, or
// when a room's slot is set or cleared; other changes are shown in place.
class PackageChoiceEditor : public QWidget
{
    Q_OBJECT
public:
    PackageChoiceEditor(PackageSelectionModel* model, bool phone, QWidget* parent = nullptr);
    void sync();

private:
    void rebuild();
    QString signature() const;

    PackageSelectionModel* m_model = nullptr;
    bool m_phone = false;
    QString m_signature;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_column = nullptr;
};

// One tile per entry of every item, by item: the large layout's items panel (four columns, an edit
// icon per chosen item) or the phone's list (three columns).
class PackageItemTiles : public QWidget
{
    Q_OBJECT
public:
    PackageItemTiles(PackageSelectionModel* model, bool phone, QWidget* parent = nullptr);
    void sync();
    GridCard* tile(qsizetype item, qsizetype entry) const;

Q_SIGNALS:
    // A tap that the model took as a pick (after the stock confirmation).
    void picked(qsizetype item, qsizetype entry);

private:
    PackageSelectionModel* m_model = nullptr;
    bool m_phone = false;
    bool m_displayStock = true;
    QList<QList<GridCard*>> m_tiles;
    QList<QPushButton*> m_editIcons;
};

class OrderPackageContent : public QWidget
{
    Q_OBJECT
public:
    // `wizard`: the add wizard (its step and linked products); null for the line editor (step "items").
    OrderPackageContent(PackageSelectionModel* model, AddPackageWizardModel* wizard, QWidget* parent = nullptr);

    PackageItemTiles* tiles() const { return m_tiles; }
    PackageChoiceEditor* editor() const { return m_editor; }

private:
    void sync();

    PackageSelectionModel* m_model = nullptr;
    AddPackageWizardModel* m_wizard = nullptr;
    QWidget* m_summaryRow = nullptr;
    QStackedWidget* m_pages = nullptr;
    PackageItemTiles* m_tiles = nullptr;
    QLabel* m_customTitle = nullptr;
    PackageChoiceEditor* m_editor = nullptr;
    LinkedProducts* m_linked = nullptr;
};
