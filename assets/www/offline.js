// The message and the button of every offline page, by language.
var OFFLINE_TEXTS = {
  en: ["Check your internet connection, then try again.", "Try again"],
  de: ["Prüfe deine Internetverbindung und versuche es dann erneut.", "Erneut versuchen"],
  fr: ["Vérifiez votre connexion Internet, puis réessayez.", "Réessayer"],
  es: ["Comprueba tu conexión a Internet e inténtalo de nuevo.", "Reintentar"],
  pt: ["Verifique sua conexão com a internet e tente novamente.", "Tentar novamente"],
  it: ["Controlla la connessione a Internet, poi riprova.", "Riprova"],
  ru: ["Проверьте подключение к интернету и повторите попытку.", "Повторить"],
  tr: ["İnternet bağlantını kontrol et ve tekrar dene.", "Tekrar dene"],
  ja: ["インターネット接続を確認してから、もう一度お試しください。", "再試行"],
  ko: ["인터넷 연결을 확인한 후 다시 시도하세요.", "다시 시도"],
  zh: ["请检查网络连接，然后重试。", "重试"],
  ar: ["تحقّق من اتصالك بالإنترنت، ثم حاول مرة أخرى.", "إعادة المحاولة"]
};

// Each offline page's title, by language.
var OFFLINE_TITLES = {
  remixery: {
    en: "Remixery can't be reached",
    de: "Remixery ist nicht erreichbar",
    fr: "Impossible d'accéder à Remixery",
    es: "No se puede acceder a Remixery",
    pt: "Não foi possível acessar o Remixery",
    it: "Impossibile raggiungere Remixery",
    ru: "Remixery недоступен",
    tr: "Remixery'ye ulaşılamıyor",
    ja: "Remixery に接続できません",
    ko: "Remixery에 연결할 수 없습니다",
    zh: "无法连接 Remixery",
    ar: "تعذّر الوصول إلى Remixery"
  },
  game: {
    en: "The game can't be reached",
    de: "Das Spiel ist nicht erreichbar",
    fr: "Impossible d'accéder au jeu",
    es: "No se puede acceder al juego",
    pt: "Não foi possível acessar o jogo",
    it: "Impossibile raggiungere il gioco",
    ru: "Игра недоступна",
    tr: "Oyuna ulaşılamıyor",
    ja: "ゲームに接続できません",
    ko: "게임에 연결할 수 없습니다",
    zh: "无法连接游戏",
    ar: "تعذّر الوصول إلى اللعبة"
  }
};

// What the offline pages share: the page itself (an icon, a title, a message and a retry
// button), in the language of its "lang" query item (English when that language is not
// among them), right to left for Arabic.
// page: "remixery" or "game", which of OFFLINE_TITLES. Returns the button.
function showOfflinePage(page) {
  "use strict";
  var titles = OFFLINE_TITLES[page];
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
  var chosen = titles[lang] ? lang : (titles[base] ? base : "en");
  var t = [titles[chosen]].concat(OFFLINE_TEXTS[chosen] || OFFLINE_TEXTS.en);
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
