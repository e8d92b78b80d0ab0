#pragma once
// The large layout's editor of a package line of the order: the package's items with each present
// choice read back from the line's "sub_lines", in the package content view; validation sends each
// chosen item back (product items as line updates, rooms through their booking) and stops at the
// first request that does not go through, keeping the dialog open with the server's text.

#include "ui/common/super_dialog.h"

#include <QCoroTask>
#include <QJsonObject>

class PackageSelectionModel;
class QLabel;
class QStackedWidget;

class DialogOrderEditLinePackage : public SuperDialog
{
    Q_OBJECT
public:
    // `packageLine`: the order's display line ("package", "sub_lines").
    explicit DialogOrderEditLinePackage(QJsonObject packageLine, QWidget* parent = nullptr);
    PackageSelectionModel* model() const { return m_model; }

    // Opens the editor over the host window; true when every change went through.
    static QCoro::Task<bool> present(QJsonObject packageLine);

private:
    void onValidate();
    void setBusy(bool busy);

    PackageSelectionModel* m_model = nullptr;
    QStackedWidget* m_pages = nullptr;
    QLabel* m_message = nullptr;
};
