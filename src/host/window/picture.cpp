// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/window/picture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "host/display/pointer_map.h"
#include "host/files/png.h"
#include "host/window/moments.h"
#include "pc/display.h"

namespace host {

namespace {

// The GL_RENDERER of the current GL context, empty when there is none.
std::string gl_renderer_name() {
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = get != nullptr ? get(kGlRenderer) : nullptr;
  return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

SDL_Renderer* software_renderer(SDL_Window* window) {
  // The software renderer draws on the window's own framebuffer, not on one
  // SDL would make of a GL context.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

WindowPicture::~WindowPicture() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
}

bool WindowPicture::open(SDL_Window* window, RendererChoice choice, bool report_first,
                         bool report_frames) {
  window_ = window;
  create_renderer(choice);
  if (!renderer_ && !on_framebuffer_) return false;
  start_ticks_ = SDL_GetTicks64();
  report_frames_ = report_frames;
  report_ = report_frames || report_first;
  SDL_RendererInfo info{};
  if (report_ && on_framebuffer_) report("renderer software");
  if (report_ && renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0)
    report(std::string("renderer ") + info.name);
  // No black frame first: the program's first picture follows within a
  // millisecond, and the first present of a window is its dearest (the
  // window's framebuffer is made).
  return true;
}

// Drawing in software: the picture goes straight into the window's own
// framebuffer (what SDL's software renderer draws on too), with no texture
// and no second scaling. False where that framebuffer is not 32-bit xRGB
// (one with alpha would take the picture's zero alpha as see-through).
bool WindowPicture::take_framebuffer() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return false;
  on_framebuffer_ = surface->format->format == SDL_PIXELFORMAT_RGB888;
  return on_framebuffer_;
}

void WindowPicture::create_renderer(RendererChoice choice) {
  const RenderRequest request = render_request(choice, probe_render_environment());
  switch (request) {
    case RenderRequest::kSoftware:
      if (take_framebuffer()) return;
      renderer_ = software_renderer(window_);
      break;
    case RenderRequest::kAccelerated:
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
      break;
    case RenderRequest::kSdlChooses:
      renderer_ = SDL_CreateRenderer(window_, -1, 0);
      break;
  }
  SDL_RendererInfo info{};
  if (renderer_ != nullptr && choice == RendererChoice::kAuto &&
      request == RenderRequest::kAccelerated && SDL_GetRendererInfo(renderer_, &info) == 0 &&
      std::strncmp(info.name, "opengl", 6) == 0 && is_software_gl(gl_renderer_name())) {
    // A GPU device, but GL draws in software here (a virtual X server, say).
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (take_framebuffer()) return;
    renderer_ = software_renderer(window_);
  }
  // What was asked for cannot be had: the other way.
  if (renderer_ == nullptr && !(request != RenderRequest::kSoftware && take_framebuffer()))
    renderer_ = request == RenderRequest::kSoftware ? SDL_CreateRenderer(window_, -1, 0)
                                                    : software_renderer(window_);
}

void WindowPicture::lose_texture() {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  dirty_ = true;
}

// The size of the window's drawing area can cost a round trip to the display
// server: it is asked again only after a window event.
void WindowPicture::update_output_size() {
  if (!dirty_ && out_w_ > 0) return;
  if (on_framebuffer_)
    SDL_GetWindowSizeInPixels(window_, &out_w_, &out_h_);
  else
    SDL_GetRendererOutputSize(renderer_, &out_w_, &out_h_);
}

// A window point on the screen of the current mode, through the bars and the
// scaling of the picture as the window shows it now.
std::optional<pc::ScreenPoint> WindowPicture::screen_point(int x, int y) {
  // The window may have changed size since the last picture.
  update_output_size();
  int window_w = 0, window_h = 0;
  SDL_GetWindowSize(window_, &window_w, &window_h);
  return window_to_screen(pointer_geometry(window_w, window_h, out_w_, out_h_), x, y);
}

std::uint64_t WindowPicture::elapsed_ms() const {
  return SDL_GetTicks64() - start_ticks_;
}

PhaseState WindowPicture::current_phase() const {
  return phase_state(phases_shown(pc::display()), frame_number(elapsed_ms()));
}

int WindowPicture::ms_to_next_phase() const {
  return host::ms_to_next_phase(phases_shown(pc::display()), elapsed_ms());
}

void WindowPicture::present_if_changed() {
  update_output_size();
  const PhaseState phase = current_phase();
  if (!picture_changed(shown_, pc::display(), phase) && !dirty_) return;
  compose(phase);
  present();
  report_frame();
}

// Draws the screen into the window's back buffer (or framebuffer) and
// remembers what it showed.
void WindowPicture::compose(const PhaseState& phase) {
  render_frame(pc::display(), frame_, phase);
  changed_rects_.clear();
  if (on_framebuffer_) {
    if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) compose_on_framebuffer(surface);
  } else {
    compose_on_renderer();
  }
  dirty_ = false;
}

void WindowPicture::compose_on_framebuffer(SDL_Surface* surface) {
  out_w_ = surface->w;
  out_h_ = surface->h;
  const ViewRect view = fit_picture(out_w_, out_h_);
  bool all = dirty_;
  if (view != view_ || scaling_.src_w != frame_.width || scaling_.src_h != frame_.height) {
    view_ = view;
    scaling_ = sharp_scaling(frame_.width, frame_.height, view_.w, view_.h);
    all = true;
  }
  if (all) {
    // The bars around the picture (the picture itself is drawn whole below).
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    const SDL_Rect bars[] = {{0, 0, out_w_, view_.y},
                             {0, view_.y + view_.h, out_w_, out_h_ - view_.y - view_.h},
                             {0, view_.y, view_.x, view_.h},
                             {view_.x + view_.w, view_.y, out_w_ - view_.x - view_.w, view_.h}};
    for (const SDL_Rect& bar : bars)
      if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
    changed_rects_.push_back(SDL_Rect{0, 0, out_w_, out_h_});
  }
  const auto pitch = static_cast<std::size_t>(surface->pitch) / sizeof(std::uint32_t);
  std::uint32_t* origin = static_cast<std::uint32_t*>(surface->pixels) +
                          static_cast<std::size_t>(view_.y) * pitch +
                          static_cast<std::size_t>(view_.x);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  for_each_changed_run(all, [&](int y, int end) {
    const RowSpan span = rows_reached(scaling_, y, end);
    scale_rows(frame_, scaling_, span, origin, pitch);
    if (!all)
      changed_rects_.push_back(
          SDL_Rect{view_.x, view_.y + span.first, view_.w, span.end - span.first});
  });
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

void WindowPicture::compose_on_renderer() {
  view_ = fit_picture(out_w_, out_h_);
  ViewScaling sc = picture_scaling(frame_.width, frame_.height, view_.w, view_.h);
  int tw = frame_.width * sc.fx, th = frame_.height * sc.fy;
  bool all = dirty_;
  if (!texture_ || tw != tex_w_ || th != tex_h_ || sc.smooth != tex_smooth_) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, tw, th);
    tex_w_ = tw;
    tex_h_ = th;
    tex_smooth_ = sc.smooth;
    if (texture_)
      SDL_SetTextureScaleMode(texture_, sc.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    all = true;
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (texture_) {
    upload_changed_rows(sc, all);
    SDL_Rect dst{view_.x, view_.y, view_.w, view_.h};
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  }
}

void WindowPicture::present() {
  if (!on_framebuffer_) {
    SDL_RenderPresent(renderer_);
    return;
  }
  if (changed_rects_.empty()) return;
  SDL_UpdateWindowSurfaceRects(window_, changed_rects_.data(),
                               static_cast<int>(changed_rects_.size()));
}

// Calls upload(y, end) for each run of rows [y, end) of the frame that
// differ from what was shown (every row when `all`) and remembers them as
// shown. The clock's tick on the board changes a few rows, not the whole
// picture of a window as large as the screen.
template <class Upload>
void WindowPicture::for_each_changed_run(bool all, Upload upload) {
  auto changed = [&](int y) { return all || !uploaded_.same(frame_, y); };
  for (int y = 0; y < frame_.height;) {
    if (!changed(y)) {
      ++y;
      continue;
    }
    int end = y + 1;
    while (end < frame_.height && changed(end)) ++end;
    upload(y, end);
    uploaded_.keep(frame_, y, end);
    y = end;
  }
}

// Writes into the texture the changed rows, enlarged by whole pixels: each
// source row once, then copied sc.fy times.
void WindowPicture::upload_changed_rows(const ViewScaling& sc, bool all) {
  for_each_changed_run(all, [&](int y, int end) {
    SDL_Rect rows{0, y * sc.fy, tex_w_, (end - y) * sc.fy};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, &rows, &pixels, &pitch) != 0) return;
    for (int r = y; r < end; ++r) {
      auto* line = static_cast<std::uint8_t*>(pixels) +
                   static_cast<std::size_t>((r - y) * sc.fy) * static_cast<std::size_t>(pitch);
      auto* out = reinterpret_cast<std::uint32_t*>(line);
      const std::uint32_t* src = frame_.rgb.data() + static_cast<std::size_t>(r) * frame_.width;
      for (int x = 0; x < frame_.width; ++x)
        for (int i = 0; i < sc.fx; ++i) out[x * sc.fx + i] = src[x];
      const auto bytes = static_cast<std::size_t>(tex_w_) * sizeof(std::uint32_t);
      for (int k = 1; k < sc.fy; ++k)
        std::memcpy(line + static_cast<std::size_t>(k) * static_cast<std::size_t>(pitch), line,
                    bytes);
    }
    SDL_UnlockTexture(texture_);
  });
}

