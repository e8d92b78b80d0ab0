#pragma once
// The strip every top bar sits on: 70 high across the page, grey 900, no shadow. The bars add their
// rows of buttons to it.

#include <QWidget>

#include <vector>

class AppNavBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 70;

    explicit AppNavBar(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
