// What the offline pages share: the page itself (an icon, a title, a message and a retry
// button), in the language of its "lang" query item (English when that language is not
// among them), right to left for Arabic.
// texts: language code -> [title, message, button]. Returns the button.
function showOfflinePage(texts) {
  "use strict";
  var main = document.createElement("main");
  main.innerHTML =
    '<svg viewBox="0 0 80 80" aria-hidden="true">' +
    '<circle class="disc" cx="40" cy="40" r="38"/>' +
    '<path class="waves" d="M18 35a31 31 0 0 1 44 0M25 43a20 20 0 0 1 30 0M32 51a9 9 0 0 1 16 0"/>' +
    '<circle class="dot" cx="40" cy="58" r="4"/>' +
    '<path class="slash" d="M20 20l40 40"/>' +
    '</svg>' +
    '<h1 id="title"></h1><p id="message"></p><button id="retry" type="button"></button>';
  document.body.insertBefore(main, document.body.firstChild);
  var query = new URLSearchParams(window.location.search);
  var lang = (query.get("lang") || "en").toLowerCase();
  var base = lang.split(/[-_]/)[0];
  var chosen = texts[lang] ? lang : (texts[base] ? base : "en");
  var t = texts[chosen];
  document.documentElement.lang = chosen;
  document.documentElement.dir = chosen === "ar" ? "rtl" : "ltr";
  document.body.dataset.location = query.get("location") || "";
  document.title = t[0];
  document.getElementById("title").textContent = t[0];
  document.getElementById("message").textContent = t[1];
  var retry = document.getElementById("retry");
  retry.textContent = t[2];
  return retry;
}
