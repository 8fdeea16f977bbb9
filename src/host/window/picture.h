// SPDX-License-Identifier: GPL-3.0-or-later
// The window's picture: the emulated screen composed at the 4:3 shape of the
// monitor, presented only when what it shows has changed; and the screenshot
// of what it shows. Drawn in software it is scaled straight into the
// window's framebuffer, only the rows a change reaches; on the GPU only the
// rows that changed are uploaded to the renderer's texture.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/display/frame_change.h"
#include "host/display/phases.h"
#include "host/display/render.h"
#include "host/display/sharp_scale.h"
#include "host/display/shown_rows.h"
#include "host/display/view_scaling.h"
#include "host/window/render_path.h"
#include "pc/pointer.h"

namespace host {

class WindowPicture {
 public:
  WindowPicture(const WindowPicture&) = delete;
  WindowPicture& operator=(const WindowPicture&) = delete;
  WindowPicture() = default;
  ~WindowPicture();

  // Makes the renderer (or takes the window's framebuffer for drawing in
  // software); false when neither can be had. Nothing is shown
  // before the first present_if_changed. report_first: the first frame's and picture's moments on
  // standard error (VORUR_REPORT_FIRST_FRAME); report_frames: every frame's too.
  bool open(SDL_Window* window, RendererChoice choice, bool report_first, bool report_frames);

  // A window event: the next frame is drawn whatever the state, the drawing
  // area asked for again.
  void mark_dirty() { dirty_ = true; }
  // The render device was reset: the texture (if any) is lost.
  void lose_texture();

  // Where window point (x, y) falls on the emulated screen.
  std::optional<pc::ScreenPoint> screen_point(int x, int y);
  // Milliseconds to the next change of the cursor or blink phase, or -1
  // when neither shows.
  int ms_to_next_phase() const;

  // Draws and presents the screen if it differs from the one shown.
  void present_if_changed();

  // The picture as shown (4:3, as large as in the window) and the screen at
  // its own resolution into these files; false with the message in error.
  bool screenshot(const std::filesystem::path& shown_file, const std::filesystem::path& native_file,
                  std::string& error);

 private:
  void update_output_size();
  std::uint64_t elapsed_ms() const;
  PhaseState current_phase() const;
  void create_renderer(RendererChoice choice);
  bool take_framebuffer();
  void compose(const PhaseState& phase);
  void compose_on_framebuffer(SDL_Surface* surface);
  void compose_on_renderer();
  template <class Upload>
  void for_each_changed_run(bool all, Upload upload);
  void upload_changed_rows(const ViewScaling& sc, bool all);
  void present();
  void report_frame();

  SDL_Window* window_ = nullptr;
  // Drawing in software: the window's framebuffer, no renderer.
  bool on_framebuffer_ = false;
  SharpScaling scaling_;
  std::vector<SDL_Rect> changed_rects_;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int tex_w_ = 0, tex_h_ = 0;
  bool tex_smooth_ = false;
  ViewRect view_;
  Frame frame_;
  ShownRows uploaded_;  // what the texture or framebuffer holds, before its scaling
  ShownPicture shown_;
  bool dirty_ = true;  // a window event: draw again whatever the state
  int out_w_ = 0, out_h_ = 0;
  std::uint64_t start_ticks_ = 0;
  bool report_frames_ = false;
  bool report_ = false, reported_frame_ = false, reported_picture_ = false;
};

}  // namespace host
