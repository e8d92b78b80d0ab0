#pragma once
// The customer display's settings: what it shows while no order is cast (stored, then applied), and
// refreshing its pictures and video from the server.

#include <QString>
#include <QStringList>

#include <QCoroTask>

namespace settings_screen {

// The five modes of the display, in the order the page shows them.
const QStringList& secondDisplayChoices();

// The choice to highlight when the page opens. A device that never chose stores "first_screen" first;
// a stored empty text highlights nothing.
QString openSecondDisplayChoice();

// Stores `choice`, then asks the display for it (the video with the stored "pos_video_url", null when
// none); a display that fails leaves the choice stored.
QCoro::Task<void> chooseSecondDisplay(QString choice);

// The organisation's settings, then the display's pictures; true when every picture was written (a
// desktop downloads none).
QCoro::Task<bool> refreshSecondScreenImages();
// The display's video address; true when the server answered.
QCoro::Task<bool> refreshSecondScreenVideo();

} // namespace settings_screen
