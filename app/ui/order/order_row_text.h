#pragma once
// What one row of the order's line list says: the title with its print mark, the detail, reference,
// discount, shipping and voucher texts, the bottom row, the sub-rows, and the price with the
// undiscounted price struck through. Worked out once per row from the order and the line.

#include <QJsonObject>
#include <QString>
#include <QStringList>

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
    QString price;
    QString struckPrice;
    QString quantity;
};

// `removeAllHtmlTags`: every "<...>" run taken out.
QString removeAllHtmlTags(const QString& text);
// The price text of a row: "discount.free" for a 100 % coupon, else the discounted amount.
QString getPriceText(const QJsonObject& order, const QJsonObject& line, bool perUnit = false);
OrderRowText orderRowText(const QJsonObject& order, const QJsonObject& line, bool enabled, bool livePreparation);
