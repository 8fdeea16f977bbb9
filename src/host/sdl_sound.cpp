/*
 * Plays the bell as a generated square tone through SDL's audio queue. The first audible
 * sound_bell opens the device and builds the tone for it, and later bells only queue that tone
 * again. sound_idle has to be called repeatedly, since it is what notices an empty queue and
 * closes the device after kCloseAfterMs. All state is in the caller's SdlSound, where device 0
 * means closed.
 */
#include "host/sdl_sound.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

namespace host {

namespace {

constexpr int kFadeMs = 4;
constexpr int kLoudest = 8000;  // of 32767: a soft tone even at full volume
constexpr std::uint32_t kCloseAfterMs = 3000;
constexpr std::uint32_t kMostQueuedMs = 600;  // later bells are dropped

bool open_device(SdlSound& s) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "vorur: no sound (%s)\n", SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  SDL_AudioSpec have{};
  SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (dev == 0) {
    std::fprintf(stderr, "vorur: no sound (%s)\n", SDL_GetError());
    // Balances the SDL_InitSubSystem above, as sound_close does for an opened device.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  s.device = dev;
  s.rate = have.freq;
  s.tone = bell_samples(s.rate, s.volume);
  // SDL opens a device paused, so queued samples would stay silent without this.
  SDL_PauseAudioDevice(dev, 0);
  return true;
}

}  // namespace

std::vector<std::int16_t> bell_samples(int rate, int volume) {
  volume = std::clamp(volume, 0, 100);
  if (rate <= 0) return {};
  int n = rate * kBellMs / 1000;
  int fade = std::max(1, rate * kFadeMs / 1000);
  double amplitude = kLoudest * volume / 100.0;
  std::vector<std::int16_t> out(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    // Which half of the period the sample falls in, from whole numbers so
    // that every period has the same shape.
    bool high = (static_cast<long long>(i) * kBellHz * 2 / rate) % 2 == 0;
    // Ramps linearly from and to zero to avoid clicks: at 48000 Hz fade is 192 samples, so sample
    // 96 has half the amplitude.
    double envelope =
        std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(n - 1 - i) / fade});
    out[static_cast<std::size_t>(i)] =
        static_cast<std::int16_t>((high ? amplitude : -amplitude) * envelope);
  }
  return out;
}

void sound_bell(SdlSound& s) {
  if (s.muted || s.volume <= 0 || s.broken) return;
  if (s.device == 0 && !open_device(s)) {
    // Later bells return early, so the message is not repeated.
    s.broken = true;
    return;
  }
  std::uint32_t queued = SDL_GetQueuedAudioSize(s.device);
  // SDL counts bytes, hence the 2 per sample: 48000 Hz gives 57600.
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
    // 0 stands for "not quiet", so a tick of 0 is stored as 1.
    s.quiet_since_ms = now == 0 ? 1 : now;
  } else if (now - s.quiet_since_ms >= kCloseAfterMs) {
    sound_close(s);
  }
}

void sound_close(SdlSound& s) {
  if (s.device == 0) return;
  SDL_CloseAudioDevice(s.device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  s.device = 0;
  s.quiet_since_ms = 0;
}

}  // namespace host
