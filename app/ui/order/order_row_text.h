#pragma once
// What one row of the order's line list says: the title with its print mark, the detail, reference,
// discount, shipping and voucher texts, the bottom row, the sub-rows, and the price with the
// undiscounted price struck through. Worked out once per row from the order and the line.

#include <QJsonObject>
#include <QString>
#include <QStringList>

// A part of a sub-row drawn in its own colour: its amounts half-white and its ticket counts in the
// primary colour, the rest of the row 75 % white.
struct SubRowAccent
{
    enum class Kind { Amount, Tickets };
    qsizetype from = 0;
    qsizetype length = 0;
    Kind kind = Kind::Amount;
    bool operator==(const SubRowAccent&) const = default;
};

struct OrderRowText
{
    enum class Mark { None, NotSent, Waiting };
    QString title;
    Mark mark = Mark::None;
    QString detail;
    bool detailMuted = false;
    bool commentIcon = false;
    QString reference;
    QString discount;
    QString shipping;
    bool shippingMuted = false;
    QString voucher;
    bool voucherMuted = false;
    QString bottom;
    QString tickets;
    QStringList subRows;
    QList<QList<SubRowAccent>> subRowAccents; // one list per sub-row, in the order of its text
    QString price;
    QString struckPrice;
    QString quantity;
};

// `removeAllHtmlTags`: every "<...>" run taken out.
QString removeAllHtmlTags(const QString& text);
// The price text of a row: "discount.free" for a 100 % coupon, else the discounted amount.
QString getPriceText(const QJsonObject& order, const QJsonObject& line, bool perUnit = false);
OrderRowText orderRowText(const QJsonObject& order, const QJsonObject& line, bool enabled, bool livePreparation);
