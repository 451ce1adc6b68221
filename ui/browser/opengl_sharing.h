// The browser engine expects an OpenGL context of the whole application, to
// share its own contexts with; it does not start without one, even when it
// composites in software as here. An application that links the engine gets
// that context at start-up; the program loads the engine late, so it sets
// the context up then, just before the engine's libraries are loaded, as the
// engine's own late initialisation does.
#pragma once

namespace kestrova::ui {

// Gives the application its shared OpenGL context, once; nothing when there
// is one already. Call on the main thread while the application object lives.
void shareOpenGLContexts();

}  // namespace kestrova::ui
