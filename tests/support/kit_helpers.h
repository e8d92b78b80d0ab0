#pragma once
// Small helpers the kit's widget tests share.

#include "core/i18n.h"
#include "ui/common/theme.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QFont>
#include <QMainWindow>
#include <QPalette>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

namespace kit_test {

inline QStringList namesOf(const QList<QPushButton*>& buttons)
{
    QStringList out;
    for (const QPushButton* b : buttons)
        out.append(b->objectName());
    return out;
}

// Object names of the widgets of a box layout, in order.
inline QStringList layoutNames(const QLayout* layout)
{
    QStringList out;
    for (int i = 0; layout && i < layout->count(); ++i)
        if (const QWidget* w = layout->itemAt(i)->widget())
            out.append(w->objectName());
    return out;
}

// A main window with a page, as the dialogs and banners find it in the app.
struct MainWindow
{
    MainWindow()
    {
        page = new QWidget;
        page->setObjectName(QStringLiteral("page"));
        window.setCentralWidget(page);
        window.resize(800, 600);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QMainWindow window;
    QWidget* page;
};

// The app's theme on the whole application for the life of the object; the other widget tests keep
// their plain looks.
struct ThemeApplied
{
    ThemeApplied() { theme::apply(*qApp); }
    ~ThemeApplied()
    {
        qApp->setStyleSheet(styleSheet);
        qApp->setPalette(palette);
        qApp->setFont(font);
    }
    QPalette palette = qApp->palette();
    QFont font = qApp->font();
    QString styleSheet = qApp->styleSheet();
};

// The app's texts in another language for the life of the object (the French ones are the longest
// the demo shows); the tests' language is back afterwards, even after a failed assertion.
struct LanguageApplied
{
    explicit LanguageApplied(const QString& language) { Translator::instance().load(language); }
    ~LanguageApplied() { Translator::instance().load(previous); }
    QString previous = Translator::instance().language();
};

// Counts the style changes of the widgets it is installed on: under the app's style sheet each is a
// widget styled again (moved under another parent, or given a look).
struct StyleChanges : QObject
{
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::StyleChange;
        return false;
    }
};

// Counts the paint events a widget receives.
struct PaintsOf : QObject
{
    explicit PaintsOf(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

} // namespace kit_test
