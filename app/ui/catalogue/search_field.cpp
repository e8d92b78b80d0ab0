#include "ui/catalogue/search_field.h"

#include "ui/common/icons.h"
#include "ui/common/layout.h"
#include "ui/common/line_edit.h"
#include "ui/common/theme.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

using namespace Qt::StringLiterals;

CatalogueSearchField::CatalogueSearchField(const QString& label, QWidget* parent)
    : QWidget(parent),
      m_field(ui::lineEdit(
          {.objectName = u"catalogueSearchField"_s, .placeholder = label, .minimumHeight = 40, .parent = this})),
      m_clear(new QToolButton(this))
{
    m_clear->setObjectName(u"catalogueSearchClear"_s);
    m_clear->setText(app_icons::glyph(icons::close));
    m_clear->setFont(theme::iconFont(18, QString::fromLatin1(theme::kLightFamily)));
    m_clear->setAutoRaise(true);
    m_clear->setFocusPolicy(Qt::NoFocus);
    m_clear->setCursor(Qt::PointingHandCursor);

    setLayout(ui::hbox({{m_field, 1}, m_clear}, {.spacing = 4}));

    connect(m_field, &QLineEdit::textChanged, this, &CatalogueSearchField::textEdited);
    connect(m_clear, &QToolButton::clicked, this, [this] {
        if (m_field->text().isEmpty())
            return;
        setTextQuietly(QString());
        Q_EMIT cleared();
    });
}

QString CatalogueSearchField::text() const { return m_field->text(); }

void CatalogueSearchField::setTextQuietly(const QString& text)
{
    if (m_field->text() == text)
        return;
    const QSignalBlocker block(m_field);
    m_field->setText(text);
}
