// The program keeps no settings and no state between runs, and Qt and the
// graphics driver would otherwise keep some in the user's home: Qt's file
// dialog writes its history and last folder to Qt's own settings file when
// it goes, and Mesa keeps the shaders it compiled for the browser's drawing.
#pragma once

namespace kestrova::app {

// Gives Qt's user settings a folder of this run, removed when the process
// ends (so the save dialog starts with no history, and leaves none), and
// tells Mesa not to keep compiled shaders on disk unless the user's
// environment says otherwise. Call it first in main(), before the
// application object exists.
void keepNothingBeyondTheRun();

}  // namespace kestrova::app
