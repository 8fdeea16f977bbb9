// SPDX-License-Identifier: GPL-3.0-or-later
#include "gettext_messages.h"

#include <libintl.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "messages.h"

namespace tools {

namespace {

constexpr const char* kDomain = "vorur-make";
bool hebrew = false;

// The language the environment asks for, as gettext reads it.
std::string wanted_language() {
  for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v == nullptr || *v == 0) continue;
    // LANGUAGE is looked at only when a locale is set at all, as gettext does.
    if (std::string_view(var) == "LANGUAGE") {
      const char* all = std::getenv("LC_ALL");
      const char* msgs = std::getenv("LC_MESSAGES");
      const char* lang = std::getenv("LANG");
      const char* locale = (all && *all) ? all : (msgs && *msgs) ? msgs : lang;
      if (locale == nullptr || *locale == 0 || std::string_view(locale) == "C" ||
          std::string_view(locale) == "POSIX")
        continue;
    }
    return v;
  }
  return "C";
}

bool is_hebrew(std::string_view language) {
  const std::string_view first = language.substr(0, language.find(':'));
  return first.substr(0, 2) == "he" || first.substr(0, 2) == "iw";
}

std::filesystem::path program_folder(const char* argv0) {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec && argv0 != nullptr) self = std::filesystem::absolute(argv0, ec);
  return self.parent_path();
}

struct GettextTranslator final : Translator {
  const char* text(const char* english) const override { return ::dgettext(kDomain, english); }
  const char* plural(const char* singular, const char* plural, unsigned long count) const override {
    return ::dngettext(kDomain, singular, plural, count);
  }
};

const GettextTranslator gettext_translator;

}  // namespace

void init_messages(const char* argv0) {
  const std::string language = wanted_language();
  hebrew = is_hebrew(language);
  if (!hebrew) return;
  // The locale of the environment when it is installed; else the built-in
  // C.UTF-8 with LANGUAGE naming Hebrew, which gettext honours in any locale
  // but "C", so that a machine without the Hebrew locale still speaks Hebrew.
  if (std::setlocale(LC_ALL, "") == nullptr ||
      std::string_view(std::setlocale(LC_MESSAGES, nullptr)) == "C") {
    std::setlocale(LC_ALL, "C.UTF-8");
    ::setenv("LANGUAGE", "he", 1);
  }
  const auto folder = program_folder(argv0);
  std::vector<std::filesystem::path> places = {folder / "locale",
                                               folder.parent_path() / "share" / "locale"};
#ifdef VORUR_LOCALE_DIR
  places.insert(places.begin() + 1, VORUR_LOCALE_DIR);
#endif
  std::error_code ec;
  for (const auto& p : places) {
    if (std::filesystem::exists(p / "he" / "LC_MESSAGES" / (std::string(kDomain) + ".mo"), ec)) {
      ::bindtextdomain(kDomain, p.c_str());
      break;
    }
  }
  ::bind_textdomain_codeset(kDomain, "UTF-8");
  set_translator(&gettext_translator);
}

bool messages_are_hebrew() {
  return hebrew;
}

}  // namespace tools
