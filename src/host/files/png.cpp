// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/files/png.h"

#include <png.h>

#include <cstdio>

#include "host/files/output_path.h"

namespace host {

namespace {

struct FileCloser {
  std::FILE* f = nullptr;
  ~FileCloser() {
    if (f) std::fclose(f);
  }
};

void append_bytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void no_flush(png_structp) {}

// One row of pixels as the file's red, green and blue bytes.
void rgb_row(const std::uint32_t* in, int width, png_bytep row) {
  for (int x = 0; x < width; ++x) {
    row[3 * x] = static_cast<png_byte>(in[x] >> 16);
    row[3 * x + 1] = static_cast<png_byte>(in[x] >> 8);
    row[3 * x + 2] = static_cast<png_byte>(in[x]);
  }
}

// libpng reports its errors by longjmp, so the encoding lives in a function
// of its own that holds nothing with a destructor and reads no variable after
// the jump that it changed after setjmp. row holds 3 bytes a pixel.
bool encode(std::vector<std::uint8_t>* out, const PngPixels& image, PngCompression compression,
            png_bytep row) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, append_bytes, no_flush);
  if (compression == PngCompression::kFast) {
    // Pages mostly white with flat colours: one cheap filter and quick
    // compression make files about as small as the thorough settings, many
    // times faster.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level(png, 1);
  }
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    rgb_row(image.pixels + static_cast<std::size_t>(y) * image.stride, image.width, row);
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::vector<std::uint8_t> png_bytes(const PngPixels& image, PngCompression compression) {
  std::vector<std::uint8_t> bytes;
  if (image.pixels == nullptr || image.width <= 0 || image.height <= 0 ||
      image.stride < static_cast<std::size_t>(image.width))
    return bytes;
  std::vector<png_byte> row(static_cast<std::size_t>(image.width) * 3u);
  if (!encode(&bytes, image, compression, row.data())) bytes.clear();
  return bytes;
}

bool write_png(const std::filesystem::path& file, const Frame& source, std::string& error,
               PngShape shape) {
  const Frame scaled = shape == PngShape::kDisplay ? scale_frame(source, 640, 480) : Frame{};
  const Frame& frame = shape == PngShape::kDisplay ? scaled : source;
  if (frame.width <= 0 || frame.height <= 0 ||
      frame.rgb.size() !=
          static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height)) {
    error = "empty frame";
    return false;
  }
  FileCloser out{open_output_file(file, error)};
  if (!out.f) return false;
  const std::vector<std::uint8_t> bytes = png_bytes(
      {frame.rgb.data(), frame.width, frame.height, static_cast<std::size_t>(frame.width)});
  if (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), out.f) != bytes.size() ||
      std::fflush(out.f) != 0 || std::ferror(out.f)) {
    error = "error writing " + file.string();
    return false;
  }
  return true;
}

bool write_snapshot(const std::filesystem::path& file, const pc::Display& d, std::string& error,
                    PngShape shape) {
  Frame frame;
  render_frame(d, frame);
  return write_png(file, frame, error, shape);
}

}  // namespace host
