// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's messages in the user's language: Hebrew from the
// gettext catalogue "vorur-make" when the locale asks for Hebrew.
#pragma once

namespace tools {

// Chooses the language from the environment (LC_ALL, LC_MESSAGES, LANG,
// LANGUAGE), finds the catalogue beside the program, installed or in the
// build tree, and translates every message from then on. Without a call
// every message stays English.
void init_messages(const char* argv0);

// Whether messages are Hebrew.
bool messages_are_hebrew();

}  // namespace tools
