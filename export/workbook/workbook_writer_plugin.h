// What the workbook writer plugin offers the core: a sheet of text cells
// written to an .xlsx file. The plugin is the one module that links the
// spreadsheet library (libxlsxwriter, with its zip and crypto libraries); the
// core loads it only when a workbook is written (workbook_writer_loader.h),
// so no program pays for loading those libraries at start-up.
//
// A C interface, so that the plugin and the programs need not share a
// compiler's C++ conventions: every function answers 0 when it succeeded,
// else the system's error number of the failure (errno; the Windows error
// code on Windows), or one the plugin chose where the system gave none.
// Nothing else crosses it: no exception, no memory owned by the other side.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// A workbook being written, the plugin's own.
typedef struct KestrovaWorkbook KestrovaWorkbook;

typedef struct KestrovaWorkbookWriter {
  // Starts a workbook of one sheet named `sheetName` (UTF-8) that finish()
  // writes to `file` (UTF-8 on Windows, the file system's own bytes
  // elsewhere). Its first row is `header`, `columns` cells in bold, kept in
  // view while scrolling; every column's cells are text. Rows go to a
  // temporary file as they come, so the workbook holds none of them in
  // memory. Gives the workbook, or null with the reason in `*error`.
  KestrovaWorkbook* (*create)(const char* file, const char* sheetName, const char* const* header, uint16_t columns,
                              int* error);
  // Adds a row of text cells (UTF-8, `columns` of them) below the others.
  // The sheet's last row is the caller's to respect.
  int (*addRow)(KestrovaWorkbook* workbook, const char* const* cells);
  // Gives each column its width (`columns` of them, in characters), writes
  // the file and frees the workbook, whether or not it could be written.
  int (*finish)(KestrovaWorkbook* workbook, const double* widths);
  // Frees a workbook that is not to be written; leaves no file.
  void (*discard)(KestrovaWorkbook* workbook);
} KestrovaWorkbookWriter;

// The plugin's one exported function, which gives its writer. The number
// is the interface's version: a plugin of another version is not loaded.
#define KESTROVA_WORKBOOK_WRITER_ENTRY "kestrova_workbook_writer_1"
typedef const KestrovaWorkbookWriter* (*KestrovaWorkbookWriterEntry)(void);

#ifdef __cplusplus
}
#endif
