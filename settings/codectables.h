#pragma once

#include <QString>
#include <QStringList>

// Translate the codec names that the profiles show into the encoder's codec
// arguments. Comparisons are exact and case-sensitive.
namespace codectables {

// The arguments after "-vcodec" for a video codec name: one to five elements
// ("libx264", "-fpre", preset, "-threads", "0"), an empty list for an unknown name.
QStringList videoCodecArguments(const QString &vcodecText);

// Whether choosing this video codec also sets the aspect choice to "4:3" (Xvid).
bool videoCodecForcesFourThree(const QString &vcodecText);
// The aspect list's "4:3" item; the list holds "default", "4:3" and "16:9".
constexpr int fourThreeAspectIndex = 1;

// The encoder's name for an audio codec name; "" (empty, not null) when unknown.
QString audioCodecName(const QString &acodecText);

} // namespace codectables
