// The browser engine draws its pages with OpenGL contexts that must share
// their resources with a context of the whole application. An application
// that links the engine gets that context at start-up, which loads the
// OpenGL driver before the first window shows; the program loads the engine
// late, so it sets the context up then, just before the engine's libraries
// are loaded, as the engine's own late initialisation does.
#pragma once

namespace kestrova::ui {

// Gives the application its shared OpenGL context, once; nothing when there
// is one already. Call on the main thread while the application object lives.
void shareOpenGLContexts();

}  // namespace kestrova::ui
