// The page's side of kanmo in the browser: the main window (menus, status
// label, log list), the message box, the version dialog, the report after a
// run.  The calculation is the WebAssembly module (createKanmo); it calls
// back into `ui` below.
"use strict";
(() => {
  const KANMO_VERSION = "@KANMO_VERSION@";
  const MANUAL_BASE64 = "@KANMO_MANUAL@";
  const params = new URLSearchParams(location.search);
  // A fixed time of day for the log (as kanmo-cli --fixed-time), for tests.
  const fixedTime = params.get("fixed-time") || "";

  const $ = (id) => document.getElementById(id);
  const label1 = $("Label1");
  const linelst = $("linelst");
  const result = $("result");
  const chooser = $("CommonDialog1");

  // ---- lines in columns ------------------------------------------------------

  // Columns of a character: one for ASCII and half-width katakana (one byte in
  // the Japanese code page), two for every other character.
  function charColumns(cp) {
    return cp < 0x80 || (cp >= 0xff61 && cp <= 0xff9f) ? 1 : 2;
  }

  // A line as a block whose runs of non-blank characters each start at their
  // own column (half an em), so that columns hold in any Mincho font.
  function columnLine(text, className) {
    const div = document.createElement("div");
    div.className = className + " cols";
    let col = 0;
    let run = "";
    let runCol = 0;
    const flush = () => {
      if (!run) return;
      const span = document.createElement("span");
      span.style.left = runCol * 0.5 + "em";
      span.textContent = run;
      div.appendChild(span);
      run = "";
    };
    for (const ch of text) {
      if (ch === " ") {
        flush();
        col += 1;
        continue;
      }
      if (!run) runCol = col;
      run += ch;
      col += charColumns(ch.codePointAt(0));
    }
    flush();
    div.dataset.text = text;
    return div;
  }

  // ---- the log list ----------------------------------------------------------

  const LOG_LINE_PX = 20;

  // The lines the run added since the log list was last drawn, and the
  // log's state after the newest: how many lines it holds (the newest 80)
  // and its first visible line.  The list is drawn once per frame, or
  // before a message box shows; it scrolls when the browser next lays out
  // the page.
  let logNew = [];
  let logHeld = 0;
  let logTop = 0;
  let logFrame = 0;
  let scrollFrame = 0;

  function logLine(text, held, top) {
    logNew.push(text);
    // More new lines than the log holds: the older ones are gone already.
    if (logNew.length > held) logNew.splice(0, logNew.length - held);
    logHeld = held;
    logTop = top;
    if (!logFrame) logFrame = requestAnimationFrame(drawLog);
  }

  function drawLog() {
    if (logFrame) cancelAnimationFrame(logFrame);
    logFrame = 0;
    if (!logNew.length) return;
    const lines = logNew;
    logNew = [];
    // The log has already dropped its oldest lines when it was full.
    const keep = Math.max(0, logHeld - lines.length);
    while (linelst.childElementCount > keep && linelst.firstElementChild) linelst.firstElementChild.remove();
    const added = document.createDocumentFragment();
    for (const text of lines) added.appendChild(columnLine(text, "line"));
    linelst.appendChild(added);
    if (logHeld > 23 && !scrollFrame) scrollFrame = requestAnimationFrame(scrollLog);
  }

  function scrollLog() {
    if (scrollFrame) cancelAnimationFrame(scrollFrame);
    scrollFrame = 0;
    // Like any list box, the view scrolls only as far as its last line allows.
    if (logHeld > 23) linelst.scrollTop = logTop * LOG_LINE_PX;
  }

  // ---- menus -----------------------------------------------------------------

  let running = false;
  const menus = Array.from(document.querySelectorAll(".menu"));
  function closeMenus() {
    for (const m of menus) m.classList.remove("open");
  }
  for (const m of menus) {
    m.querySelector(".menu-title").addEventListener("click", (e) => {
      e.stopPropagation();
      if (running) return;
      const open = m.classList.contains("open");
      closeMenus();
      if (!open) m.classList.add("open");
    });
    m.querySelector(".menu-title").addEventListener("mouseenter", () => {
      if (!running && menus.some((o) => o.classList.contains("open"))) {
        closeMenus();
        m.classList.add("open");
      }
    });
  }
  document.addEventListener("click", closeMenus);
  function onItem(id, action) {
    $(id).addEventListener("click", (e) => {
      e.stopPropagation();
      closeMenus();
      if (!running) action();
    });
  }

  // ---- the data file -----------------------------------------------------------

  // With no file chosen the run looks for "KGA.DAT", as the desktop program
  // does in its working folder; the page has none, so the run ends with the
  // error message.
  let dataFile = null;
  // The chosen file's bytes, read as soon as it is chosen (a browser holds a
  // chosen file as it was when chosen).
  let dataBytes = null;
  function chooseData(f) {
    dataFile = f;
    dataBytes = f ? f.arrayBuffer() : null;
    // A file that cannot be read fails the run that reads it.
    if (dataBytes) dataBytes.catch(() => {});
  }
  onItem("fmenu_open", () => {
    chooser.value = "";
    chooser.click();
  });
  chooser.addEventListener("change", () => {
    const f = chooser.files && chooser.files[0];
    if (!f) return; // cancelled: the earlier choice stays
    chooseData(f);
    label1.textContent = "実行状況        " + f.name;
  });

  // ---- the message box -----------------------------------------------------------

  // The program's own box: style 0 has one button "ＯＫ", style 4 "はい" and
  // "いいえ".  Resolves to 6 for the first button, 7 for the second.
  let waitedMs = 0; // time the run spent waiting for answers
  let boxesShown = 0;
  function msgShow(text, style, title) {
    const shownAt = performance.now();
    return new Promise((resolve) => {
      const cover = document.createElement("div");
      cover.id = "modal-cover";
      const box = document.createElement("div");
      box.className = "dialog";
      box.id = "message_box";
      box.dataset.seq = String(++boxesShown);
      box.setAttribute("role", "dialog");
      box.setAttribute("aria-modal", "true");
      box.innerHTML =
        '<div class="caption"></div><div class="client"><div class="label" id="Label"></div>' +
        '<button type="button" id="Button1">OK</button>' +
        '<button type="button" id="Button2">ｷｬﾝｾﾙ</button></div>';
      box.querySelector(".caption").textContent = title;
      const label = box.querySelector(".label");
      label.textContent = text;
      const b1 = box.querySelector("#Button1");
      const b2 = box.querySelector("#Button2");
      let left1 = 360;
      if (style === 4) {
        left1 = 720;
        b1.textContent = "はい";
        b2.textContent = "いいえ";
      } else if (style === 0) {
        left1 = 1560;
        b2.hidden = true;
        b1.textContent = "ＯＫ";
      }
      document.body.append(cover, box);
      // 3405 x 1155 twips; horizontal places in the box's scale of 4335
      // units across.  A longer message widens the box.
      const width = Math.max(227, label.scrollWidth + 32);
      const unit = width / 4335;
      box.style.width = width + "px";
      for (const [b, left] of [[b1, left1], [b2, 1920]]) {
        b.style.left = Math.round(left * unit) + "px";
        b.style.top = "48px";
        b.style.width = Math.max(Math.round(867 * unit), 48) + "px";
        b.style.height = "25px";
      }
      box.style.left = Math.max(0, (window.innerWidth - box.offsetWidth) / 2) + "px";
      box.style.top = Math.max(0, (window.innerHeight - box.offsetHeight) / 3) + "px";
      const done = (answer) => {
        document.removeEventListener("keydown", onKey, true);
        box.remove();
        cover.remove();
        waitedMs += performance.now() - shownAt;
        resolve(answer);
      };
      // Escape would close the box without a button: the run waits for one.
      const onKey = (e) => {
        if (e.key === "Escape") {
          e.preventDefault();
          e.stopPropagation();
        }
      };
      document.addEventListener("keydown", onKey, true);
      b1.addEventListener("click", () => done(6));
      b2.addEventListener("click", () => done(7));
      b1.focus();
    });
  }

  // ---- what the run hands over ---------------------------------------------------

  // The run goes to its end at once, every question taken as はい; what it
  // showed is kept here in order and shown in turn by startRun: log lines
  // {line, held, top}, message boxes {box, question} and time marks {mark}.
  let runOut = [];
  const uiRun = {
    logLine(line, held, top) {
      runOut.push({ line, held, top });
    },
    msgBox(text, style, title, question) {
      runOut.push({ box: { text, style, title }, question });
    },
    timeMark(mark) {
      runOut.push({ mark });
    },
  };

  // A time mark stands for the time of day when the page had shown
  // everything before it (the answer to the question before it).
  const markTimes = new Map();
  const MARK = /\[\[t(\d{3})\]\]/g;
  const withTimes = (text) => text.replace(MARK, (m, k) => markTimes.get(Number(k)) || m);
  function timeOfDay() {
    const d = new Date();
    return [d.getHours(), d.getMinutes(), d.getSeconds()].map((n) => String(n).padStart(2, "0")).join(":");
  }

  // ---- the version dialog --------------------------------------------------------

  let about = null;
  function showAbout() {
    if (about) {
      about.querySelector("#cmdOK").focus();
      return;
    }
    about = document.createElement("div");
    about.className = "dialog";
    about.id = "about_dialog";
    about.setAttribute("role", "dialog");
    const t = (tw) => Math.round(tw / 15) + "px";
    const at = (l, tp, w, h) => `left:${t(l)};top:${t(tp)};width:${t(w)};height:${t(h)}`;
    about.innerHTML =
      '<div class="caption">管路網のﾊﾞｰｼﾞｮﾝ情報</div><div class="client">' +
      `<div id="picIcon" style="${at(240, 240, 540, 540)};background:#2a6fb0;border-radius:4px"></div>` +
      `<div id="lblTitle" class="lblTitle" style="${at(1050, 240, 3885, 480)}">管路網</div>` +
      `<div id="lblVersion" style="${at(1050, 780, 3885, 225)}"></div>` +
      `<div id="lblDescription" style="${at(1050, 1125, 3885, 1170)}">新規計画設計から、人口の増減による流量及び管口径の変更まで一人で短時間に資料作成ができます。</div>` +
      `<div id="Line1" style="left:${t(84)};top:${t(2400)};width:${t(5225)};height:1px;background:#808080;border-bottom:2px solid #fff"></div>` +
      `<div id="lblDisclaimer" style="${at(255, 2625, 3870, 825)}">警告: ...</div>` +
      `<button type="button" id="cmdOK" style="${at(4245, 2625, 1260, 345)}">OK</button>` +
      `<button type="button" id="cmdSysInfo" accesskey="s" style="${at(4260, 3075, 1245, 345)}">ｼｽﾃﾑ情報(<u>S</u>)...</button>` +
      "</div>";
    about.querySelector("#lblVersion").textContent = "ﾊﾞｰｼﾞｮﾝ " + KANMO_VERSION;
    about.style.left = "120px";
    about.style.top = "120px";
    document.body.appendChild(about);
    const close = () => {
      if (!about) return;
      about.remove();
      about = null;
    };
    about.querySelector("#cmdOK").addEventListener("click", close);
    about.addEventListener("keydown", (e) => {
      if (e.key === "Escape" || e.key === "Enter") {
        e.preventDefault();
        close();
      }
    });
    // A browser cannot start the system's information program.
    about.querySelector("#cmdSysInfo").addEventListener("click", () => {
      const box = document.createElement("div");
      box.className = "dialog";
      box.id = "sysinfo_box";
      box.innerHTML =
        '<div class="caption">管路網</div><div class="client" style="width:260px">' +
        '<div style="position:absolute;top:12px;width:100%;text-align:center">現時点ではｼｽﾃﾑ情報を使用できません</div>' +
        '<button type="button" style="left:95px;top:44px;width:70px;height:23px">OK</button></div>';
      box.style.left = "180px";
      box.style.top = "200px";
      document.body.appendChild(box);
      const ok = box.querySelector("button");
      ok.addEventListener("click", () => box.remove());
      ok.focus();
    });
    about.querySelector("#cmdOK").focus();
  }
  onItem("hmenu_ver", showAbout);

  // ---- the manual ------------------------------------------------------------------

  if (MANUAL_BASE64 && !MANUAL_BASE64.startsWith("@")) {
    let manualUrl = null;
    $("hmenu_manual").hidden = false;
    onItem("hmenu_manual", () => {
      if (!manualUrl) {
        const bytes = Uint8Array.from(atob(MANUAL_BASE64), (c) => c.charCodeAt(0));
        manualUrl = URL.createObjectURL(new Blob([bytes], { type: "text/html;charset=utf-8" }));
      }
      window.open(manualUrl, "_blank");
    });
  } else {
    $("hmenu_manual").remove();
  }

  // ---- the report of a run -----------------------------------------------------------

  let reportLines = []; // the report file's lines as text
  let reportBytes = null; // the report file's bytes (CP932, CRLF)
  let printJob = null; // {font, points, pages, pending, lines}
  let downloadUrl = null;

  // A4 landscape with margins of 10 points: 575 points of page height.
  const PRINT_PAGE_POINTS = 595.28 - 20;

  // Each line of `text` (each ended by a line end), in one array.
  const linesOf = (text) => {
    const lines = text.split("\n");
    lines.pop();
    return lines;
  };

  const uiReport = {
    // The report file when the run closes it: its bytes and its lines.
    reportFile(bytes, text) {
      reportBytes = bytes;
      reportLines = linesOf(text);
    },
    // The printed report when the run ends the print document: its lines,
    // a form feed alone for each page break.  The same paging as the
    // desktop program's print document: the report's own page breaks, and
    // a new page when the next line would not fit.
    print(font, points, text) {
      const j = { font, points, pages: [[]], closed: true };
      const perPage = Math.floor(PRINT_PAGE_POINTS / points);
      let pending = 0;
      let y = 0;
      for (const line of linesOf(text)) {
        if (line === "\f") {
          pending += 1;
          continue;
        }
        for (; pending > 0; pending--) {
          j.pages.push([]);
          y = 0;
        }
        if (y > 0 && y + 1 > perPage) {
          j.pages.push([]);
          y = 0;
        }
        j.pages[j.pages.length - 1].push(line);
        y += 1;
      }
      // A page break with nothing after it leaves no blank page.
      printJob = j;
    },
  };

  function printPages(job) {
    const root = document.createElement("div");
    root.className = "print-pages";
    const family = `"${job.font}", ${getComputedStyle(document.documentElement).getPropertyValue("--mincho")}`;
    for (const lines of job.pages) {
      const page = document.createElement("div");
      page.className = "print-page";
      page.style.fontFamily = family;
      page.style.fontSize = job.points + "pt";
      page.style.lineHeight = job.points + "pt";
      lines.forEach((text, i) => {
        const line = columnLine(text, "line");
        line.style.top = i * job.points + "pt";
        page.appendChild(line);
      });
      root.appendChild(page);
    }
    return root;
  }

  function clearResult() {
    result.hidden = true;
    result.replaceChildren();
    $("print-root").replaceChildren();
    if (downloadUrl) URL.revokeObjectURL(downloadUrl);
    downloadUrl = null;
    clearPicture();
  }

  // ---- the network picture (管網図) ---------------------------------------------

  // The pictures of the last completed run, one per load case of the final
  // pass, as the SVG text kanmo-cli --svg writes: [{no, name, svg}].
  let pictures = [];
  let pictureUrl = null;

  function clearPicture() {
    pictures = [];
    if (pictureUrl) URL.revokeObjectURL(pictureUrl);
    pictureUrl = null;
    $("kanmo-picture-print").replaceChildren();
    document.body.classList.remove("print-picture");
  }

  function loadPictures() {
    pictures = [];
    const n = kanmo._kanmo_picture_case_count();
    for (let i = 0; i < n; i++) {
      const no = kanmo._kanmo_picture_case(i);
      const svg = withTimes(kanmo.UTF8ToString(kanmo._kanmo_picture_svg(no)));
      if (!svg) continue;
      const root = new DOMParser().parseFromString(svg, "image/svg+xml").documentElement;
      pictures.push({ no, name: root.getAttribute("data-case-name") || "", svg });
    }
  }

  // The picture shown in the page: without the XML declaration, and without
  // its @page rule, which inside the page would apply to every printout.  The
  // printout is the file itself (an image of its own, on its own page).
  function inlineSvg(svg) {
    return svg.replace(/^<\?xml[^>]*\?>\s*/, "").replace(/@page\s*\{[^}]*\}\s*/, "");
  }

  function showPicture(pane, index) {
    const p = pictures[index];
    const drawing = pane.querySelector("#kanmo-picture-view");
    drawing.innerHTML = inlineSvg(p.svg);
    pane.querySelector("#kanmo-picture-row").textContent = "";
    if (pictureUrl) URL.revokeObjectURL(pictureUrl);
    pictureUrl = URL.createObjectURL(new Blob([p.svg], { type: "image/svg+xml" }));
    const a = pane.querySelector("#kanmo-picture-download");
    a.href = pictureUrl;
    a.download = p.no === 1 ? "管網図.svg" : `管網図_${p.no}.svg`;
    const img = document.createElement("img");
    img.src = pictureUrl;
    img.alt = "管網図";
    $("kanmo-picture-print").replaceChildren(img);
  }

  // The 管網図 view: a case chooser, the download and print buttons, the
  // picture, and under it the table row of the node or pipe under the mouse.
  function picturePane() {
    const pane = document.createElement("div");
    pane.id = "kanmo-picture-pane";
    const actions = document.createElement("div");
    actions.className = "actions";
    const label = document.createElement("label");
    label.textContent = "ケース ";
    const select = document.createElement("select");
    select.id = "kanmo-picture-case";
    pictures.forEach((p, i) => {
      const o = document.createElement("option");
      o.value = String(i);
      o.textContent = `${p.no}  ${p.name}`;
      select.appendChild(o);
    });
    label.appendChild(select);
    const a = document.createElement("a");
    a.id = "kanmo-picture-download";
    a.textContent = "SVG で保存";
    const b = document.createElement("button");
    b.type = "button";
    b.id = "kanmo-picture-printbtn";
    b.textContent = "印刷";
    b.addEventListener("click", () => window.print());
    actions.append(label, a, b);
    const drawing = document.createElement("div");
    drawing.id = "kanmo-picture-view";
    const row = document.createElement("pre");
    row.id = "kanmo-picture-row";
    drawing.addEventListener("mouseover", (e) => {
      const g = e.target.closest("g.node, g.pipe");
      const svg = drawing.querySelector("svg");
      if (!g || !svg) return;
      const kind = g.classList.contains("node") ? "node" : "pipe";
      row.textContent = [svg.dataset[kind + "Columns"], svg.dataset[kind + "Units"], g.dataset.row].join("\n");
      row.dataset.kind = kind;
    });
    select.addEventListener("change", () => showPicture(pane, Number(select.value)));
    pane.append(actions, drawing, row);
    showPicture(pane, 0);
    return pane;
  }

  // The report and, after a completed run with a picture, the 管網図 view
  // beside it, one shown at a time.  Printing follows the view shown.
  function withViews(report) {
    if (!pictures.length) return [report];
    const tabs = document.createElement("div");
    tabs.className = "views";
    tabs.setAttribute("role", "tablist");
    const panes = [report, picturePane()];
    const names = ["出力結果", "管網図"];
    const ids = ["kanmo-tab-report", "kanmo-tab-picture"];
    const buttons = panes.map((pane, i) => {
      const b = document.createElement("button");
      b.type = "button";
      b.id = ids[i];
      b.setAttribute("role", "tab");
      b.textContent = names[i];
      b.addEventListener("click", () => select(i));
      tabs.appendChild(b);
      return b;
    });
    const select = (k) => {
      panes.forEach((pane, i) => (pane.hidden = i !== k));
      buttons.forEach((b, i) => b.setAttribute("aria-selected", String(i === k)));
      document.body.classList.toggle("print-picture", k === 1);
    };
    select(0);
    return [tabs, ...panes];
  }

  function showCompleted() {
    result.hidden = false;
    if (reportBytes) {
      downloadUrl = URL.createObjectURL(new Blob([reportBytes], { type: "text/plain" }));
      const h = document.createElement("h2");
      h.textContent = "出力結果.txt";
      const actions = document.createElement("div");
      actions.className = "actions";
      const a = document.createElement("a");
      a.id = "report-download";
      a.href = downloadUrl;
      a.download = "出力結果.txt";
      a.textContent = "出力結果.txt を保存";
      actions.appendChild(a);
      const view = document.createElement("div");
      view.id = "report-view";
      for (const l of reportLines) view.appendChild(columnLine(l, "line"));
      const pane = document.createElement("div");
      pane.id = "kanmo-report-pane";
      pane.append(h, actions, view);
      result.append(...withViews(pane));
    } else if (printJob && printJob.closed) {
      const h = document.createElement("h2");
      h.textContent = "出力結果（印刷）";
      const actions = document.createElement("div");
      actions.className = "actions";
      const b = document.createElement("button");
      b.type = "button";
      b.id = "report-print";
      b.textContent = "印刷";
      b.addEventListener("click", () => window.print());
      actions.appendChild(b);
      const pages = printPages(printJob);
      pages.id = "print-pages";
      const copy = pages.cloneNode(true);
      copy.removeAttribute("id");
      $("print-root").appendChild(copy);
      const pane = document.createElement("div");
      pane.id = "kanmo-report-pane";
      pane.append(h, actions, pages);
      result.append(...withViews(pane));
      // The desktop program sends the pages to the printer when the run
      // closes the report; here the browser's print dialog takes them.
      setTimeout(() => window.print(), 0);
    }
  }

  function showFailed(cause) {
    result.hidden = false;
    const h = document.createElement("h2");
    h.textContent = "エラーの内容";
    const p = document.createElement("div");
    p.id = "error-cause";
    p.textContent = cause;
    result.append(h, p);
  }

  // ---- the run -------------------------------------------------------------------------

  let kanmo = null;
  const ready = createKanmo({
    ui: {
      ...uiRun,
      ...uiReport,
    },
  }).then((m) => {
    kanmo = m;
    document.body.dataset.state = "idle";
  });

  async function startRun() {
    if (running || editorBusy) return;
    await ready;
    running = true;
    document.body.classList.add("running");
    document.body.dataset.state = "running";
    delete document.body.dataset.status;
    clearResult();
    reportLines = [];
    reportBytes = null;
    printJob = null;
    let status = 1;
    let cause = "";
    let ptr = 0;
    waitedMs = 0;
    runOut = [];
    markTimes.clear();
    const startedAt = performance.now();
    try {
      const file = dataFile;
      const bytes = file ? new Uint8Array(await dataBytes) : new Uint8Array(0);
      ptr = kanmo._malloc(Math.max(1, bytes.length));
      kanmo.HEAPU8.set(bytes, ptr);
      status = kanmo.ccall(
        "kanmo_run",
        "number",
        ["string", "number", "number", "number", "string"],
        [file ? file.name : "KGA.DAT", ptr, bytes.length, file ? 1 : 0, fixedTime]
      );
      kanmo._free(ptr);
      ptr = 0;
      // What the run showed, in turn: each box waits for its button.  いいえ
      // to a question runs the run again up to there, and what it shows
      // after what is already shown takes the place of the rest.
      let out = runOut;
      let question = 0;
      let lines = 0;
      let boxes = 0;
      for (let i = 0; i < out.length; i++) {
        const it = out[i];
        if (it.line !== undefined) {
          logLine(withTimes(it.line), it.held, it.top);
          lines++;
        } else if (it.mark !== undefined) {
          markTimes.set(it.mark, timeOfDay());
        } else {
          drawLog();
          const answer = await msgShow(it.box.text, it.box.style, it.box.title);
          if (!it.question) {
            boxes++;
          } else if (answer === 7) {
            runOut = [];
            status = kanmo._kanmo_decline(question, lines, boxes);
            out = runOut;
            i = -1;
          } else {
            question++;
          }
        }
      }
      drawLog();
      cause = kanmo.UTF8ToString(kanmo._kanmo_last_cause());
    } catch (e) {
      cause = String(e);
      console.error(e);
    } finally {
      if (ptr) kanmo._free(ptr);
    }
    // The run's own time, without the time its questions waited.
    document.body.dataset.runMs = (performance.now() - startedAt - waitedMs).toFixed(1);
    scrollLog();
    if (status === 0) {
      loadPictures();
      showCompleted();
    }
    else if (status === 1) showFailed(cause);
    if (cause) console.error("kanmo: error: " + cause);
    running = false;
    document.body.classList.remove("running");
    document.body.dataset.status = String(status);
    document.body.dataset.state = "done";
  }
  onItem("emenu_start", startRun);

  // ---- the two views: the run window and データ作成 ---------------------------------

  const editorRoot = $("editor");
  // The editor's search (最適化) holds the module until it ends: no run and
  // no other view meanwhile.
  let editorBusy = false;
  function showView(editor) {
    if (running || editorBusy) return;
    closeMenus();
    $("body").hidden = editor;
    editorRoot.hidden = !editor;
    $("view-run").setAttribute("aria-selected", String(!editor));
    $("view-editor").setAttribute("aria-selected", String(editor));
    document.body.dataset.view = editor ? "editor" : "run";
  }
  $("view-run").addEventListener("click", () => showView(false));
  $("view-editor").addEventListener("click", () => showView(true));

  // The editor's side of the page: the module, and a run of the document
  // being edited, as a data file of its written bytes, in the run window.
  window.kanmoPage = {
    ready: ready.then(() => kanmo),
    hold(busy) {
      editorBusy = busy;
    },
    runBytes(name, bytes) {
      if (running || editorBusy) return;
      chooseData(new File([bytes], name));
      label1.textContent = "実行状況        " + name;
      showView(false);
      startRun();
    },
  };

  // "管路網終了": the program ends.  A page cannot always close its own tab;
  // then it starts afresh, as the program would on its next start.
  onItem("fmenu_exit", () => {
    if (about) about.remove();
    about = null;
    window.close();
    linelst.replaceChildren();
    clearResult();
    chooseData(null);
    chooser.value = "";
    label1.textContent = "実行状況";
  });
})();
