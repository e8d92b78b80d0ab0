// The desktop's keyboard-wedge listener, driven as a scanner drives it: key strokes typed into the
// window (through the platform's key path, as a keyboard would), the scans checked where they arrive,
// on the bus through the inbound barcode handler.
#include "support/test_env.h"

#include "core/event_bus.h"
#include "core/events.h"
#include "core/inbound/barcode_scan_handler.h"
#include "ui/shell/scanner_key_filter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A focusable widget that takes no key: every key it gets goes on to its parents, so the
// application's filters see one key stroke several times.
class KeyRecorder : public QWidget
{
public:
    explicit KeyRecorder(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }
    QString typed;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        typed += event->key() == Qt::Key_Return ? QStringLiteral("\n") : event->text();
        event->ignore();
    }
};

class ScannerKeyFilterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setScanDispatcher({}); // scans arrive on the bus as ScanResult
        auto* panel = new QWidget(&window);
        recorder = new KeyRecorder(panel);
        auto* inner = new QVBoxLayout(panel);
        inner->addWidget(recorder);
        field = new QLineEdit(&window);
        spin = new QSpinBox(&window);
        spin->setRange(0, 9999);
        spin->clear(); // typed digits make the whole value
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(panel);
        layout->addWidget(field);
        layout->addWidget(spin);
        window.resize(300, 200);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        focus(recorder);
        qApp->installEventFilter(&filter);
    }

    void TearDown() override { qApp->removeEventFilter(&filter); }

    static void focus(QWidget* widget)
    {
        widget->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), widget);
    }

    // Types `keys` as a keyboard would, "\n" standing for Enter.
    void type(const QString& keys)
    {
        for (QChar c : keys) {
            if (c == u'\n')
                QTest::keyClick(window.windowHandle(), Qt::Key_Return);
            else
                QTest::keyClick(window.windowHandle(), c.toLatin1());
        }
    }

    QStringList scansAfter(const std::function<void()>& typing)
    {
        QStringList scans;
        Subscription sub = eventBus().subscribe<ScanResult>([&](const ScanResult& e) { scans << e.code; });
        typing();
        testenv::processEvents();
        return scans;
    }

    QWidget window;
    KeyRecorder* recorder = nullptr;
    QLineEdit* field = nullptr;
    QSpinBox* spin = nullptr;
    ScannerKeyFilter filter;
};

} // namespace

TEST_F(ScannerKeyFilterTest, KeysTypedOutsideFieldsBecomeOneScanOnEnter)
{
    struct Case
    {
        const char* typed;
        QStringList scans;
    } cases[] = {
        {"3760123456789\n", {"3760123456789"}},
        {"CPN-ab_1:2\n", {"CPN-ab_1:2"}},
        {"AB.12\n", {"AB12"}},      // characters a barcode cannot hold are left out
        {"\n", {}},                 // Enter alone sends nothing
        {" .!/\n", {}},             // nothing collected: nothing sent
        {"A1\nB2\n", {"A1", "B2"}}, // two codes in a row, each sent once
        {"\n\nX7\n\n", {"X7"}},     // the buffer is empty after a scan
        {"42", {}},                 // no Enter yet: the code waits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        recorder->typed.clear();
        EXPECT_EQ(scansAfter([&] { type(QString::fromLatin1(c.typed)); }), c.scans);
        // The filter takes nothing away from the focused widget.
        EXPECT_EQ(recorder->typed, QString::fromLatin1(c.typed));
        // Leaves nothing behind for the next case.
        if (!filter.buffer().isEmpty()) {
            const QString left = filter.buffer();
            EXPECT_EQ(scansAfter([&] { type(QStringLiteral("\n")); }), QStringList{left});
        }
    }
}

TEST_F(ScannerKeyFilterTest, TheKeypadEnterEndsACodeToo)
{
    const QStringList scans = scansAfter([&] {
        type(QStringLiteral("9780201633610"));
        QTest::keyClick(window.windowHandle(), Qt::Key_Enter, Qt::KeypadModifier);
    });
    EXPECT_EQ(scans, QStringList{"9780201633610"});
}

TEST_F(ScannerKeyFilterTest, KeysTypedIntoATextFieldAreNotCollected)
{
    for (QWidget* textField : {static_cast<QWidget*>(field), static_cast<QWidget*>(spin)}) {
        SCOPED_TRACE(textField->metaObject()->className());
        focus(textField);
        EXPECT_TRUE(scansAfter([&] { type(QStringLiteral("12\n")); }).isEmpty());
        EXPECT_TRUE(filter.buffer().isEmpty());
    }
    EXPECT_EQ(field->text(), "12") << "the field still gets its keys";
    EXPECT_EQ(spin->value(), 12);

    // Back outside the fields, the next code comes whole.
    focus(recorder);
    EXPECT_EQ(scansAfter([&] { type(QStringLiteral("AB12\n")); }), QStringList{"AB12"});
}

TEST_F(ScannerKeyFilterTest, KeysTypedBeforeTheFocusMovedAreNoPartOfTheNextCode)
{
    auto* other = new KeyRecorder(&window);
    other->show();
    type(QStringLiteral("123456")); // a PIN typed on a page that takes keys itself
    focus(other);
    EXPECT_EQ(scansAfter([&] { type(QStringLiteral("CPN42\n")); }), QStringList{"CPN42"});
    EXPECT_EQ(other->typed, "CPN42\n");
}

TEST_F(ScannerKeyFilterTest, ACodeTheDispatcherRefusesIsDroppedQuietly)
{
    QStringList dispatched;
    setScanDispatcher([&](const QString& code) {
        dispatched << code;
        if (code == u"BAD")
            throw std::runtime_error("unknown code");
    });
    type(QStringLiteral("BAD\nGOOD\n"));
    testenv::processEvents();
    setScanDispatcher({});
    EXPECT_EQ(dispatched, (QStringList{"BAD", "GOOD"}));
}
