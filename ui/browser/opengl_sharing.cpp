#include "ui/browser/opengl_sharing.h"

#include <QCoreApplication>
#include <QOpenGLContext>

// QtGui keeps the application's shared context behind these two functions;
// they are exported for Qt's own modules (the browser engine declares them
// just so) and are the only way to set the context after start-up.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
QT_END_NAMESPACE

namespace kestrova::ui {
namespace {

QOpenGLContext* ownContext = nullptr;

// Runs as the application object goes, while the platform can still
// destroy the context; every web view has gone with the main window by then.
void deleteOwnContext() {
  if (qt_gl_global_share_context() == ownContext) qt_gl_set_global_share_context(nullptr);
  delete ownContext;
  ownContext = nullptr;
}

}  // namespace

void shareOpenGLContexts() {
  if (qt_gl_global_share_context() != nullptr) return;
  ownContext = new QOpenGLContext;
  ownContext->create();  // should it fail, the engine says so when it starts, as it would at start-up
  qt_gl_set_global_share_context(ownContext);
  qAddPostRoutine(deleteOwnContext);
  // Qt::AA_ShareOpenGLContexts stays unset: Qt refuses it once the
  // application runs (with a warning), and it only keeps an OpenGL widget's
  // scene when the widget moves to another window, which the browser's view
  // never does.
}

}  // namespace kestrova::ui
