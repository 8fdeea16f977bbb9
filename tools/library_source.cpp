/*
 * Reads a game library from TOML into a LibrarySource and writes one back as TOML text.
 * read_library_source lists the files and runs one Reader per file, and these share one
 * LibrarySource and one Diagnostics, so games from several files end up in a single list. A bad
 * value is reported and reading goes on, leaving a default or empty field behind. The caller
 * therefore has to look at the diagnostics before relying on the result. library_source_toml
 * writes the keys that Reader accepts.
 */
#include "library_source.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>

namespace tools {

namespace {

struct Reader {
  std::filesystem::path file;
  std::filesystem::path folder;
  Diagnostics& diags;

  Where where(const toml::node& n) const {
    return {file.string(), static_cast<int>(n.source().begin.line)};
  }

  // A misspelt key would otherwise be passed over without notice. Reading goes on after the error.
  void unknown_keys(const toml::table& t, std::initializer_list<std::string_view> known,
                    const std::string& what) {
    for (const auto& [k, v] : t) {
      if (std::find(known.begin(), known.end(), k.str()) == known.end())
        diags.error(where(v), "unknown key \"" + std::string(k.str()) + "\" in " + what);
    }
  }

  std::optional<std::string> string_of(const toml::node& n, const std::string& what) {
    if (auto s = n.value<std::string>(); s && n.is_string()) return *s;
    diags.error(where(n), what + " must be a text in quotes");
    return std::nullopt;
  }

  std::optional<long long> integer_of(const toml::node& n, const std::string& what) {
    // The type must be integer, so 3.0 is refused although it has no fraction.
    if (n.is_integer()) return n.as_integer()->get();
    diags.error(where(n), what + " must be a whole number");
    return std::nullopt;
  }

  std::optional<bool> bool_of(const toml::node& n, const std::string& what) {
    if (n.is_boolean()) return n.as_boolean()->get();
    diags.error(where(n), what + " must be true or false");
    return std::nullopt;
  }

  // A wrong type gives an empty text that still carries its place, for later messages; the error
  // itself goes to diags.
  SourceText text_of(const toml::node& n, const std::string& what) {
    SourceText t;
    t.where = where(n);
    if (auto s = string_of(n, what)) t.utf8 = *s;
    return t;
  }

  // A picture is a file name, or a table of its file and palette settings.
  // extra names keys that the caller reads itself.
  std::optional<PictureSource> picture_of(const toml::node& n, const std::string& what,
                                          std::initializer_list<std::string_view> extra = {}) {
    PictureSource p;
    p.where = where(n);
    // Names are relative to the folder of the TOML file; joining with an absolute path yields that
    // path alone.
    auto set_file = [&](const std::string& s, bool png) {
      (png ? p.png : p.image) = folder / std::filesystem::path(s);
    };
    if (n.is_string()) {
      set_file(n.as_string()->get(), true);
      return p;
    }
    const toml::table* t = n.as_table();
    if (!t) {
      diags.error(where(n), what + " must be a file name or a table with picture = \"...\"");
      return std::nullopt;
    }
    // The list is built at run time from extra, and unknown_keys takes an initializer_list, which
    // cannot grow; hence the separate loop.
    std::vector<std::string_view> known = {"picture",   "image",      "palette",
                                           "intensity", "background", "dither"};
    known.insert(known.end(), extra.begin(), extra.end());
    for (const auto& [k, v] : *t) {
      if (std::find(known.begin(), known.end(), k.str()) == known.end())
        diags.error(where(v), "unknown key \"" + std::string(k.str()) + "\" in " + what);
    }
    const toml::node* pic = t->get("picture");
    const toml::node* img = t->get("image");
    if ((pic != nullptr) == (img != nullptr)) {
      diags.error(where(n), what +
                                " needs either picture = \"FILE.png\" or image = \"FILE\" (a "
                                "ready screen-image file)");
      return std::nullopt;
    }
    if (pic) {
      // When the name is not a text, p is still returned with both paths empty, and the error is
      // in diags.
      if (auto s = string_of(*pic, what + " picture")) set_file(*s, true);
    } else if (auto s = string_of(*img, what + " image")) {
      set_file(*s, false);
    }
    if (const toml::node* v = t->get("palette")) {
      if (auto i = integer_of(*v, "palette")) {
        // A value out of range is reported and leaves the setting unset, as if it had not been
        // given.
        if (*i != 0 && *i != 1)
          diags.error(where(*v),
                      "palette must be 0 (green, red, brown) or 1 (cyan, magenta, grey)");
        else
          p.palette.set = static_cast<int>(*i);
      }
    }
    if (const toml::node* v = t->get("intensity")) p.palette.intensity = bool_of(*v, "intensity");
    if (const toml::node* v = t->get("background")) {
      if (auto i = integer_of(*v, "background")) {
        if (*i < 0 || *i > 15)
          diags.error(where(*v), "background must be a CGA colour 0 to 15");
        else
          p.palette.background = static_cast<int>(*i);
      }
    }
    if (const toml::node* v = t->get("dither")) p.dither = bool_of(*v, "dither").value_or(false);
    // The optionals are tested for having a value, so palette = 0 counts as a setting too.
    if (img && (p.palette.set || p.palette.intensity || p.palette.background || p.dither))
      diags.error(where(n),
                  what + ": palette settings apply to a PNG picture, not to a ready image");
    return p;
  }

