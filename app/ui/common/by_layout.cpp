#include "ui/common/by_layout.h"

QWidget* orEmptyPage(QWidget* page)
{
    if (page)
        return page;
    auto* empty = new QWidget;
    empty->setObjectName(QStringLiteral("emptyPage"));
    return empty;
}

namespace detail {
QCoro::Task<int> noDialog() { co_return QDialog::Rejected; }
} // namespace detail
