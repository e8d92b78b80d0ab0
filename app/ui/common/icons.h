#pragma once
// The icons the screens draw, by name: the one place beside the generated table (app_icons_table.inc)
// where a code point of the icon font is written. Draw one with app_icons::glyph(icons::close) in a
// label or button whose font is theme::iconFont(...). Names are the table's own names (a comment
// gives the table's name where a shorter alias is used), so a new icon is looked up there first.

#include "ui/common/app_icons.h"

namespace icons {

inline constexpr char32_t arrowLeft = 0xF060;
inline constexpr char32_t ban = 0xF05E;
inline constexpr char32_t barcode = 0xF02A;
inline constexpr char32_t bell = 0xF0F3;
inline constexpr char32_t building = 0xF1AD;
inline constexpr char32_t calculator = 0xF1EC;
inline constexpr char32_t bullhorn = 0xF0A1;
inline constexpr char32_t calendar = 0xF133;
inline constexpr char32_t calendarPlus = 0xF271;
inline constexpr char32_t calendarCheck = 0xF274;
inline constexpr char32_t cartShopping = 0xF07A;
inline constexpr char32_t cashRegister = 0xF788;
inline constexpr char32_t chair = 0xF6C0;
inline constexpr char32_t chartPie = 0xF200;
inline constexpr char32_t check = 0xF00C;
inline constexpr char32_t chevronDown = 0xF078;
inline constexpr char32_t chevronLeft = 0xF053;
inline constexpr char32_t chevronRight = 0xF054;
inline constexpr char32_t chevronUp = 0xF077;
inline constexpr char32_t circle = 0xF111;
inline constexpr char32_t circleArrowDown = 0xF0AB;
inline constexpr char32_t circleCheck = 0xF058;
inline constexpr char32_t circleInfo = 0xF05A;
inline constexpr char32_t circleXmark = 0xF057;
inline constexpr char32_t clipboardList = 0xF46D;
inline constexpr char32_t close = 0xF00D;
inline constexpr char32_t comment = 0xF075;
inline constexpr char32_t copy = 0xF0C5;
inline constexpr char32_t creditCard = 0xF09D;
inline constexpr char32_t crown = 0xF521;
inline constexpr char32_t deleteLeft = 0xF55A;
inline constexpr char32_t doorOpen = 0xF52B;
inline constexpr char32_t display = 0xE163;
inline constexpr char32_t download = 0xF019;
inline constexpr char32_t ellipsisVertical = 0xF142;
inline constexpr char32_t envelope = 0xF0E0;
inline constexpr char32_t euroSign = 0xF153;
inline constexpr char32_t eye = 0xF06E;
inline constexpr char32_t fileInvoiceDollar = 0xF571;
inline constexpr char32_t fileLines = 0xF15C;
inline constexpr char32_t filter = 0xF0B0;
inline constexpr char32_t fingerprint = 0xF577;
inline constexpr char32_t flow = 0xE474; // the flow tile's walking figure (not among the names of the table)
inline constexpr char32_t gear = 0xF013;
inline constexpr char32_t gears = 0xF085;
inline constexpr char32_t gift = 0xF06B;
inline constexpr char32_t house = 0xF015;
inline constexpr char32_t image = 0xF03E;
inline constexpr char32_t images = 0xF302;
inline constexpr char32_t link = 0xF0C1;
inline constexpr char32_t list = 0xF03A;
inline constexpr char32_t listCheck = 0xF0AE;
inline constexpr char32_t lock = 0xF023;
inline constexpr char32_t magnifyingGlass = 0xF002;
inline constexpr char32_t maximize = 0xF31E;
inline constexpr char32_t minimize = 0xF78C;
inline constexpr char32_t minus = 0xF068;
inline constexpr char32_t moneyBills = 0xE1F3;
inline constexpr char32_t moneyBillWave = 0xF53A;
inline constexpr char32_t paperPlane = 0xF1D8;
inline constexpr char32_t pen = 0xF304;
inline constexpr char32_t pencil = 0xF303;
inline constexpr char32_t penToSquare = 0xF044;
inline constexpr char32_t percent =
    0xF295; // the percent of the older set, kept at its old code point (not among the names of the table)
inline constexpr char32_t planeDeparture = 0xF5B0;
inline constexpr char32_t plugCircleXmark = 0xE560;
inline constexpr char32_t plus =
    0xF067; // the plus of the older set, kept at its old code point (not among the names of the table)
inline constexpr char32_t print = 0xF02F;
inline constexpr char32_t qrcode = 0xF029;
inline constexpr char32_t receipt = 0xF543;
inline constexpr char32_t rectangleXmark = 0xF410;
inline constexpr char32_t rotate = 0xF2F1;
inline constexpr char32_t rotateLeft = 0xF2EA;
inline constexpr char32_t scissors = 0xF0C4;
inline constexpr char32_t shareNodes = 0xF1E0;
inline constexpr char32_t signature = 0xF5B7; // also marks a participant ready for check-in
inline constexpr char32_t sitemap = 0xF0E8;
inline constexpr char32_t spinner = 0xF110;
inline constexpr char32_t storeSlash = 0xE071;
inline constexpr char32_t share = 0xF064;
inline constexpr char32_t table = 0xF0CE;
inline constexpr char32_t tag = 0xF02B;
inline constexpr char32_t tableCellsLarge = 0xF009;
inline constexpr char32_t tags = 0xF02C;
inline constexpr char32_t ticket = 0xF145;
inline constexpr char32_t towerBroadcast = 0xF519;
inline constexpr char32_t trash = 0xF1F8;
inline constexpr char32_t trashCan = 0xF2ED;
inline constexpr char32_t truck = 0xF0D1;
inline constexpr char32_t tv = 0xF26C;
inline constexpr char32_t undo = 0xF0E2;
inline constexpr char32_t user = 0xF007;
inline constexpr char32_t userCheck = 0xF4FC;
inline constexpr char32_t users = 0xF0C0;
inline constexpr char32_t utensils = 0xF2E7;
inline constexpr char32_t kioskSend = 0xE23E; // send an order to a kiosk (not among the names of the table)
inline constexpr char32_t video = 0xF03D;
inline constexpr char32_t warning = 0xF071;
inline constexpr char32_t wifi = 0xF1EB; // also marks a booking whose contactless tags are ready

} // namespace icons