  // Adds the game to lib even when some of its values were refused, so entries with unset fields
  // can reach the caller.
  void read_game(const toml::table& t, LibrarySource& lib) {
    GameSource g;
    g.where = where(t);
    unknown_keys(t, {"number", "name", "description", "position", "pairs", "questions", "slide"},
                 "a game");
    if (const toml::node* n = t.get("number")) {
      if (auto i = integer_of(*n, "number")) {
        if (*i < 1 || *i > 255)
          diags.error(where(*n), "game number " + std::to_string(*i) + " is outside 1 to 255");
        else
          g.number = static_cast<int>(*i);
      }
    } else {
      diags.error(g.where, "a game needs its number = 1 to 255");
    }
    if (const toml::node* n = t.get("name")) {
      g.name = text_of(*n, "name");
    } else {
      diags.error(g.where, "a game needs a name");
    }
    if (const toml::node* n = t.get("description")) {
      g.description = text_of(*n, "description");
    } else {
      // A missing description is allowed; it borrows the game's place so that a message about it
      // has a line.
      g.description.where = g.where;
    }
    if (const toml::node* n = t.get("position")) {
      if (auto i = integer_of(*n, "position")) {
        if (*i < 0 || *i > 20)
          diags.error(where(*n), "position " + std::to_string(*i) +
                                     " is outside 1 to 20 (0 or no position: not active)");
        else
          g.position = static_cast<int>(*i);
      }
    }
    const toml::node* slide = t.get("slide");
    const toml::node* pairs = t.get("pairs");
    const toml::node* questions = t.get("questions");
    // The presence of slide decides the kind of game. Pairs beside a slide are reported and not
    // read, and so are questions without one.
    if (slide) {
      if (pairs) diags.error(where(*pairs), "a slide game has questions = [...], not pairs");
      SlideSource s;
      // picture_of checks the keys of the whole slide table, so it has to be told the names read
      // here.
      auto pic = picture_of(*slide, "the slide", {"name", "cursor_colour", "line_colour"});
      if (pic) s.picture = *pic;
      if (const toml::table* st = slide->as_table()) {
        if (const toml::node* v = st->get("name")) {
          if (auto str = string_of(*v, "the slide's name")) s.dos_name = *str;
        }
        auto colour = [&](const char* k, int& out) {
          if (const toml::node* v = st->get(k)) {
            if (auto i = integer_of(*v, k)) {
              if (*i < 0 || *i > 3)
                diags.error(where(*v), std::string(k) + " " + std::to_string(*i) +
                                           " is not a colour of the screen (0 to 3)");
              else
                out = static_cast<int>(*i);
            }
          }
        };
        colour("cursor_colour", s.cursor_colour);
        colour("line_colour", s.line_colour);
      }
      // Game 7 gets SLIDE7.SLG. The largest number, 255, gives SLIDE255 with eight characters, the
      // limit of a DOS name before the dot.
      if (s.dos_name.empty() && g.number > 0)
        s.dos_name = "SLIDE" + std::to_string(g.number) + ".SLG";
      g.slide = s;
      if (questions) {
        if (const toml::array* a = questions->as_array()) {
          for (const auto& q : *a) g.pairs.push_back({text_of(q, "a question"), {}});
        } else {
          diags.error(where(*questions), "questions must be a list of texts");
        }
      } else {
        diags.error(g.where, "a slide game needs questions = [...], one for each tile");
      }
    } else {
      if (questions)
        diags.error(where(*questions),
                    "questions = [...] belong to a slide game; a "
                    "text game has pairs = [[\"question\", \"answer\"], ...]");
      if (pairs) {
        if (const toml::array* a = pairs->as_array()) {
          for (const auto& p : *a) {
            const toml::array* qa = p.as_array();
            // A faulty pair is skipped, so later pairs move up in g.pairs; the size test also
            // makes get(0) and get(1) below valid.
            if (!qa || qa->size() != 2) {
              diags.error(where(p), "each pair must be [\"question\", \"answer\"]");
              continue;
            }
            g.pairs.push_back(
                {text_of(*qa->get(0), "a question"), text_of(*qa->get(1), "an answer")});
          }
        } else {
          diags.error(where(*pairs), "pairs must be a list of [\"question\", \"answer\"]");
        }
      } else {
        diags.error(g.where, "a game needs pairs = [[\"question\", \"answer\"], ...] or a slide");
      }
    }
    lib.games.push_back(std::move(g));
  }

