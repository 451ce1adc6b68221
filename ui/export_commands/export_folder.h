// The folder the save dialog opens in.
#pragma once

#include <QString>

namespace kestrova::ui {

// `programFolder` (the executable's) when the user can write it, as for a
// copy unpacked into a folder of the user's own; otherwise, as for a
// program installed into a system folder where every save would be refused,
// the user's documents folder, or the home folder when there is none.
QString exportStartFolder(const QString& programFolder);

}  // namespace kestrova::ui
