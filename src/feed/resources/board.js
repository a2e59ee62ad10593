// The browser scoreboard: the ranking of the running division, the last result, what
// it takes to lead and the next starters.
"use strict";

(() => {
  const $ = (id) => document.getElementById(id);
  const { el, fill } = svFeed;

  svFeed.onState(({ board, caption }) => {
    document.body.classList.toggle("idle", board.empty);
    $("empty").classList.toggle("hidden", !board.empty);
    $("empty").textContent = board.empty ? caption : "";

    $("division").textContent = board.empty ? "" : board.division;
    $("title").textContent = board.empty ? "" : [board.title, board.round].filter(Boolean).join(" – ");
    $("progress").textContent = board.empty ? "" : board.progress;

    fill($("captions"), [el("th", "p"), el("th", "n"), el("th", "h"), el("th", "c"),
                         ...board.figureCaptions.map((text) => el("th", "f", text))]);
    fill($("rows"), svFeed.rows(board).map((row) => {
      const line = el("tr", row.lastResult ? "mark" : "");
      line.append(el("td", "p", row.place), el("td", "n", row.rider), el("td", "h", row.horse),
                  el("td", "c", row.nation), ...row.figures.map((figure) => el("td", "f", figure)));
      return line;
    }));

    $("last").classList.toggle("hidden", !svFeed.showLastAndLead(board));

    fill($("next"), board.next.map((next) => {
      const item = el("li");
      item.append(el("span", "s", next.startTime || next.startNumber), el("span", "n", next.rider),
                  el("span", "h", next.horse));
      return item;
    }));
  });
  svFeed.start();
})();
