// Live feed client of the overlay and the board: the server sends the whole state on
// connect and after every change; after a drop the page reconnects by itself, so a
// restarted display or a network gap needs nobody at the screen.
"use strict";

const svFeed = (() => {
  const renderers = [];
  let retryMs = 1000;

  function connect() {
    const scheme = location.protocol === "https:" ? "wss://" : "ws://";
    const socket = new WebSocket(scheme + location.host + "/feed/ws");
    socket.onopen = () => {
      retryMs = 1000;
      document.documentElement.classList.remove("offline");
    };
    socket.onmessage = (event) => {
      let state;
      try {
        state = JSON.parse(event.data);
      } catch (error) {
        return;
      }
      for (const render of renderers) render(state);
    };
    socket.onclose = () => {
      document.documentElement.classList.add("offline");
      setTimeout(connect, retryMs);
      retryMs = Math.min(retryMs * 2, 10000);
    };
  }

  // Builds an element with text content only: names come from the show's data and
  // are never read as markup.
  function el(tag, className, text) {
    const node = document.createElement(tag);
    if (className) node.className = className;
    if (text !== undefined && text !== null) node.textContent = text;
    return node;
  }

  function fill(parent, children) {
    parent.replaceChildren(...children);
  }

  // The board part of a state, or an empty one before the display's first refresh.
  function board(state) {
    return state.board || { empty: true, rows: [], next: [], figureCaptions: [] };
  }

  // The last result into the elements "place", "rider", "horse" and "result" of the
  // page, what it takes to lead into "lead"; returns whether there is a last result.
  function showLastAndLead(board) {
    const last = board.hasLastResult ? board.lastResult : null;
    const text = (id, value) => (document.getElementById(id).textContent = last ? value : "");
    text("place", last && last.place);
    text("rider", last && last.rider);
    text("horse", last && [last.horse, last.nation].filter(Boolean).join(" · "));
    text("result", board.lastResultText);
    const lead = document.getElementById("lead");
    lead.textContent = board.toLead || "";
    lead.classList.toggle("hidden", !board.toLead);
    return last !== null;
  }

  return {
    onState(render) {
      renderers.push(render);
    },
    start: connect,
    el,
    fill,
    board,
    showLastAndLead,
  };
})();
