// Long work of a command, off the window's thread: the command still runs to
// its end before any other can start, but the windows go on painting and
// answering the window system meanwhile.
#pragma once

#include <functional>

namespace kestrova::ui {

// Runs `work` on a thread of its own and waits for it in a local event loop
// that handles no user input (as a synchronous capture of the page waits), so
// no other command starts meanwhile. What `work` throws is thrown here, on
// the calling thread. `work` must touch nothing that the waiting thread's
// event handlers use.
void runOffGuiThread(const std::function<void()>& work);

}  // namespace kestrova::ui
