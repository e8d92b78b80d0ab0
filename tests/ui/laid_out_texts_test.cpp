// Cell texts drawn from a kept layout land on the very pixels QPainter::drawText puts them on, for
// every placing the order list uses, a text larger than its box, trailing spaces, the icon font; and
// a text drawn again comes from its kept layout, while another text, font or device gets its own.
#include "support/kit_helpers.h"

#include "ui/common/app_icons.h"
#include "ui/common/icons.h"
#include "ui/common/theme.h"
#include "ui/orders/laid_out_texts.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

QImage drawn(const std::function<void(QPainter&)>& paint, int dpr = 1,
             Qt::LayoutDirection direction = Qt::LayoutDirectionAuto)
{
    QImage image(QSize(220, 60) * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    // A widget's painter lays out from left to right; an image's reads the direction from the text.
    painter.setLayoutDirection(direction);
    paint(painter);
    return image;
}

struct Case
{
    const char* name;
    QString text;
    QRect box;
    int flags;
    QFont font;
};

QString describe(const QImage& a, const QImage& b)
{
    int count = 0;
    QRect where;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                ++count;
                where |= QRect(x, y, 1, 1);
            }
    return QStringLiteral("%1 pixels differ in (%2,%3 %4x%5)")
        .arg(count)
        .arg(where.x())
        .arg(where.y())
        .arg(where.width())
        .arg(where.height());
}

} // namespace

TEST(LaidOutTexts, DrawsTheSamePixelsAsDrawText)
{
    const kit_test::ThemeApplied themed;
    QFont bold = theme::font(16, QFont::Bold);
    bold.setFamilies({u"SanFrancisco"_s, theme::fontFamily()});
    const QFont small = theme::font(14);
    const QFont badge = theme::font(11, QFont::Medium);
    const QRect cell(6, 2, 130, 48);
    const Case cases[] = {
        {"centred", u"C1042"_s, cell, Qt::AlignCenter, bold},
        {"left and centred upright", u"Client 42"_s, cell, Qt::AlignLeft | Qt::AlignVCenter, small},
        {"bottom", u"C1042"_s, QRect(6, 2, 130, 24), Qt::AlignHCenter | Qt::AlignBottom, bold},
        {"top", u"C1042"_s, QRect(6, 28, 130, 22), Qt::AlignHCenter | Qt::AlignTop, bold},
        {"a trailing space", u"Anniversaire "_s, cell, Qt::AlignCenter, small},
        {"only a space", u" "_s, cell, Qt::AlignCenter, small},
        {"an odd box", u"12,50 €"_s, QRect(7, 3, 97, 21), Qt::AlignCenter, small},
        {"in a line's height", u"Table 4"_s, QRect(6, 5, 130, QFontMetrics(small).height()),
         Qt::AlignLeft | Qt::AlignVCenter, small},
        {"wider than its box", u"Un nom de client bien trop long"_s, QRect(6, 2, 60, 48), Qt::AlignCenter, small},
        {"taller than its box", u"Terminée"_s, QRect(6, 20, 100, 8), Qt::AlignCenter, badge},
        {"accents", u"Réglée à l'avance"_s, cell, Qt::AlignCenter, badge},
        {"the lock", app_icons::glyph(icons::lock), QRect(60, 2, 16, 48), Qt::AlignCenter, theme::iconFont(14)},
        {"left to drawText: a line feed", u"Table 4\nClient"_s, cell, Qt::AlignCenter, small},
        {"left to drawText: right-aligned", u"C1042"_s, cell, Qt::AlignRight | Qt::AlignVCenter, small},
    };
    for (const Case& c : cases) {
        for (const auto& [dpr, direction] :
             {std::pair(1, Qt::LeftToRight), std::pair(2, Qt::LeftToRight), std::pair(1, Qt::LayoutDirectionAuto)}) {
            SCOPED_TRACE(std::string(c.name) + " at device ratio " + std::to_string(dpr) + ", direction "
                         + std::to_string(int(direction)));
            const QImage expected = drawn(
                [&](QPainter& painter) {
                    painter.setFont(c.font);
                    painter.drawText(c.box, c.flags, c.text);
                },
                dpr, direction);
            LaidOutTexts texts;
            // Drawn twice: the first lays the text out, the second draws the kept layout.
            for (int round = 0; round < 2; ++round) {
                const QImage image = drawn(
                    [&](QPainter& painter) {
                        painter.setFont(c.font);
                        texts.draw(painter, c.box, c.flags, c.text);
                    },
                    dpr, direction);
                EXPECT_EQ(image, expected) << "round " << round << ": " << describe(image, expected).toStdString();
            }
        }
    }
}

TEST(LaidOutTexts, KeepsOneLayoutPerTextFontAndDevice)
{
    const kit_test::ThemeApplied themed;
    LaidOutTexts texts;
    const QRect box(0, 0, 200, 40);
    const auto draw = [&](const QFont& font, const QString& text, int dpr = 1,
                          Qt::LayoutDirection direction = Qt::LayoutDirectionAuto) {
        drawn(
            [&](QPainter& painter) {
                painter.setFont(font);
                texts.draw(painter, box, Qt::AlignCenter, text);
            },
            dpr, direction);
    };
    const QFont small = theme::font(14);
    draw(small, u"C1042"_s);
    draw(small, u"C1042"_s);
    EXPECT_EQ(texts.size(), 1);
    draw(small, u"C1043"_s);
    EXPECT_EQ(texts.size(), 2);
    draw(theme::font(16, QFont::Bold), u"C1043"_s);
    EXPECT_EQ(texts.size(), 3);
    // A device of another resolution lays the text out for itself.
    QImage other(200, 40, QImage::Format_ARGB32_Premultiplied);
    other.setDotsPerMeterX(other.dotsPerMeterX() * 2);
    other.setDotsPerMeterY(other.dotsPerMeterY() * 2);
    other.fill(Qt::black);
    {
        QPainter painter(&other);
        painter.setPen(Qt::white);
        painter.setFont(small);
        texts.draw(painter, box, Qt::AlignCenter, u"C1042"_s);
    }
    EXPECT_EQ(texts.size(), 4);
    // A painter laying out from left to right is not one that reads the direction from the text.
    draw(small, u"C1042"_s, 1, Qt::LeftToRight);
    EXPECT_EQ(texts.size(), 5);
    // Texts drawText changes before laying them out are left to it, and not kept.
    draw(small, u"Table 4\nClient"_s);
    EXPECT_EQ(texts.size(), 5);
}
