// SPDX-License-Identifier: GPL-3.0-or-later
// Code points of the Hebrew block that the tool's text code names: the
// letters' range, and the points and signs it treats one by one.
#pragma once

namespace tools {

inline constexpr char32_t kAlef = 0x05D0;
inline constexpr char32_t kVav = 0x05D5;
inline constexpr char32_t kTav = 0x05EA;
inline constexpr char32_t kKamats = 0x05B8;
inline constexpr char32_t kDagesh = 0x05BC;
inline constexpr char32_t kMaqaf = 0x05BE;
inline constexpr char32_t kGeresh = 0x05F3;
inline constexpr char32_t kGershayim = 0x05F4;
// Alphabetic presentation forms: letters with their points in one code point.
inline constexpr char32_t kFirstPresentationForm = 0xFB1D;
inline constexpr char32_t kLastPresentationForm = 0xFB4F;

}  // namespace tools
