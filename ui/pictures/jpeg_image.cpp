#include "jpeg_image.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first

#include <jpeglib.h>

namespace kestrova {
namespace {

// libjpeg's own error handler prints the message and ends the process. This
// one jumps back into decodeInto() and prints nothing.
struct ErrorManager {
  jpeg_error_mgr fields;  // first member: libjpeg's pointer to it is a pointer to this
  std::jmp_buf escape;
};

[[noreturn]] void abandonDecoding(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->escape, 1);
}

// A warning (level -1) means libjpeg goes on by guessing: when the data ends
// early it inserts an end marker and fills the rest of the picture with grey;
// on corrupt data it skips ahead. Such a picture is not shown at all, so a
// warning ends decoding like an error. Trace messages (level 0 and up) are
// ignored.
void onMessage(j_common_ptr info, int level) {
  if (level < 0) abandonDecoding(info);
}

void printNothing(j_common_ptr) {}

// All libjpeg calls that can jump back sit in this function, and no object
// with a destructor is alive here during them, so the jump skips none.
// `image` belongs to the caller and is only written after the header is read.
bool decodeInto(jpeg_decompress_struct& info, ErrorManager& errors, const QByteArray& bytes,
                QImage& image) {
  if (setjmp(errors.escape)) return false;

  jpeg_create_decompress(&info);
  // Older libjpeg versions take a non-const buffer; it is only read.
  jpeg_mem_src(&info,
               const_cast<unsigned char*>(reinterpret_cast<const unsigned char*>(bytes.constData())),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);

  QImage::Format format;
  switch (info.jpeg_color_space) {
    case JCS_GRAYSCALE:
      info.out_color_space = JCS_GRAYSCALE;
      format = QImage::Format_Grayscale8;
      break;
    case JCS_YCbCr:
    case JCS_RGB:
      info.out_color_space = JCS_RGB;
      format = QImage::Format_RGB888;
      break;
    default:  // CMYK, YCCK: not a picture of ours
      return false;
  }

  jpeg_start_decompress(&info);
  image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height), format);
  if (image.isNull()) return false;  // too large to allocate
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = image.scanLine(static_cast<int>(info.output_scanline));
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  return true;
}

}  // namespace

QImage decodeJpeg(const QByteArray& bytes) {
  ErrorManager errors{};
  jpeg_decompress_struct info{};
  info.err = jpeg_std_error(&errors.fields);
  errors.fields.error_exit = abandonDecoding;
  errors.fields.emit_message = onMessage;
  errors.fields.output_message = printNothing;

  QImage image;
  const bool decoded = decodeInto(info, errors, bytes, image);
  jpeg_destroy_decompress(&info);  // also right when creation failed: nothing was allocated
  return decoded ? image : QImage();
}

QImage loadJpeg(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return decodeJpeg(file.readAll());
}

}  // namespace kestrova