// With VORUR_REPORT_FIRST_FRAME set, standard error gets the wall-clock time
// (microseconds since 1970) of the first frame shown and of the first one
// that is not all black, for the start-up benchmark; with VORUR_REPORT_FRAMES
// also the time of every frame presented and of every key press.
void WindowPicture::report_frame() {
  if (report_frames_) report_moment("frame");
  if (!report_ || reported_picture_) return;
  if (!reported_frame_) {
    reported_frame_ = true;
    report_moment("first frame");
  }
  for (std::uint32_t px : frame_.rgb) {
    if (px != 0) {
      reported_picture_ = true;
      report_moment("first picture");
      break;
    }
  }
}

bool WindowPicture::screenshot(const std::filesystem::path& shown_file,
                               const std::filesystem::path& native_file, std::string& error) {
  const PhaseState phase = current_phase();
  picture_changed(shown_, pc::display(), phase);
  dirty_ = true;
  compose(phase);
  Frame shown;
  shown.width = view_.w;
  shown.height = view_.h;
  shown.rgb.resize(static_cast<std::size_t>(shown.width) * static_cast<std::size_t>(shown.height));
  bool read = false;
  if (on_framebuffer_) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    read = surface != nullptr && (!SDL_MUSTLOCK(surface) || SDL_LockSurface(surface) == 0);
    if (read) {
      for (int y = 0; y < shown.height; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(surface->pixels) +
                static_cast<std::size_t>(view_.y + y) * static_cast<std::size_t>(surface->pitch)) +
            view_.x;
        std::copy(row, row + shown.width,
                  shown.rgb.begin() + static_cast<std::ptrdiff_t>(y) * shown.width);
      }
      if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    }
  } else {
    SDL_Rect rect{view_.x, view_.y, view_.w, view_.h};
    read = SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_RGB888, shown.rgb.data(),
                                shown.width * static_cast<int>(sizeof(std::uint32_t))) == 0;
  }
  present();
  for (auto& px : shown.rgb) px &= 0x00FFFFFF;

  const bool ok = read ? write_png(shown_file, shown, error)
                       : write_png(shown_file, frame_, error, PngShape::kDisplay);
  return ok && write_png(native_file, frame_, error);
}

}  // namespace host
