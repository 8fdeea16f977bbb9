// SPDX-License-Identifier: GPL-3.0-or-later
#include "services.h"

#include <stdexcept>

namespace tools {

namespace {

// Keeps the one set of service pointers behind the accessors; each accessor goes through needed,
// which turns a null pointer into std::logic_error.
Services installed;

template <typename T>
const T& needed(const T* service) {
  if (service == nullptr) throw std::logic_error("the tool's services are not set");
  return *service;
}

}  // namespace

void set_services(const Services& services) {
  // Only the pointers are copied, so the service objects remain the caller's.
  installed = services;
}

const UnicodeService& unicode_service() {
  return needed(installed.unicode);
}

const BidiService& bidi_service() {
  return needed(installed.bidi);
}

const CodePageService& code_page_service() {
  return needed(installed.code_pages);
}

const PngService& png_service() {
  return needed(installed.png);
}

}  // namespace tools
