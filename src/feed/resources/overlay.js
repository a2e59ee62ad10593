// The lower third: last result, what it takes to lead, the top five.
"use strict";

(() => {
  const $ = (id) => document.getElementById(id);
  const TopCount = 5;
  let lastKey = "";

  // The stage keeps its 1920x1080 composition at any source size (720p, 4K).
  function fit() {
    const scale = Math.min(window.innerWidth / 1920, window.innerHeight / 1080) * (svFeed.options.scale || 1);
    $("stage").style.transform = "scale(" + scale + ")";
  }
  window.addEventListener("resize", fit);
  fit();

  svFeed.onState(({ board }) => {
    $("third").classList.toggle("hidden", board.empty);
    if (board.empty) return;

    const hasLast = svFeed.showLastAndLead(board);
    $("division").textContent = [board.division, board.title, board.round].filter(Boolean).join("  ");

    svFeed.fill($("top"), svFeed.rows(board, TopCount).map((row) => {
      const item = svFeed.el("li", row.lastResult ? "row mark" : "row");
      item.append(svFeed.el("span", "p", row.place), svFeed.el("span", "n", row.rider),
                  svFeed.el("span", "h", row.horse), svFeed.el("span", "f", row.figures.join(" / ")));
      return item;
    }));

    // A new last result slides in again, so viewers notice the change.
    const key = hasLast ? $("rider").textContent + "|" + $("horse").textContent + "|" + board.lastResultText : "";
    if (key !== lastKey) {
      lastKey = key;
      const card = document.querySelector(".last");
      card.classList.remove("fresh");
      void card.offsetWidth;
      card.classList.add("fresh");
    }
  });
  svFeed.start();
})();
