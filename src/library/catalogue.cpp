// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/catalogue.h"

#include "library/catalogue_format.h"
#include "library/game_rules.h"
#include "pc/dos.h"
#include "state/program_state.h"
#include "ui/file_errors.h"

namespace library {

namespace {

// Both catalogue files, open only while the active list is read.
pc::File g_names_file;
pc::File g_index_file;

pc::Text in_data_dir(const char* name) {
  pc::Text path = shell::program_state().data_dir;
  path.append(pc::Text(name));
  return path;
}

void empty_list(Catalogue& c) {
  c.active_count = 0;
  c.active_games.fill(-1);
  for (CatalogueEntry& e : c.active_entries) {
    e.name.clear();
    e.description.clear();
  }
}

Catalogue fresh_catalogue() {
  Catalogue fresh;
  fresh.active_games.fill(-1);
  return fresh;
}

}  // namespace

Catalogue& catalogue() {
  static Catalogue c = fresh_catalogue();
  return c;
}

void reset_catalogue() {
  catalogue() = fresh_catalogue();
  g_names_file = pc::File{};
  g_index_file = pc::File{};
}

void open_catalogue(bool& failed) {
  failed = false;
  pc::set_file_mode(pc::kOpenReadDenyWrite);

  pc::file_open(g_names_file, in_data_dir(kNamesFileName), kNamesRecordBytes);
  int error = ui::io_check();
  if (error != 0) {
    failed = true;
    ui::show_file_error(error);
    return;
  }

  pc::file_open(g_index_file, in_data_dir(kIndexFileName), kIndexRecordBytes);
  error = ui::io_check();
  if (error != 0) {
    failed = true;
    ui::show_file_error(error);
    pc::file_close(g_names_file);
    pc::io_result();  // a failing close of a read-only file changes nothing
  }
}

void read_active_list() {
  Catalogue& c = catalogue();
  empty_list(c);

  IndexRecord index{};
  pc::file_seek(g_index_file, 0);
  pc::file_read(g_index_file, index.data(), 1);
  int error = ui::io_check();
  if (error != 0) {
    ui::show_file_error(error);
    return;
  }

  const ActiveList list = active_list(index);
  for (int game : list.game_at) {
    if (game == 0) continue;
    NamesRecord record{};
    pc::file_seek(g_names_file, static_cast<std::uint32_t>(game - 1));
    pc::file_read(g_names_file, record.data(), 1);
    error = ui::io_check();
    if (error != 0) {
      // A names file too short for a listed game, or a damaged disk: the list
      // cannot be completed, so the catalogue is treated as having no active
      // games (the callers then go back to the previous choice, or end).
      empty_list(c);
      ui::show_file_error(error);
      return;
    }
    c.active_entries[static_cast<std::size_t>(c.active_count)] = decode_names_record(record);
    c.active_games[static_cast<std::size_t>(c.active_count)] = static_cast<std::int16_t>(game);
    ++c.active_count;
  }
  c.dormant_count = static_cast<std::int16_t>(list.dormant());
}

void close_catalogue() {
  pc::file_close(g_names_file);
  pc::file_close(g_index_file);
  pc::io_result();  // closing read-only files: nothing to report
}

}  // namespace library
