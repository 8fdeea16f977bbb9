// SPDX-License-Identifier: GPL-3.0-or-later
// The language of the pages' own texts, one rule for the player's page and
// the class pages: ?lang= when it names a language the pages have, else the
// one last chosen on the page (kept in the browser), else the first of the
// browser's languages that the pages have, else Hebrew. The program's screens
// are its own and never translated.
"use strict";

var VorurLanguage = (function () {
  // English is the source's; the others come from po/vorur-page/ (messages.js).
  var LANGUAGES = ["he", "en"];
  var RTL = { he: true };
  var DEFAULT = "he";
  var KEPT = "vorur-lang";

  function has(language) { return LANGUAGES.indexOf(language) >= 0; }

  function browserLanguage() {
    var wanted = navigator.languages && navigator.languages.length ? navigator.languages
                                                                   : [navigator.language || ""];
    for (var i = 0; i < wanted.length; i++) {
      var base = String(wanted[i]).toLowerCase().split("-")[0];
      if (base === "iw") base = "he";  // Hebrew's old code
      if (has(base)) return base;
    }
    return DEFAULT;
  }

  function kept() {
    try { return localStorage.getItem(KEPT); } catch (e) { return null; /* no storage */ }
  }

  return {
    languages: LANGUAGES.slice(),
    // The language of a page opened at this address.
    choose: function () {
      var asked = new URLSearchParams(location.search).get("lang");
      if (has(asked)) return asked;
      var last = kept();
      return has(last) ? last : browserLanguage();
    },
    // Keeps a language chosen on the page for the next visit.
    keep: function (language) {
      try { localStorage.setItem(KEPT, language); } catch (e) { /* no storage */ }
    },
    rightToLeft: function (language) { return RTL[language] === true; },
  };
})();
