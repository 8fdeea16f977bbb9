/*
 * Writes a Frame of 0xRRGGBB pixels as an 8-bit RGB PNG through libpng. write_snapshot renders a
 * display into a Frame and passes it to write_png, which scales it if asked, checks it, packs the
 * pixels into bytes and has encode_png write the rows. Failures come back as false with a message
 * in error.
 */
#include "host/png.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace host {

namespace {

// Closes the file on every way out of write_png, the error returns included.
struct FileCloser {
  std::FILE* f = nullptr;
  ~FileCloser() {
    if (f) std::fclose(f);
  }
};

// libpng reports its errors by longjmp, so the writing lives in a function
// of its own that holds nothing with a destructor and changes no variable
// after setjmp.
bool encode_png(std::FILE* f, png_uint_32 width, png_uint_32 height, png_bytep* rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Has to precede the first libpng call that can fail while writing: an error in any call below
  // lands here with a nonzero value, and both structs are freed.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool write_png(const std::filesystem::path& file, const Frame& source, std::string& error,
               PngShape shape) {
  const Frame scaled = shape == PngShape::kDisplay ? scale_frame(source, 640, 480) : Frame{};
  // A reference, so the native shape is written without copying the source pixels.
  const Frame& frame = shape == PngShape::kDisplay ? scaled : source;
  // The packing loop runs over rgb.size() while rows is sized from width and height, so the two
  // must agree: 320 x 200 means 64000 pixels and 192000 bytes.
  if (frame.width <= 0 || frame.height <= 0 ||
      frame.rgb.size() !=
          static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height)) {
    error = "empty frame";
    return false;
  }
  std::vector<png_byte> rows(static_cast<std::size_t>(frame.width) * 3u *
                             static_cast<std::size_t>(frame.height));
  for (std::size_t i = 0; i < frame.rgb.size(); ++i) {
    // The casts keep the low byte: 0x55FFAA is stored as 55, FF, AA.
    rows[i * 3] = static_cast<png_byte>(frame.rgb[i] >> 16);
    rows[i * 3 + 1] = static_cast<png_byte>(frame.rgb[i] >> 8);
    rows[i * 3 + 2] = static_cast<png_byte>(frame.rgb[i]);
  }
  std::vector<png_bytep> row_pointers(static_cast<std::size_t>(frame.height));
  for (std::size_t y = 0; y < row_pointers.size(); ++y)
    row_pointers[y] = rows.data() + y * static_cast<std::size_t>(frame.width) * 3u;

  // Opened only after the frame has passed its check, because "wb" empties an existing file.
  FileCloser out{std::fopen(file.c_str(), "wb")};
  if (!out.f) {
    error = "cannot write " + file.string();
    return false;
  }
  if (!encode_png(out.f, static_cast<png_uint_32>(frame.width),
                  static_cast<png_uint_32>(frame.height), row_pointers.data())) {
    error = "error writing " + file.string();
    return false;
  }
  // Buffered bytes may fail only when they reach the disk, for example a full one, so they are
  // flushed before success is reported.
  if (std::fflush(out.f) != 0 || std::ferror(out.f)) {
    error = "error writing " + file.string();
    return false;
  }
  return true;
}

bool write_snapshot(const std::filesystem::path& file, const pc::Display& d, std::string& error,
                    PngShape shape) {
  Frame frame;
  render_frame(d, frame, true, true);
  return write_png(file, frame, error, shape);
}

}  // namespace host
