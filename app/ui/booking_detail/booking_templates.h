#pragma once
// The booking's documents: one row per template with its print button. While a document is fetched
// every row shows the small loader and taps do nothing; the bytes then go to the one print step
// (ui::printPdf), which refuses what is not a PDF with the red banner.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QWidget>

class BookingDocuments;
class QBoxLayout;

class BookedDialogBookingTemplates : public QWidget
{
    Q_OBJECT
public:
    BookedDialogBookingTemplates(const QJsonObject& booking, const QJsonArray& templates, QWidget* parent = nullptr);

    BookingDocuments* documents() const { return m_documents; }

private:
    void print(const QString& templateId, const QString& name);
    void showProgress();

    BookingDocuments* m_documents = nullptr;
    QList<QBoxLayout*> m_buttonSlots;
};
