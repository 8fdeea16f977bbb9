// SPDX-License-Identifier: GPL-3.0-or-later
// The class page's texts: each English text is its own message id (as a
// gettext catalogue holds it), Hebrew the page's language unless the address
// says ?lang=en.
"use strict";
(function () {
  const HEBREW = {
    "Join the class": "הצטרפות לכיתה",
    "Join code": "קוד הצטרפות",
    "Your name": "השם שלך",
    "Join": "הצטרפות",
    "A new class": "כיתה חדשה",
    "Disk": "דיסק",
    "Game": "משחק",
    "Board": "לוח",
    "Time limit": "הגבלת זמן",
    "Flash the right square": "הבהוב הריבוע הנכון",
    "Next call after (seconds, 0: on Next only)": "השאלה הבאה אחרי (שניות, 0: רק בלחיצה על הבאה)",
    "Next call when everyone has answered": "השאלה הבאה כשכולם ענו",
    "Open the class": "פתיחת הכיתה",
    "Join at": "הצטרפות בכתובת",
    "Seed": "זרע",
    "Start calling": "התחלת המשחק",
    "Call": "שאלה",
    "Right": "נכון",
    "Wrong": "לא נכון",
    "Next": "הבאה",
    "End the game": "סיום המשחק",
    "Play on": "המשך משחק",
    "Pupils": "תלמידים",
    "Results": "תוצאות",
    "Question": "שאלה",
    "Pupil": "תלמיד",
    "Save as CSV": "שמירה כ־CSV",
    "Remove": "הוצאה",
    "squares": "ריבועים",
    "minutes": "דקות",
    "No limit": "ללא הגבלה",
    "Waiting for the teacher to start": "מחכים שהמורה יתחיל",
    "Choose the square that answers the question": "בחרו את הריבוע שעונה על השאלה",
    "Answered: wait for the next question": "עניתם: חכו לשאלה הבאה",
    "Bingo!": "בינגו!",
    "Bingo: {name}": "בינגו: {name}",
    "The game has ended": "המשחק הסתיים",
    "The winners: {names}": "המנצחים: {names}",
    "No class has this code": "אין כיתה עם הקוד הזה",
    "Type your name": "כתבו את השם שלכם",
    "The class is full": "הכיתה מלאה",
    "The teacher has removed you from the class": "המורה הוציא אותך מהכיתה",
    "The class has closed": "הכיתה נסגרה",
    "Connecting again…": "מתחברים שוב…",
    "This link is not the teacher's": "הקישור הזה אינו של המורה",
    "Too many attempts: wait a minute": "יותר מדי ניסיונות: חכו דקה",
    "question": "שאלה",
    "right": "נכון",
    "wrong": "לא נכון",
    "pupil": "תלמיד",
    "bingo": "בינגו",
    "yes": "כן",
  };
  const params = new URLSearchParams(location.search);
  const lang = params.get("lang") === "en" ? "en" : "he";
  document.documentElement.lang = lang;
  document.documentElement.dir = lang === "he" ? "rtl" : "ltr";
  window.vorurText = function (id, values) {
    let s = lang === "he" && HEBREW[id] !== undefined ? HEBREW[id] : id;
    for (const k in values || {}) s = s.split("{" + k + "}").join(String(values[k]));
    return s;
  };
})();
