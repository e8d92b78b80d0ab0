#pragma once
// The parts the order document dialogs share: the frame at 99 % of the screen, the order header, the
// counted tabs, the value boxes, the list of documents (a JsonListModel under painted rows) and the
// close button.

#include "core/colors.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QListView>
#include <QString>
#include <QWidget>

#include <functional>

class JsonListModel;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;
class SuperDialog;

namespace documents_ui {

// The full-screen frame without title or action row around `content`.
SuperDialog* fullScreenDialog(QWidget* content, const QString& objectName);
// The order's "reference" over "order.order_number", 80 high.
QWidget* orderHeader(const QJsonObject& order);
// "general.close" on dark grey, for the bottom right.
QPushButton* closeButton(const QString& objectName);

// A value over its upper-cased label, 80 high; the value label is named `objectName`.
class ValueBox : public QWidget
{
    Q_OBJECT
public:
    ValueBox(const QString& labelText, const QString& objectName, QWidget* parent = nullptr);
    void setValue(const QString& text, Argb color = app_colors::white);
    void setAlert(bool alert);
    // The label under the value, upper-cased.
    void setCaption(const QString& text);
    QString value() const;

private:
    QLabel* m_value;
    QLabel* m_caption;
};

// Two tabs over their pages; the second carries a round badge with a count.
class CountedTabs : public QWidget
{
    Q_OBJECT
public:
    CountedTabs(const QString& first, QWidget* firstPage, const QString& second, QWidget* secondPage,
                QWidget* parent = nullptr);
    void setCount(int count);
    void setCurrent(int index);
    int current() const;
    QTabBar* bar() const { return m_bar; }

private:
    QTabBar* m_bar;
    QStackedWidget* m_pages;
};

// The list of documents: one painted row each (title, optional line under it, amount on the right),
// the selected one on grey 700. Roles are read from the records by the functions given.
struct RowTexts
{
    QString title;
    bool accent = false; // the title in the primary colour (a draft, a used ticket's line)
    QString sub;
    bool subAccent = false;
    QString amount;
};
class DocumentList : public QListView
{
    Q_OBJECT
public:
    DocumentList(std::function<RowTexts(const QJsonObject&)> texts, const QString& objectName,
                 QWidget* parent = nullptr);
    void setRecords(const QJsonArray& records, const QString& selectedId);
    JsonListModel* model() const { return m_model; }
    // The row drawn selected.
    const QString& selectedId() const { return m_selected; }
    RowTexts textsAt(int row) const;

signals:
    void picked(const QString& id);

private:
    JsonListModel* m_model;
    std::function<RowTexts(const QJsonObject&)> m_texts;
    QString m_selected;
};

} // namespace documents_ui
