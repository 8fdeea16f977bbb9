// SPDX-License-Identifier: GPL-3.0-or-later
// vorur-make: builds game libraries for the Vorur player from a readable
// source, turns pictures into screen images and back, dumps and checks
// existing libraries.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <new>

#include "card_pages.h"
#include "commands.h"
#include "host/leak_check.h"
#include "messages.h"
#include "usage_messages.h"

namespace {

using tools::tr;

// The options of a source: a CSV file's game, and strict marks.
void add_source_options(CLI::App* app, tools::CsvGameOptions& csv, bool& strict) {
  // Each option is bound by reference, so csv and strict must outlive the parse; run_tool passes
  // members of its own locals. What is not typed leaves the variable at the value it already had.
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

#ifdef VORUR_LEAK_CHECK
// The sanitizer build's leak check: fontconfig, Pango, Cairo and GLib keep
// caches for the life of the process and lose the pointers to some of them at
// its end. Leaks only through these libraries are left out of the report;
// the tool's own are still reported.
extern "C" const char* __lsan_default_suppressions() {
  // One rule stands on each line, and the newlines keep the joined string pieces from running into
  // a single rule. The text after "leak:" is looked for inside the names in a leak's allocation
  // stack, so libcairo.so also matches libcairo.so.2.
  return "leak:libfontconfig.so\n"
         "leak:libpango-1.0.so\n"
         "leak:libpangoft2-1.0.so\n"
         "leak:libpangocairo-1.0.so\n"
         "leak:libcairo.so\n"
         "leak:libharfbuzz.so\n"
         "leak:libglib-2.0.so\n"
         "leak:libgobject-2.0.so\n";
}
#endif

namespace {

// Declares the whole command line first, each option bound to a local variable, then parses once
// and hands the filled options to one run function, whose result is the exit status. The locals
// stay in this function because app holds references to them until the parse is over. A new
// command needs its options and subcommand here and a parsed() line in the chain at the end.
int run_tool(int argc, char** argv) {
  // This has to come before the first tr(): the help texts below are translated while the options
  // are being declared, so a later call would leave them in English. An empty argv gives a null
  // name.
  tools::init_messages(argc > 0 ? argv[0] : nullptr);
  CLI::App app{tr("vorur-make: make game libraries for the Vorur player"), "vorur-make"};
  // Exactly one subcommand must be given. A bare "vorur-make" is therefore a parse error, and at
  // most one parsed() test further down can be true.
  app.require_subcommand(1);
  tools::help_words(app);
  // The flag ends the parse by throwing, like --help; the handler around app.parse() tells both
  // from real faults by the 0 that app.exit() returns for them.
  app.set_version_flag("-V,--version", "vorur-make " VORUR_VERSION,
                       tr("print the version and end"));
  // app.exit() calls this for a fault of the command line to get the text it prints, so the
  // wording comes from usage_message() and not from CLI11.
  app.failure_message([](const CLI::App*, const CLI::Error& e) { return tools::usage_message(e); });
  app.footer(
      tr("Exit status: 0 done; 1 the input has faults, or a file cannot be read or written "
         "(nothing is written, an old library stays whole); 2 a usage error, or a request the "
         "input or the folder cannot meet."));

  // The pointers returned by add_subcommand belong to app. They are kept in one-letter locals
  // because the end of the function asks each of them whether it was the command typed.
  tools::BuildOptions build;
  auto* b = app.add_subcommand("build", tr("build a game library from its source"));
  b->add_option("SOURCE", build.source,
                tr("a TOML file, a folder of them, or a CSV file of one game"))
      ->required();
  b->add_option("-o,--out", build.out_dir, tr("the library folder to write (made when missing)"))
      ->required();
  add_source_options(b, build.csv, build.strict);
  b->add_flag("--force", build.force,
              tr("replace the library even when it holds games the source does not"));
  b->add_flag("-q,--quiet", build.quiet, tr("no progress lines"));

  tools::AddOptions add;
  auto* a = app.add_subcommand(
      "add", tr("add the games of a source to a library folder (an old disk): its own files stay "
                "as they are, each new game takes a free number and the next place in the list"));
  a->add_option("SOURCE", add.source,
                tr("a TOML file, a folder of them, or a CSV file of one game"))
      ->required();
  a->add_option("DISK", add.disk, tr("the library folder to add to"))->required();
  add_source_options(a, add.csv, add.strict);
  a->add_flag("--dormant", add.dormant,
              tr("add the games out of the game list (the list holds 20 at most)"));
  a->add_flag("--replace-title", add.replace_title,
              tr("the source's title and splash pictures replace the disk's"));

  tools::RemoveOptions remove;
  auto* r = app.add_subcommand("remove", tr("take one game out of a library folder"));
  r->add_option("DISK", remove.disk, tr("the library folder"))->required();
  // The three spellings, such as 7, @3 or a name, are not told apart here: the parser has no check
  // on this argument, and run_remove gets what was typed. The other commands that take a GAME work
  // the same way.
  r->add_option("GAME", remove.game,
                tr("the game: its number, @ and its row in the game list, or its name"))
      ->required();

  tools::RenameOptions rename;
  auto* n = app.add_subcommand("rename", tr("give a game of a library folder another name"));
  n->add_option("DISK", rename.disk, tr("the library folder"))->required();
  n->add_option("GAME", rename.game,
                tr("the game: its number, @ and its row in the game list, or its name"))
      ->required();
  n->add_option("NAME", rename.name, tr("its new name, up to 35 characters"))->required();
  n->add_option("--description", rename.description, tr("its new description, up to 35"));

  tools::MoveOptions move;
  auto* m = app.add_subcommand(
      "move", tr("put a game of a library folder at another row of the game list (0: out of it); "
                 "the games below move down"));
  m->add_option("DISK", move.disk, tr("the library folder"))->required();
  m->add_option("GAME", move.game,
                tr("the game: its number, @ and its row in the game list, or its name"))
      ->required();
  m->add_option("ROW", move.row, tr("its new row, 1 to 20, or 0"))->required();

  tools::PreviewOptions preview;
  auto* v = app.add_subcommand(
      "preview", tr("draw a game's board as the pupil first sees it, by the player itself, into a "
                    "PNG at the monitor's 4:3 shape"));
  v->add_option("SOURCE", preview.source,
                tr("a TOML file, a folder of them, or a CSV file of one game"))
      ->required();
  v->add_option("GAME", preview.game,
                tr("the game: its number, @ and its row in the game list, or its name"))
      ->required();
  v->add_option("-o,--out", preview.out, tr("the PNG file to write"))->required();
  v->add_option("--questions", preview.questions,
                tr("a folder to write one PNG a question line into, with its vowel points"));
  add_source_options(v, preview.csv, preview.strict);

  tools::PlayOptions play;
  auto* y = app.add_subcommand(
      "play", tr("build the source into a temporary folder and play it with vorur: the game list, "
                 "or GAME at once with no time limit, flashing on and its largest board; "
                 "options after -- go to vorur"));
  y->add_option("SOURCE", play.source,
                tr("a TOML file, a folder of them, or a CSV file of one game"))
      ->required();
  // GAME is not marked required here, unlike in the other commands that take one: without it the
  // player opens with the game list.
  y->add_option("GAME", play.game,
                tr("the game: its number, @ and its row in the game list, or its name"));
  add_source_options(y, play.csv, play.strict);

  tools::PictureOptions pic;
  // Optionals keep "not given" apart from a given zero or false. "--background 0" stores 0, while
  // leaving the option out stores nothing; the three are gathered into pic.palette after the
  // parse.
  std::optional<int> palette, background;
  std::optional<bool> intensity;
  auto* p = app.add_subcommand(
      "picture", tr("PNG (320 x 200, or 320 x 180 for a slide) to a mode-4 screen-image file, or a "
                    "screen-image file to PNG; the direction follows the input"));
  // The check runs during the parse, so a missing input ends with the usage status and run_picture
  // is not called.
  p->add_option("IN", pic.in, tr("a PNG or a screen-image file"))
      ->required()
      ->check(tools::existing_file());
  p->add_option("OUT", pic.out,
                tr("the file to write: a DOS name such as DRAWING.SLG for a PNG, a name ending in "
                   ".png for a screen image"))
      ->required();
  p->add_flag("--dither", pic.dither, tr("spread the colour error (Floyd-Steinberg)"));
  p->add_flag("--fit", pic.fit,
              tr("scale a PNG of another size to fit the screen (nearest neighbour) and pad it "
                 "with black"));
  p->add_option("--palette", palette, tr("palette set: 0 green/red/brown, 1 cyan/magenta/grey"))
      ->check(tools::whole_number_in(0, 1));
  p->add_option("--intensity", intensity, tr("bright colours (true/false)"));
  p->add_option("--background", background, tr("background colour 0..15"))
      ->check(tools::whole_number_in(0, 15));

  tools::DumpOptions dump;
  auto* d = app.add_subcommand(
      "dump", tr("write a library folder back as TOML source with PNG pictures, or as CSV files"));
  d->add_option("DIR", dump.dir, tr("the library folder"))
      ->required()
      ->check(tools::existing_folder());
  // The two option pointers are kept for the callback below, which asks how often each was typed.
  auto* dump_out =
      d->add_option("-o,--out", dump.out, tr("the TOML file to write (pictures go beside it)"));
  auto* dump_csv = d->add_option("--csv", dump.csv_dir,
                                 tr("a folder to write one CSV file a game into (gameN.csv)"));
  // Either output will do and both may be given, which required() on one option cannot express.
  // The callback runs inside app.parse() once "dump" has been read; RequiredError is a ParseError,
  // so it ends in the same handler as other usage faults.
  d->callback([&] {
    if (dump_out->count() == 0 && dump_csv->count() == 0)
      throw CLI::RequiredError(tr("-o FILE.toml or --csv FOLDER"));
  });

  std::filesystem::path check_dir;
  auto* c = app.add_subcommand(
      "check", tr("list everything that would go wrong when the library is played, and warn of "
                  "answers the board breaks inside a word"));
  // The check accepts a file as well as a folder, because a source may be either; "dump" above
  // takes folders only.
  c->add_option(
       "DIR", check_dir,
       tr("a game library folder, or a source (a TOML file, a folder of them, a CSV file)"))
      ->required()
      ->check(tools::existing_path());

  tools::ShelfOptions shelf;
  auto* s = app.add_subcommand(
      "shelf", tr("put game disks on the web page's shelf in a served folder (SITE/disks/, listed "
                  "in SITE/disks/shelf.json); a disk's shown name and description come from "
                  "NAME.toml beside its folder"));
  s->add_option("DISK", shelf.disks, tr("a game disk's folder; its name is the disk's in links"))
      ->required()
      ->check(tools::existing_folder());
  s->add_option("-o,--out", shelf.site, tr("the served folder of the web page"))->required();
  s->add_flag("--no-sample", shelf.no_sample, tr("leave the sample games off the shelf"));

  tools::CardsOptions cards;
  // The paper size is parsed as text and becomes a tools::Paper only when "cards" is run. The
  // starting value is the default, since an option left out does not touch its variable.
  std::string paper = "a4";
  auto* k = app.add_subcommand(
      "cards",
      tr("printed bingo cards of a game, each arranged differently, and the caller's sheet: a PDF, "
         "or a folder of PNG pictures (one a card, and sheet.png)"));
  k->add_option(
       "LIBRARY", cards.library,
       tr("a game library folder, or a source (a TOML file, a folder of them, a CSV file)"))
      ->required()
      ->check(tools::existing_path());
  k->add_option("GAME", cards.game,
                tr("the game: its number, @ and its row in the game list, or its name"))
      ->required();
  k->add_option("-o,--out", cards.out, tr("a file ending in .pdf, or a folder for the pictures"))
      ->required();
  k->add_option("--cards", cards.cards, tr("how many cards (default 30)"));
  k->add_option("--size", cards.size,
                tr("squares a side, 3 to 5 (default: the game's board); a smaller card draws its "
                   "answers from the game's"))
      ->check(tools::whole_number_in(3, 5));
  // A list and not a range: whole_number_in(1, 4) would also let 3 through.
  k->add_option("--per-page", cards.per_page,
                tr("cards on a page of the PDF: 1, 2 or 4 (default 1)"))
      ->check(tools::one_of({"1", "2", "4"}));
  // Both spellings set the same flag.
  k->add_flag("--free-centre,--free-center", cards.free_centre,
              tr("leave the middle square free (odd sizes)"));
  // The upper bound is the shared constant kMaxCardSeed, cast to the type of the range check, so a
  // seed beyond it is refused as a usage error before any card is arranged.
  k->add_option(
       "--seed", cards.seed,
       tr("the number that makes the arrangement (printed on the caller's sheet); the same "
          "seed makes the same set again"))
      ->check(tools::whole_number_in(0, static_cast<long long>(tools::kMaxCardSeed)));
  // The check matters for the choice made at the end: everything that is not "letter" becomes a4
  // there, so without it a mistyped size would quietly print on a4.
  k->add_option("--paper", paper, tr("a4 or letter (default a4)"))
      ->check(tools::one_of({"a4", "letter"}));

  tools::command_group(app);

  // play passes what follows a bare -- to the player.
  std::vector<std::string> args(argv + 1, argv + argc), player_options;
  // Only "play" as the very first word is treated this way. "play lib.toml Animals -- --fast"
  // leaves play, lib.toml and Animals for the parser and keeps --fast for the player. For the
  // other commands a bare -- stays in args and has CLI11's own meaning.
  if (!args.empty() && args.front() == "play") {
    // The first -- divides the two halves. A second one is passed on, so "-- x -- y" gives the
    // player x, -- and y.
    const auto dashes = std::find(args.begin(), args.end(), "--");
    if (dashes != args.end()) {
      // Copied before the erase, which invalidates the iterator and drops the words. The -- itself
      // goes to neither side.
      player_options.assign(dashes + 1, args.end());
      args.erase(dashes, args.end());
    }
  }
  // Both checks here read the words in the order they were typed, so they must stay above the
  // reversal. They also come after the cut at --, so the player's own options are not judged by
  // them. An empty string means nothing to complain about.
  if (const std::string unknown = tools::unknown_command(app, args); !unknown.empty()) {
    std::fputs(unknown.c_str(), stderr);
    return tools::kStatusUsage;
  }
  if (const std::string empty = tools::empty_option_value(app, args); !empty.empty()) {
    std::fputs(empty.c_str(), stderr);
    return tools::kStatusUsage;
  }
  std::reverse(args.begin(), args.end());  // CLI11 takes a vector last argument first
  // Parsing fills the bound variables and runs the checks and the callback of "dump". It has a try
  // block of its own so that faults of the command line end with the usage status, and faults
  // while a command works end with the input status.
  try {
    app.parse(args);
  } catch (const CLI::ParseError& e) {
    // Help and version end well; every other fault of the command line is a
    // usage error, whatever the option library numbers it.
    return app.exit(e) == 0 ? tools::kStatusDone : tools::kStatusUsage;
  }
  try {
    // With exactly one subcommand required, the order of these tests does not matter.
    if (b->parsed()) return tools::run_build(build);
    if (a->parsed()) return tools::run_add(add);
    if (n->parsed()) return tools::run_rename(rename);
    if (m->parsed()) return tools::run_move(move);
    if (v->parsed()) return tools::run_preview(preview);
    if (y->parsed()) {
      // These words went around the parser, so they are joined to the options by hand.
      play.player_options = player_options;
      return tools::run_play(play);
    }
    if (r->parsed()) return tools::run_remove(remove);
    if (p->parsed()) {
      // The order in the braces is the one PaletteChoice takes: palette, intensity, background. It
      // differs from the order in which the locals are declared above.
      pic.palette = {palette, intensity, background};
      return tools::run_picture(pic);
    }
    if (d->parsed()) return tools::run_dump(dump);
    if (c->parsed()) return tools::run_check(check_dir);
    if (s->parsed()) return tools::run_shelf(shelf);
    if (k->parsed()) {
      cards.paper = paper == "letter" ? tools::Paper::letter : tools::Paper::a4;
      return tools::run_cards(cards);
    }
  } catch (const std::bad_alloc&) {
    // The input asks for more memory than the machine gives: said as such,
    // never as the library's name for it.
    std::fprintf(stderr, "%s%s\n", tr("error: "),
                 tr("not enough memory for this input; nothing was written"));
    // bad_alloc is itself a std::exception, so its handler has to stay above the general one or it
    // would not be reached.
    return tools::kStatusInputFaults;
  } catch (const std::exception& e) {
    // Whatever else a command throws is shown with the text it carries, after the same translated
    // prefix.
    std::fprintf(stderr, "%s%s\n", tr("error: "), e.what());
    return tools::kStatusInputFaults;
  }
  // Reached only if no subcommand was parsed, which require_subcommand(1) rules out. A command
  // declared above but left out of the chain would also end here.
  return tools::kStatusUsage;
}

}  // namespace

// What the commands do not catch (a fault in setting up the command line, no
// memory left) is said, never left to end the program unexplained.
int main(int argc, char** argv) {
  // run_tool declares its options outside its own try blocks, so an option name used twice, for
  // example, throws up to here. These messages do not go through tr() and so do not depend on the
  // catalogue having been found.
  try {
    return run_tool(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vorur-make: internal error: %s\n", e.what());
  } catch (...) {
    // For thrown values that are not std::exception and carry no text to show.
    std::fprintf(stderr, "vorur-make: internal error\n");
  }
  // Both handlers fall through to this status; a normal return has already left with run_tool's
  // own.
  return tools::kStatusInputFaults;
}
