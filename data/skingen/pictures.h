// The pictures the generator writes, each under its path inside the program folder.
#pragma once

#include <QImage>
#include <QString>
#include <QVector>

namespace skingen {

struct Picture {
    QString path; // relative to the program folder, e.g. "skins/default/tixe.png"
    QImage image;
};

QVector<Picture> windowSkins();     // window backgrounds (hard alpha) and the empty-list picture
QVector<Picture> buttonPictures();  // every button look in its four states
QVector<Picture> controlPictures(); // combo, check box, slider, status and attention pictures
QVector<Picture> devicePictures();  // the 16 device category pictures
QVector<Picture> actionIcons();     // the three action icons, compiled into the program

} // namespace skingen