  void read(LibrarySource& lib) {
    toml::table root;
    try {
      // parse_file throws on a syntax error; the file then adds nothing to lib, while the other
      // files are still read.
      root = toml::parse_file(file.string());
    } catch (const toml::parse_error& e) {
      diags.error({file.string(), static_cast<int>(e.source().begin.line)},
                  std::string(e.description()));
      return;
    }
    unknown_keys(root, {"title", "splash", "game"}, "the library");
    // TOML itself forbids the same key twice in a file, so a second picture comes from another
    // file. It is reported and still replaces the first.
    auto picture = [&](const char* k, std::optional<PictureSource>& out, const char* what) {
      if (const toml::node* n = root.get(k)) {
        if (out)
          diags.error(where(*n),
                      std::string("a second ") + what + " picture (one was given before)");
        out = picture_of(*n, std::string("the ") + what + " picture");
      }
    };
    picture("title", lib.title, "title");
    picture("splash", lib.splash, "splash");
    if (const toml::node* g = root.get("game")) {
      const toml::array* a = g->as_array();
      // [game] in single brackets is a table and not an array, so it ends up here.
      if (!a) {
        diags.error(where(*g), "games are written as [[game]] tables");
        return;
      }
      for (const auto& e : *a) {
        if (const toml::table* t = e.as_table())
          read_game(*t, lib);
        else
          diags.error(where(e), "games are written as [[game]] tables");
      }
    }
  }
};

std::string toml_string(std::string_view s) {
  std::string out = "\"";
  // The unsigned type matters: as a signed char such bytes would be negative and pass the test for
  // control characters below.
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04X", c);
          out += buf;
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
  }
  return out + "\"";
}

// A set png path decides the form. Palette keys are written with it alone, since picture_of
// refuses them for a ready image; optional ones are written only when set, which keeps unset apart
// from 0 or false.
void write_picture_keys(std::ostringstream& o, const PictureSource& p) {
  if (!p.png.empty()) {
    o << "picture = " << toml_string(p.png.generic_string()) << "\n";
    if (p.palette.set) o << "palette = " << *p.palette.set << "\n";
    if (p.palette.intensity)
      o << "intensity = " << (*p.palette.intensity ? "true" : "false") << "\n";
    if (p.palette.background) o << "background = " << *p.palette.background << "\n";
    if (p.dither) o << "dither = true\n";
  } else {
    o << "image = " << toml_string(p.image.generic_string()) << "\n";
  }
}

}  // namespace

LibrarySource read_library_source(const std::filesystem::path& source, Diagnostics& diags) {
  LibrarySource lib;
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  if (std::filesystem::is_directory(source, ec)) {
    // Looks at this folder alone, not below it, and takes the extension in lower case only.
    for (const auto& e : std::filesystem::directory_iterator(source, ec))
      if (e.path().extension() == ".toml") files.push_back(e.path());
    // Fixes the order of the games and which title counts as the second, whatever order the folder
    // lists.
    std::sort(files.begin(), files.end());
    if (files.empty()) diags.error({source.string()}, "the folder holds no .toml file");
  } else if (std::filesystem::exists(source, ec)) {
    files.push_back(source);
  } else {
    diags.error({source.string()}, "no such file or folder");
  }
  for (const auto& f : files) {
    // For a bare file name the parent path is empty, and picture names then stay relative to the
    // working directory.
    Reader r{f, f.parent_path(), diags};
    r.read(lib);
  }
  return lib;
}

std::string library_source_toml(const LibrarySource& lib) {
  std::ostringstream o;
  o << "# A Vorur game library: build it with  vorur-make build THIS_FILE -o DIR\n";
  if (lib.title) {
    o << "\n[title]\n";
    write_picture_keys(o, *lib.title);
  }
  if (lib.splash) {
    o << "\n[splash]\n";
    write_picture_keys(o, *lib.splash);
  }
  for (const auto& g : lib.games) {
    o << "\n[[game]]\nnumber = " << g.number << "\nname = " << toml_string(g.name.utf8) << "\n";
    if (!g.description.utf8.empty())
      o << "description = " << toml_string(g.description.utf8) << "\n";
    if (g.position != 0) o << "position = " << g.position << "\n";
    if (g.slide) {
      // The questions come before [game.slide], because in TOML keys after that header would
      // belong to the slide table.
      o << "questions = [\n";
      for (const auto& p : g.pairs) o << "  " << toml_string(p.question.utf8) << ",\n";
      o << "]\n\n[game.slide]\n";
      write_picture_keys(o, g.slide->picture);
      o << "name = " << toml_string(g.slide->dos_name) << "\n";
      o << "cursor_colour = " << g.slide->cursor_colour << "\n";
      o << "line_colour = " << g.slide->line_colour << "\n";
    } else {
      // Each pair is followed by a comma, the last one too, which TOML allows in arrays.
      o << "pairs = [\n";
      for (const auto& p : g.pairs)
        o << "  [" << toml_string(p.question.utf8) << ", " << toml_string(p.answer.utf8) << "],\n";
      o << "]\n";
    }
  }
  return o.str();
}

}  // namespace tools
