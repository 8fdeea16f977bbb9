// One key as the BIOS keyboard buffer holds it.
#pragma once

#include <cstdint>

namespace pc {

struct KeyStroke {
  std::uint8_t ch = 0;    // character code; 0 for an extended key
  std::uint8_t scan = 0;  // BIOS scan code
};

}  // namespace pc
