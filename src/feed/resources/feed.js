// Live feed client of the overlay and the boards. On the display's own server the page
// listens on the WebSocket: the server sends the whole state on connect and after
// every change, and after a drop the page reconnects by itself. A page uploaded beside
// the result pages (<html data-poll="feed.json">) polls that file instead, so any web
// host serves it. Either way a restarted display or a network gap needs nobody at the
// screen.
"use strict";

const svFeed = (() => {
  const renderers = [];
  const params = new URLSearchParams(location.search);
  const root = document.documentElement;
  let retryMs = 1000;
  let state = null;
  let online = true;
  let serverOffsetMs = 0; // the server's clock minus this device's
  let lastWorkMs = 0;
  let numbers = { lang: null }; // the age's number format, made once per language

  // The address's options: lang=, theme=dark|light, rows= (top places), scale=.
  function number(name, min, max) {
    const value = Number(params.get(name));
    return params.has(name) && Number.isFinite(value) ? Math.min(Math.max(value, min), max) : null;
  }
  const options = {
    lang: (params.get("lang") || "").toLowerCase().replace("-", "_"),
    rows: number("rows", 1, 50),
    scale: number("scale", 0.25, 4),
    pollMs: (number("poll", 1, 60) || 3) * 1000,
  };
  root.classList.toggle("light", params.get("theme") === "light");
  if (options.scale !== null) root.style.setProperty("--scale", String(options.scale));

  // The chosen language's board and texts; the display's own without a choice or
  // for a language its catalogues do not have.
  function language(feed) {
    const languages = feed.languages || {};
    for (const code of [options.lang, options.lang.split("_")[0], feed.language, (feed.language || "").split("_")[0]]) {
      if (code && languages[code]) return { code, ...languages[code] };
    }
    return { code: feed.language || root.lang, board: feed.board, texts: {} };
  }

  function render(feed) {
    const started = performance.now();
    state = feed;
    const chosen = language(feed);
    root.lang = chosen.code.replace("_", "-");
    const shown = { ...chosen, board: board(chosen.board), caption: feed.caption };
    for (const draw of renderers) draw(shown);
    showStatus();
    lastWorkMs = performance.now() - started;
  }

  function connect() {
    const scheme = location.protocol === "https:" ? "wss://" : "ws://";
    const socket = new WebSocket(scheme + location.host + "/feed/ws");
    socket.onopen = () => {
      retryMs = 1000;
      setOnline(true);
    };
    socket.onmessage = (event) => {
      let feed;
      try {
        feed = JSON.parse(event.data);
      } catch (error) {
        return;
      }
      render(feed);
    };
    socket.onclose = () => {
      setOnline(false);
      setTimeout(connect, retryMs);
      retryMs = Math.min(retryMs * 2, 10000);
    };
  }

  // Polls url with conditional requests where the server gives ETag or Last-Modified,
  // otherwise with a query that no cache has seen; waits longer after each failure.
  function poll(url) {
    let etag = null;
    let modified = null;
    let failures = 0;
    const once = async () => {
      const headers = {};
      if (etag) headers["If-None-Match"] = etag;
      if (modified) headers["If-Modified-Since"] = modified;
      const target = etag || modified || !state ? url : url + "?t=" + Date.now();
      try {
        const response = await fetch(target, { cache: "no-store", headers });
        if (response.status !== 304 && !response.ok) throw new Error(String(response.status));
        const date = Date.parse(response.headers.get("Date"));
        if (Number.isFinite(date)) serverOffsetMs = date - Date.now();
        if (response.status !== 304) {
          // A file written in the second of the answer may be written again within that
          // second without a new Last-Modified (nor the ETag many servers make of it):
          // such an answer validates nothing, the next request asks afresh.
          const lastModified = response.headers.get("Last-Modified");
          const settled = !lastModified || date - Date.parse(lastModified) >= 1000;
          etag = settled ? response.headers.get("ETag") : null;
          modified = settled ? lastModified : null;
          render(await response.json());
        }
        failures = 0;
        setOnline(true);
      } catch (error) {
        failures += 1;
        setOnline(false);
      }
      setTimeout(once, failures ? Math.min(options.pollMs * 2 ** failures, 60000) : options.pollMs);
    };
    once();
  }

  function setOnline(value) {
    online = value;
    root.classList.toggle("offline", !online);
    showStatus();
  }

  // "updated 12 s ago", and a notice when the feed has gone stale or cannot be reached.
  // An uploaded feed says how often the display writes it; three missed writes mean
  // it has stopped.
  function showStatus() {
    const age = document.getElementById("age");
    const notice = document.getElementById("notice");
    if (!age || !notice || !state) return;
    const texts = language(state).texts;
    if (numbers.lang !== root.lang) numbers = { lang: root.lang, format: new Intl.NumberFormat(root.lang).format };
    const format = (template, value) => (template || "%1").replace("%1", numbers.format(value));
    const seconds = Math.max(0, Math.round((Date.now() + serverOffsetMs - Date.parse(state.updated)) / 1000));
    age.textContent = seconds < 120 ? format(texts.updatedSeconds, seconds)
                                    : format(texts.updatedMinutes, Math.floor(seconds / 60));
    const stopped = state.republishSeconds > 0 && seconds > 3 * state.republishSeconds;
    notice.textContent = stopped ? texts.stopped || "" : online ? "" : texts.offline || "";
    notice.classList.toggle("hidden", !notice.textContent);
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

  // A board, or an empty one before the display's first refresh.
  function board(value) {
    return value || { empty: true, rows: [], next: [], figureCaptions: [] };
  }

  // The ranked rows to show: the top places the address asks for (all without
  // rows=), and the last result below them when it is further down.
  function rows(board, count) {
    const top = board.rows.slice(0, options.rows || count || board.rows.length);
    const last = board.rows.find((row) => row.lastResult);
    return last && !top.includes(last) ? [...top, last] : top;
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
    onState(draw) {
      renderers.push(draw);
    },
    start() {
      if (root.dataset.poll) poll(root.dataset.poll);
      else connect();
      setInterval(showStatus, 1000);
    },
    // Milliseconds the page spent on the last state it received (benchmarks read it).
    lastWorkMs: () => lastWorkMs,
    options,
    el,
    fill,
    rows,
    showLastAndLead,
  };
})();
