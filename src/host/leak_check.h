// SPDX-License-Identifier: GPL-3.0-or-later
// VORUR_LEAK_CHECK is defined in the sanitizer build, where LeakSanitizer
// reports at the end of a process what it lost: g++ says so with
// __SANITIZE_ADDRESS__, clang with __has_feature.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define VORUR_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORUR_LEAK_CHECK 1
#endif
#endif
