// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line.h"

#include "card_pages.h"
#include "messages.h"
#include "usage_messages.h"

namespace tools {

namespace {

// The help of the arguments that many subcommands take.
constexpr const char* kSourceHelp =
    tr_later("a TOML file, a folder of them, or a CSV file of one game");
// Only marked for translation here, since a constant is set before any translator is; each add
// function passes it through tr() when it runs. The translator therefore has to be in place before
// add_all, or the help stays English.
constexpr const char* kGameHelp =
    tr_later("the game: its number, @ and its row in the game list, or its name");

// The options of a source: a CSV file's game, and strict marks.
void add_source_options(CLI::App* app, CsvGameOptions& csv, bool& strict) {
  // CLI11 keeps references to csv and strict and fills them while parsing, so callers pass members
  // of CommandLine, never locals. For the same reason the CommandLine must stay where it is
  // between add_all and the parse.
  app->add_option("--name", csv.name, tr("a CSV game's name (default: the file's name)"));
  app->add_option("--description", csv.description, tr("a CSV game's description"));
  app->add_option("--number", csv.number, tr("a CSV game's number, 1 to 255"));
  app->add_option("--position", csv.position,
                  tr("a CSV game's place in the game list, 1 to 20 (0: not listed)"));
  app->add_flag("--strict", strict,
                tr("marks the player cannot show (shin and sin dots, meteg, rafe, "
                   "cantillation) are errors instead of being dropped"));
}

}  // namespace

// Like each add function here, this binds the options to one record and keeps the subcommand's
// pointer for run() to ask. The app owns the subcommand, so it must outlive the call of run().
void CommandLine::add_build(CLI::App& app) {
  b = app.add_subcommand("build", tr("build a game library from its source"));
  b->add_option("SOURCE", build.source, tr(kSourceHelp))->required();
  b->add_option("-o,--out", build.out_dir, tr("the library folder to write (made when missing)"))
      ->required();
  add_source_options(b, build.csv, build.strict);
  b->add_flag("--force", build.force,
              tr("replace the library even when it holds games the source does not"));
  // quiet belongs to the tool's own BuildOptions; the other fields bound here come from the core's
  // BuildRequest.
  b->add_flag("-q,--quiet", build.quiet, tr("no progress lines"));
}

void CommandLine::add_add(CLI::App& app) {
  a = app.add_subcommand(
      "add", tr("add the games of a source to a library folder (an old disk): its own files stay "
                "as they are, each new game takes a free number and the next place in the list"));
  // Neither path is checked by the parser, so a missing one gets as far as run_add.
  a->add_option("SOURCE", add.source, tr(kSourceHelp))->required();
  a->add_option("DISK", add.disk, tr("the library folder to add to"))->required();
  add_source_options(a, add.csv, add.strict);
  a->add_flag("--dormant", add.dormant,
              tr("add the games out of the game list (the list holds 20 at most)"));
  a->add_flag("--replace-title", add.replace_title,
              tr("the source's title and splash pictures replace the disk's"));
}

void CommandLine::add_remove(CLI::App& app) {
  r = app.add_subcommand("remove", tr("take one game out of a library folder"));
  r->add_option("DISK", remove.disk, tr("the library folder"))->required();
  // Kept as text because it has three forms: "7", "@3" and a name all arrive in remove.game as
  // typed, and no game is looked up while parsing.
  r->add_option("GAME", remove.game, tr(kGameHelp))->required();
}

void CommandLine::add_rename(CLI::App& app) {
  n = app.add_subcommand("rename", tr("give a game of a library folder another name"));
  n->add_option("DISK", rename.disk, tr("the library folder"))->required();
  n->add_option("GAME", rename.game, tr(kGameHelp))->required();
  n->add_option("NAME", rename.name, tr("its new name, up to 35 characters"))->required();
  // An optional field: without the option it stays nullopt, so run_rename can tell that no
  // description was given.
  n->add_option("--description", rename.description, tr("its new description, up to 35"));
}

void CommandLine::add_move(CLI::App& app) {
  m = app.add_subcommand(
      "move", tr("put a game of a library folder at another row of the game list (0: out of it); "
                 "the games below move down"));
  m->add_option("DISK", move.disk, tr("the library folder"))->required();
  m->add_option("GAME", move.game, tr(kGameHelp))->required();
  // Required because the field's default, 0, is itself a request: a forgotten row would otherwise
  // read as taking the game out of the list.
  m->add_option("ROW", move.row, tr("its new row, 1 to 20, or 0"))->required();
}

void CommandLine::add_preview(CLI::App& app) {
  v = app.add_subcommand(
      "preview", tr("draw a game's board as the pupil first sees it, by the player itself, into a "
                    "PNG at the monitor's 4:3 shape"));
  v->add_option("SOURCE", preview.source, tr(kSourceHelp))->required();
  v->add_option("GAME", preview.game, tr(kGameHelp))->required();
  v->add_option("-o,--out", preview.out, tr("the PNG file to write"))->required();
  // Not required, unlike --out: the question pictures come in addition to the board's PNG.
  v->add_option("--questions", preview.questions,
                tr("a folder to write one PNG a question line into, with its vowel points"));
  add_source_options(v, preview.csv, preview.strict);
}

void CommandLine::add_play(CLI::App& app) {
  y = app.add_subcommand(
      "play", tr("build the source into a temporary folder and play it with vorur: the game list, "
                 "or GAME at once with no time limit, flashing on and its largest board; "
                 "options after -- go to vorur"));
  y->add_option("SOURCE", play.source, tr(kSourceHelp))->required();
  // Not required: left out, play.game stays empty, which stands for the game list. What follows a
  // bare -- is not declared here; run() hands it over as player_options.
  y->add_option("GAME", play.game, tr(kGameHelp));
  add_source_options(y, play.csv, play.strict);
}

void CommandLine::add_picture(CLI::App& app) {
  p = app.add_subcommand(
      "picture", tr("PNG (320 x 200, or 320 x 180 for a slide) to a mode-4 screen-image file, or a "
                    "screen-image file to PNG; the direction follows the input"));
  // The input has to exist because the direction of the conversion is taken from it.
  p->add_option("IN", pic.in, tr("a PNG or a screen-image file"))
      ->required()
      ->check(existing_file());
  p->add_option("OUT", pic.out,
                tr("the file to write: a DOS name such as DRAWING.SLG for a PNG, a name ending in "
                   ".png for a screen image"))
      ->required();
  p->add_flag("--dither", pic.dither, tr("spread the colour error (Floyd-Steinberg)"));
  p->add_flag("--fit", pic.fit,
              tr("scale a PNG of another size to fit the screen (nearest neighbour) and pad it "
                 "with black"));
  // The three colour options go into loose optional members, not into pic; run() joins them into
  // pic.palette. One that is not given stays nullopt, apart from a given 0.
  p->add_option("--palette", palette, tr("palette set: 0 green/red/brown, 1 cyan/magenta/grey"))
      ->check(whole_number_in(0, 1));
  // An option with a value and not a flag, so that false can be asked for and differs from leaving
  // it out.
  p->add_option("--intensity", intensity, tr("bright colours (true/false)"));
  p->add_option("--background", background, tr("background colour 0..15"))
      ->check(whole_number_in(0, 15));
}

void CommandLine::add_dump(CLI::App& app) {
  d = app.add_subcommand(
      "dump", tr("write a library folder back as TOML source with PNG pictures, or as CSV files"));
  d->add_option("DIR", dump.dir, tr("the library folder"))->required()->check(existing_folder());
  // Neither output is required by itself, so both option pointers are kept for the callback below,
  // which asks for at least one. Giving both is allowed, and run_dump then writes both.
  auto* dump_out =
      d->add_option("-o,--out", dump.out, tr("the TOML file to write (pictures go beside it)"));
  auto* dump_csv = d->add_option("--csv", dump.csv_dir,
                                 tr("a folder to write one CSV file a game into (gameN.csv)"));
  // CLI11 calls this while parsing, once dump was given, so the error is reported like any other
  // missing argument and run() is not reached. The pointers are captured by value because these
  // locals are gone by then; the options themselves live on in the subcommand.
  d->callback([dump_out, dump_csv] {
    if (dump_out->count() == 0 && dump_csv->count() == 0)
      throw CLI::RequiredError(tr("-o FILE.toml or --csv FOLDER"));
  });
}

void CommandLine::add_check(CLI::App& app) {
  c = app.add_subcommand(
      "check", tr("list everything that would go wrong when the library is played, and warn of "
                  "answers the board breaks inside a word"));
  // existing_path lets both files and folders through, as run_check takes either and tells them
  // apart itself.
  c->add_option(
       "DIR", check_dir,
       tr("a game library folder, or a source (a TOML file, a folder of them, a CSV file)"))
      ->required()
      ->check(existing_path());
}

void CommandLine::add_shelf(CLI::App& app) {
  s = app.add_subcommand(
      "shelf", tr("put game disks on the web page's shelf in a served folder (SITE/disks/, listed "
                  "in SITE/disks/shelf.json); a disk's shown name and description come from "
                  "NAME.toml beside its folder"));
  // shelf.disks is a vector, so several folders may follow one another, and the check is applied
  // to each of them.
  s->add_option("DISK", shelf.disks, tr("a game disk's folder; its name is the disk's in links"))
      ->required()
      ->check(existing_folder());
  // Not checked for existence, unlike the disks, so a site folder that is not there yet passes the
  // parser.
  s->add_option("-o,--out", shelf.site, tr("the served folder of the web page"))->required();
  s->add_flag("--no-sample", shelf.no_sample, tr("leave the sample games off the shelf"));
}

void CommandLine::add_cards(CLI::App& app) {
  k = app.add_subcommand(
      "cards",
      tr("printed bingo cards of a game, each arranged differently, and the caller's sheet: a PDF, "
         "or a folder of PNG pictures (one a card, and sheet.png)"));
  k->add_option(
       "LIBRARY", cards.library,
       tr("a game library folder, or a source (a TOML file, a folder of them, a CSV file)"))
      ->required()
      ->check(existing_path());
  k->add_option("GAME", cards.game, tr(kGameHelp))->required();
  k->add_option("-o,--out", cards.out, tr("a file ending in .pdf, or a folder for the pictures"))
      ->required();
  k->add_option("--cards", cards.cards, tr("how many cards (default 30)"));
  // Stays nullopt when not given, which means the size of the game's board; no number could stand
  // for that, since 3, 4 and 5 are all real sizes.
  k->add_option("--size", cards.size,
                tr("squares a side, 3 to 5 (default: the game's board); a smaller card draws its "
                   "answers from the game's"))
      ->check(whole_number_in(3, 5));
  // A list and not a range, because the allowed values have a gap: 1 to 4 would let 3 through.
  k->add_option("--per-page", cards.per_page,
                tr("cards on a page of the PDF: 1, 2 or 4 (default 1)"))
      ->check(one_of({"1", "2", "4"}));
  // Both spellings name one flag and set the same field.
  k->add_flag("--free-centre,--free-center", cards.free_centre,
              tr("leave the middle square free (odd sizes)"));
  // Without the option the seed stays nullopt, so it differs from a given 0. The limit,
  // 4294967295, is the largest 32-bit unsigned number and fits the long long it is cast to.
  k->add_option(
       "--seed", cards.seed,
       tr("the number that makes the arrangement (printed on the caller's sheet); the same "
          "seed makes the same set again"))
      ->check(whole_number_in(0, static_cast<long long>(kMaxCardSeed)));
  // Read as text into paper; run() turns it into the Paper value of the cards record.
  k->add_option("--paper", paper, tr("a4 or letter (default a4)"))->check(one_of({"a4", "letter"}));
}

// Needs add_all and a finished parse first: the subcommand pointers are null until then and are
// followed without a test. If the parse took more than one subcommand, only the first in this
// order is run.
int CommandLine::run(const std::vector<std::string>& player_options) {
  if (b->parsed()) return run_build(build);
  if (a->parsed()) return run_add(add);
  if (n->parsed()) return run_rename(rename);
  if (m->parsed()) return run_move(move);
  if (v->parsed()) return run_preview(preview);
  if (y->parsed()) {
    // The options after the bare -- are not part of the parse, so they are put into the record
    // only now, just before the run.
    play.player_options = player_options;
    return run_play(play);
  }
  if (r->parsed()) return run_remove(remove);
  if (p->parsed()) {
    // Filled by position, so the order palette, intensity, background has to fit PaletteChoice. It
    // can be done only after the parse, when the loose members hold their values.
    pic.palette = {palette, intensity, background};
    return run_picture(pic);
  }
  if (d->parsed()) return run_dump(dump);
  if (c->parsed()) return run_check(check_dir);
  if (s->parsed()) return run_shelf(shelf);
  if (k->parsed()) {
    // The parser let only "a4" and "letter" through and the member starts as "a4", so the other
    // branch can only mean a4.
    cards.paper = paper == "letter" ? Paper::letter : Paper::a4;
    return run_cards(cards);
  }
  // Reached when no subcommand was parsed. A new subcommand needs its own test above, or it would
  // parse well and still end here.
  return kStatusUsage;
}

}  // namespace tools
