#pragma once
// The catalogue's one-line search field with its clear control (the icon font's xmark) at its end.

#include <QWidget>

class QLineEdit;
class QToolButton;

class CatalogueSearchField : public QWidget
{
    Q_OBJECT
public:
    CatalogueSearchField(const QString& label, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QString text() const;
    // Sets the text without reporting it as typed.
    void setTextQuietly(const QString& text);

Q_SIGNALS:
    void textEdited(const QString& text);
    // The clear control was pressed while the field held text (it is empty now).
    void cleared();

private:
    QLineEdit* m_field;
    QToolButton* m_clear;
};
