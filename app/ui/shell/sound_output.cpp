#include "ui/shell/sound_output.h"

#include "domain/realtime/button_sound.h"

#include <QCoreApplication>
#include <QHash>
#include <QSoundEffect>
#include <QUrl>

void installSoundOutput()
{
    setSoundPlayer([](const QString& asset) {
        // Loaded on first use and kept: decoding the WAV again for each push would delay it.
        static QHash<QString, QSoundEffect*> effects;
        QSoundEffect*& effect = effects[asset];
        if (!effect) {
            effect = new QSoundEffect(QCoreApplication::instance());
            effect->setSource(asset.startsWith(u':') ? QUrl(QStringLiteral("qrc") + asset)
                                                     : QUrl::fromLocalFile(asset));
        }
        effect->play();
    });
}
