// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/window/sdl_sound.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "host/display/report.h"

namespace host {

namespace {

constexpr std::uint32_t kCloseAfterMs = 3000;
constexpr std::uint32_t kMostQueuedMs = 600;  // later bells are dropped

// The sound libraries under SDL (ALSA, PulseAudio, JACK) write complaints of
// their own to standard error when there is no device. While the device is
// opened standard error goes nowhere; one line of ours says what happened.
class QuietStandardError {
 public:
  // Redirects descriptor 2 for the whole process, since the libraries write past our own code; if
  // either descriptor cannot be had, standard error stays as it was.
  QuietStandardError() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    // Text still buffered must go to /dev/null before the descriptor is switched back, or it would
    // appear after all.
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

bool try_open_device(SdlSound& s) {
  // Lives until this function returns, so the report in open_device reaches the restored standard
  // error.
  QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  SDL_AudioSpec have{};
  // With no changes allowed, SDL converts to the device's own format, so the queue stays 16-bit
  // mono as sound_bell counts it.
  SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (dev == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  s.device = dev;
  s.rate = have.freq;
  // The volume is fixed into the samples here; a later change is heard only after the device is
  // reopened.
  s.tone = bell_samples(s.rate, s.volume);
  SDL_PauseAudioDevice(dev, 0);
  return true;
}

bool open_device(SdlSound& s) {
  if (try_open_device(s)) return true;
  report("no sound device: playing silently");
  return false;
}

}  // namespace

void sound_bell(SdlSound& s) {
  if (s.muted || s.volume <= 0 || s.broken) return;
  if (s.device == 0 && !open_device(s)) {
    s.broken = true;
    return;
  }
  std::uint32_t queued = SDL_GetQueuedAudioSize(s.device);
  // Two bytes a sample: at 48000 Hz, 48000 * 600 / 1000 * 2 = 57600 bytes. The tone about to be
  // added is not counted.
  std::uint32_t most = static_cast<std::uint32_t>(s.rate) * kMostQueuedMs / 1000 * 2;
  if (queued > most) return;
  SDL_QueueAudio(s.device, s.tone.data(), static_cast<std::uint32_t>(s.tone.size() * 2));
  s.quiet_since_ms = 0;
}

void sound_idle(SdlSound& s) {
  if (s.device == 0) return;
  if (SDL_GetQueuedAudioSize(s.device) > 0) {
    s.quiet_since_ms = 0;
    return;
  }
  std::uint32_t now = SDL_GetTicks();
  if (s.quiet_since_ms == 0) {
    // Zero means no quiet spell is being timed, so tick 0 is stored as 1.
    s.quiet_since_ms = now == 0 ? 1 : now;
  } else if (now - s.quiet_since_ms >= kCloseAfterMs) {
    sound_close(s);
  }
}

void sound_close(SdlSound& s) {
  if (s.device == 0) return;
  SDL_CloseAudioDevice(s.device);
  // Balances the SDL_InitSubSystem of try_open_device; the next bell starts both again.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  s.device = 0;
  s.quiet_since_ms = 0;
}

}  // namespace host
