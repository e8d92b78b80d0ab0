#pragma once
// The helper panel's end drawer: it slides in from the trailing edge over the whole window and lists
// the shares last computed (the large SharesDrawer), under a header with a close control and the
// number of shares, and a red band when payments of the order settle no line (their shares cannot be
// told apart from the others). Made when opened, deleted when closed: closing forgets the paid marks
// and the selection.

#include <QFrame>
#include <QList>

#include <functional>

class QLabel;
class QPropertyAnimation;

class HelperEndDrawer : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kSlideMs = 220;

    // A child of `frame` (the window), over everything in it; hidden until open().
    HelperEndDrawer(QList<qint64> shares, std::function<void()> onClose, std::function<void()> onAllPaid,
                    QWidget* frame);

    void open();
    // What the shares list runs once every share is paid.
    void allPaid();
    // The number of payments in the payments box without paid lines, as the band shows it.
    int unlinkedPayments() const { return m_unlinked; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void place();
    void countUnlinked();

    QWidget* m_band;
    QLabel* m_bandText;
    QPropertyAnimation* m_slide;
    std::function<void()> m_onClose;
    std::function<void()> m_onAllPaid;
    int m_unlinked = 0;
};
