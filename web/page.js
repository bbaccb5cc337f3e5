// The page's script: the four windows' jobs on one page, around the engine
// compiled to WebAssembly (createVarnolo, the module's script above).
//
// The same script runs twice. In the page it drives the windows, with an
// engine of its own that holds only the names of the files given: that one
// pairs the level file with its score file, derives the names, converts the
// typed texts to the game's code page and checks the choices. In a worker,
// which the page starts from its own two scripts, an engine holds the files
// themselves, read once when they are given, and makes the report, so that
// a large one never holds the page up; the browser then saves it. Nothing
// is sent anywhere.
'use strict';

(() => {
  // Whether the game's code page, Windows-1252, holds every character of
  // `text`.
  const codePageCharacters =
    new Set(new TextDecoder('windows-1252').decode(Uint8Array.from({length: 256}, (_, byte) => byte)));
  const writable = (text) => [...text].every((c) => codePageCharacters.has(c));

  // The footer's date and time: the locale's short date with a four-digit
  // year, a blank and its long time without the time zone, as the
  // programs print it. For the report (`forReport`), morning and afternoon
  // markers that the game's code page cannot hold are AM and PM; the engine
  // writes the digits it lacks as ASCII digits.
  function footerDateTime(moment, locale, forReport = false) {
    const yearPart = new Intl.DateTimeFormat(locale, {year: 'numeric'})
      .formatToParts(moment).find((part) => part.type === 'year');
    const date = new Intl.DateTimeFormat(locale, {dateStyle: 'short'}).formatToParts(moment)
      .map((part) => (part.type === 'year' && yearPart ? yearPart.value : part.value)).join('');
    const timeFormat = new Intl.DateTimeFormat(locale, {timeStyle: 'long'});
    const markers = [9, 15].map((hour) => timeFormat.formatToParts(new Date(2004, 0, 2, hour))
      .find((part) => part.type === 'dayPeriod')?.value ?? '');
    const latinMarkers = forReport && !markers.every(writable);
    // The time zone goes, and with it what only framed or led up to it: the
    // brackets around it, a comma before it.
    let time = timeFormat.formatToParts(moment)
      .map((part) => (part.type === 'timeZoneName' ? ''
        : part.type === 'dayPeriod' && latinMarkers ? (moment.getHours() < 12 ? 'AM' : 'PM') : part.value))
      .join('')
      .replace(/\(\s*\)|\[\s*\]/g, '').replace(/^[\s,]+|[\s,]+$/g, '').replace(/\s+/g, ' ').trim();
    // The footer's own full stop follows.
    if (time.endsWith('.')) time = time.slice(0, -1);
    return `${date} ${time}`;
  }

  const startEngine = () => createVarnolo({footerDateTime: () => footerDateTime(new Date(), undefined, true)});

  // The lines of a report that the page shows: a longer one shows its
  // start, as laying out and reading out every line of it would hold the
  // page up for long.
  const shownLines = 2500;

  if (typeof document === 'undefined') {
    makeReports();
    return;
  }

  // The worker's side. Messages in: {files: [File, …]}, once, then
  // {run: {level, report, filter}} for each report. Messages out, in turn:
  // {reading: {done, total}} now and then, then {read: true} or
  // {refused: message}; for each run {report: {blob, head, tail, whole,
  // memory}} or {failed: message}.
  function makeReports() {
    let engine = null;
    let refused = null;
    const call = (name, returns, types, args) => engine.ccall(name, returns, types, args);
    let queue = startEngine().then((module) => {
      engine = module;
    });

    const gigabytes = (size) => `${(size / 2 ** 30).toFixed(2)} GB`;
    const unreadable = (file) => `Cannot open the file "${file.name}": the browser could not read it.`;

    // Each file goes into the engine's memory in place, as it is read.
    async function readFiles(files) {
      const total = files.reduce((sum, file) => sum + file.size, 0);
      let done = 0;
      let told = performance.now();
      for (const file of files) {
        const at = call('varnolo_new_file', 'number', ['string', 'number'], [file.name, file.size]) >>> 0;
        if (at === 0 && file.size > 0) {
          return `Cannot open the file "${file.name}": at ${gigabytes(file.size)} it is larger than the memory ` +
            'that the browser gives this page.';
        }
        let offset = 0;
        try {
          const reader = file.stream().getReader();
          for (let part = await reader.read(); !part.done; part = await reader.read()) {
            // A file that has grown since it was given is not the one given.
            if (offset + part.value.length > file.size) return unreadable(file);
            engine.HEAPU8.set(part.value, at + offset);
            offset += part.value.length;
            done += part.value.length;
            if (performance.now() - told > 100) {
              told = performance.now();
              postMessage({reading: {done, total}});
            }
          }
        } catch {
          return unreadable(file);
        }
        if (offset !== file.size) return unreadable(file);
      }
      return null;
    }

    // The report's first lines (all of them when it has at most
    // shownLines) and its last bytes, which hold the footer.
    function reportOf(bytes) {
      let end = 0;
      for (let line = 0; line < shownLines && end < bytes.length; ++line) {
        const lineEnd = bytes.indexOf(10, end);
        end = lineEnd < 0 ? bytes.length : lineEnd + 1;
      }
      return {
        blob: new Blob([bytes], {type: 'text/plain'}),
        head: bytes.slice(0, end),
        tail: bytes.slice(Math.max(0, bytes.length - 512)),
        whole: end === bytes.length,
      };
    }

    function makeReport({level, report, filter}) {
      if (refused) return {failed: refused};
      const status = call('varnolo_run', 'number', ['string', 'string', 'array', 'number'],
        [level, report, filter, filter.length]);
      if (status !== 0) return {failed: call('varnolo_message', 'string', [], [])};
      const at = call('varnolo_report', 'number', [], []) >>> 0;
      const made = reportOf(engine.HEAPU8.subarray(at, at + call('varnolo_report_size', 'number', [], [])));
      call('varnolo_forget_report', null, [], []);
      return {report: {...made, memory: engine.HEAPU8.length}};
    }

    self.onmessage = ({data}) => {
      queue = queue.then(async () => {
        if (data.files) {
          refused = await readFiles(data.files).catch((error) =>
            `The files given could not be read: ${error.message ?? error}.`);
          postMessage(refused ? {refused} : {read: true});
        } else {
          postMessage(makeReport(data.run));
        }
      }).catch((error) => {
        // The engine cannot go on after a fault of its own: the page starts
        // another worker.
        postMessage({failed: `The report could not be made: ${error.message ?? error}.`, broken: true});
      });
    };
  }

  const $ = (id) => document.getElementById(id);

  // The game's code page, Windows-1252, as the browser reads it, for the
  // report shown in the page.
  const fromCodePage = (bytes) => new TextDecoder('windows-1252').decode(bytes);

  // What a test can call: the footer's rule for any moment and locale.
  window.varnoloPage = {footerDateTime};

  let engine = null;
  // The names of the Filter's controls, as the engine gives them:
  // {ticks, texts, otherwise}, the last the other option of each option's
  // group.
  let filterControls = null;
  // The files of the last pick or drop, by name.
  const given = new Map();
  // The Filter's values once its OK committed them.
  let committed = null;
  // Whether the Filter was opened again from Output file.
  let backFromSave = false;
  let reportUrl = null;

  const call = (name, returns, types, args) => engine.ccall(name, returns, types, args);

  // The worker that holds the files given, started from the page's own
  // scripts; its answers go to `answer`, which the report being made sets.
  let workerUrl = null;
  let worker = null;
  let answer = null;
  // Whether the worker has read the files: null while it reads them.
  let filesRead = null;

  function say(id, text) {
    const place = $(id);
    place.textContent = text;
    const control = {filPickError: 'filPick', cmdNextError: 'txtFilName', txtFilName2Error: 'txtFilName2'}[id];
    if (control && text !== '') $(control).setAttribute('aria-invalid', 'true');
    else if (control) $(control).removeAttribute('aria-invalid');
  }

  function show(windowId) {
    for (const id of ['GHSLoad', 'GHSIntro', 'GHSFilter', 'GHSSave']) $(id).hidden = id !== windowId;
  }

  // How far the worker has read the files, in LOAD and, while a report
  // waits for them, under Output file; `reading` null once it is done.
  // The files' part of LOAD is busy until then.
  function showReading(reading) {
    const percent = reading ? Math.floor((100 * reading.done) / Math.max(reading.total, 1)) : 100;
    $('loadProgress').hidden = reading === null;
    $('loadProgressBar').value = percent;
    $('loadProgressLabel').textContent = reading ? `Reading the files: ${percent} %` : '';
    if (answer) $('saveProgressLabel').textContent = reading ? `Reading the files: ${percent} %` : 'Making the report…';
  }

  function stopWorker() {
    worker?.terminate();
    worker = null;
    filesRead = null;
    showReading(null);
    $('dropZone').removeAttribute('aria-busy');
  }

  function startWorker() {
    stopWorker();
    const current = new Worker(workerUrl, {name: 'Varnolo'});
    worker = current;
    filesRead = false;
    $('dropZone').setAttribute('aria-busy', 'true');
    current.onmessage = ({data}) => {
      if (current !== worker) return;
      if (data.reading) {
        showReading(data.reading);
      } else if (data.read || data.refused) {
        filesRead = true;
        showReading(null);
        $('dropZone').removeAttribute('aria-busy');
        if (data.refused) refuseFiles(data.refused);
      } else {
        const take = answer;
        answer = null;
        if (data.broken) startWorker();
        take?.(data);
      }
    };
    current.onerror = (event) => {
      event.preventDefault();
      if (current !== worker) return;
      const take = answer;
      answer = null;
      startWorker();
      take?.({failed: `The report could not be made: ${event.message}.`});
    };
    current.postMessage({files: [...given.values()]});
  }

  // Puts the names of the files given into the page's engine, and nothing
  // else.
  function nameFiles() {
    call('varnolo_remove_files', null, [], []);
    for (const name of given.keys()) call('varnolo_new_file', 'number', ['string', 'number'], [name, 0]);
  }

  const levelName = () => $('txtFilName').value;

  // The file the engine reads as the score file of `name`, if any.
  const scoreFileOf = (name) => call('varnolo_located_score', 'string', ['string'], [name]);

  // The level file among those given: one whose score file is another of
  // them, else one named .lvl, else the first.
  function guessLevelFile(names) {
    const paired = names.find((name) => {
      const score = scoreFileOf(name);
      return score !== '' && score !== name;
    });
    return paired ?? names.find((name) => /\.lvl$/i.test(name)) ?? names[0];
  }

  function showScoreFile() {
    const name = levelName();
    if (!name) {
      $('scoreNote').textContent = '';
      return;
    }
    const score = scoreFileOf(name);
    $('scoreNote').textContent = score !== ''
      ? `Score file: ${score}.`
      : `No score file ${call('varnolo_score_name', 'string', ['string'], [name])} was given: the report ` +
        'lists the levels without high scores.';
  }

  // A list entry shows every space of a name: the browser would show a run
  // of them as one.
  const nameOption = (name) => new Option(name.replace(/ /g, '\u00a0'), name);

  function listFiles() {
    const names = [...given.keys()].sort();
    const select = $('txtFilName');
    select.replaceChildren(...(names.length > 0 ? names.map(nameOption) : [new Option('(Select file below)', '')]));
    select.disabled = names.length === 0;
    if (names.length > 0) select.value = guessLevelFile(names);
    showScoreFile();
  }

  // A pick or a drop replaces the files given before.
  function giveFiles(files) {
    say('filPickError', '');
    say('cmdNextError', '');
    given.clear();
    for (const file of files) {
      if (!file.name.includes('/')) given.set(file.name, file); // no file of a folder is given by name
    }
    nameFiles();
    listFiles();
    if (given.size > 0) startWorker();
    else stopWorker();
  }

  function refuseFiles(message) {
    given.clear();
    nameFiles();
    stopWorker();
    listFiles();
    $('filPick').value = '';
    say('filPickError', message);
    // A report that waited for the files is given up: they are to be given
    // again.
    const take = answer;
    answer = null;
    endProgress();
    show('GHSLoad');
    $('filPick').focus();
    take?.(null);
  }

  function forgetFiles() {
    given.clear();
    nameFiles();
    stopWorker();
    listFiles();
    $('filPick').value = '';
    say('filPickError', '');
    say('cmdNextError', '');
    forgetReport();
  }

  function forgetReport() {
    if (reportUrl) URL.revokeObjectURL(reportUrl);
    reportUrl = null;
    $('reportText').textContent = '';
    $('report').hidden = true;
  }

  // The Filter's controls, by the names the engine gives their values.
  function fillFilter(values) {
    for (const [name, value] of Object.entries(values)) {
      if (typeof value === 'boolean') $(name).checked = value;
      else $(name).value = value;
    }
    // An option stands for its group: off, the other option is selected.
    for (const [name, other] of Object.entries(filterControls.otherwise)) $(other).checked = !values[name];
  }

  // The Filter's values as the engine reads them: "name=length:value" each,
  // a tick "1" or "0", a text in UTF-16 (little-endian).
  function filterValues() {
    const parts = [];
    const ascii = new TextEncoder();
    const add = (name, bytes) => parts.push(ascii.encode(`${name}=${bytes.length}:`), bytes);
    for (const name of filterControls.ticks) add(name, ascii.encode($(name).checked ? '1' : '0'));
    for (const name of filterControls.texts) {
      const text = $(name).value;
      const units = new Uint8Array(2 * text.length);
      for (let i = 0; i < text.length; ++i) {
        units[2 * i] = text.charCodeAt(i) & 0xff;
        units[2 * i + 1] = text.charCodeAt(i) >> 8;
      }
      add(name, units);
    }
    const values = new Uint8Array(parts.reduce((size, part) => size + part.length, 0));
    parts.reduce((at, part) => (values.set(part, at), at + part.length), 0);
    return values;
  }

  const filterErrors = ['txtAuthorError', 'txtInitError', 'numberError'];

  function clearFilterErrors() {
    for (const id of filterErrors) say(id, '');
    for (const name of filterControls.texts) $(name).removeAttribute('aria-invalid');
  }

  function openFilter() {
    backFromSave = false;
    fillFilter(JSON.parse(call('varnolo_initial_values', 'string', [], [])));
    clearFilterErrors();
    show('GHSFilter');
    $('chkAuthor').focus();
  }

  // Back from Output file: the Filter as it was committed, to change.
  function backToFilter() {
    backFromSave = true;
    say('txtFilName2Error', '');
    sayOutcome('');
    clearFilterErrors();
    show('GHSFilter');
    $('chkAuthor').focus();
  }

  function commitFilter() {
    clearFilterErrors();
    const values = filterValues();
    const status = call('varnolo_check_filter', 'number', ['array', 'number'], [values, values.length]);
    if (status !== 0) {
      // "txtAuthor<tab>The character …"
      const [control, problem] = call('varnolo_message', 'string', [], []).split('\t');
      // The author's and the initials' boxes have a place of their own for
      // it; the numbers' boxes share one below them.
      say({txtAuthor: 'txtAuthorError', txtInit: 'txtInitError'}[control] ?? 'numberError', problem);
      $(control).setAttribute('aria-invalid', 'true');
      $(control).focus();
      return;
    }
    committed = values;
    // Back from Output file and on again, the name typed there stays.
    if (!backFromSave) $('txtFilName2').value = '';
    say('txtFilName2Error', '');
    show('GHSSave');
    $('txtFilName2').focus();
  }

  // While the worker makes the report, Output file waits, and its Cancel
  // (or Esc) gives the report up.
  function startProgress() {
    $('saveFace').inert = true;
    $('cmdBack').disabled = true;
    $('saveProgress').hidden = false;
    $('cmdSaveReport').hidden = true;
    $('saveProgressLabel').textContent = filesRead ? 'Making the report…' : 'Reading the files…';
    $('cmdStop').focus();
  }

  function endProgress() {
    $('saveFace').inert = false;
    $('cmdBack').disabled = false;
    $('saveProgress').hidden = true;
  }

  // The worker's answer to a run: {report} or {failed}; null when the user
  // gave the report up.
  function makeReport(level, report) {
    return new Promise((resolve) => {
      answer = resolve;
      startProgress();
      worker.postMessage({run: {level, report, filter: committed}});
    });
  }

  // What became of a Save that made no report, or saved none.
  const sayOutcome = (text) => {
    $('saveNote').textContent = text;
  };

  function cancelReport() {
    if (pressed) {
      pressed(false);
      return;
    }
    if (!answer) return;
    const take = answer;
    answer = null;
    // The worker cannot be stopped in the middle of a report: another one
    // reads the files again.
    startWorker();
    endProgress();
    sayOutcome('The report was cancelled: nothing was saved.');
    $('txtFilName2').focus();
    take(null);
  }

  function download(blob, name) {
    reportUrl = URL.createObjectURL(blob);
    const link = document.createElement('a');
    link.href = reportUrl;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
  }

  // The browser lets a page open its save dialog only soon after the user
  // pressed something: after a long wait for the files, Save the report
  // asks for a press of its own, which Cancel declines. Whether it was
  // pressed.
  let pressed = null;

  function pressToSave() {
    if (navigator.userActivation?.isActive ?? true) return Promise.resolve(true);
    $('saveProgressLabel').textContent = 'The report is made.';
    $('cmdSaveReport').hidden = false;
    $('cmdSaveReport').focus();
    return new Promise((resolve) => {
      pressed = (yes) => {
        pressed = null;
        resolve(yes);
      };
    });
  }

  // Saves the report, in the browser's save dialog where it has one, else as
  // a download; returns what the page then says of it, or null when
  // nothing was saved, the reason said.
  async function deliver(blob, name) {
    if (typeof window.showSaveFilePicker !== 'function') {
      download(blob, name);
      return `Handed to the browser to save as ${name}: the browser saves it in its download folder, under ` +
        'that name or another of its own choosing.';
    }
    const yes = await pressToSave();
    endProgress();
    if (!yes) {
      sayOutcome('Nothing was saved: the report was given up.');
      return null;
    }
    let handle;
    try {
      // Only text files are offered, so that the game files are not among
      // those the dialog shows to be replaced.
      handle = await window.showSaveFilePicker({
        suggestedName: name, id: 'varnolo-report', startIn: 'documents', excludeAcceptAllOption: true,
        types: [{description: 'Plain-text report', accept: {'text/plain': ['.txt']}}],
      });
    } catch (error) {
      if (error.name === 'AbortError') sayOutcome('Nothing was saved: the save dialog was closed without a file chosen.');
      else say('txtFilName2Error', `The browser could not save the report: ${error.message}`);
      return null;
    }
    try {
      const writable = await handle.createWritable();
      await writable.write(blob);
      await writable.close();
    } catch (error) {
      say('txtFilName2Error', `Cannot write the report file "${handle.name}": ${error.message}`);
      return null;
    }
    return `Saved as ${handle.name}.`;
  }

  function showReport(report, saved) {
    const footer = /Number of levels: (\d+) of (\d+)\.[^\n]*\r\n$/.exec(fromCodePage(report.tail));
    $('reportText').textContent = fromCodePage(report.head);
    $('reportSummary').textContent = `${saved} ` + (footer ? `Levels listed: ${footer[1]} of ${footer[2]}.` : '');
    $('reportMore').textContent = report.whole ? ''
      : `The report is long: its first ${shownLines.toLocaleString('en')} lines are shown here, and the file ` +
        'holds them all.';
    $('report').hidden = false;
    $('reportCaption').focus();
  }

  let saving = false;

  async function save() {
    if (saving) return;
    say('txtFilName2Error', '');
    sayOutcome('');
    const name = $('txtFilName2').value;
    if (/[/\\]/.test(name)) {
      say('txtFilName2Error', 'A page cannot name the report\'s folder: give the name without a folder.');
      $('txtFilName2').focus();
      return;
    }
    // The page's engine says at once what would keep the report from being
    // made: a name that cannot be the report's, a game file that is not there.
    const status = call('varnolo_check_run', 'number', ['string', 'string', 'array', 'number'],
      [levelName(), name, committed, committed.length]);
    if (status !== 0) {
      say('txtFilName2Error', call('varnolo_message', 'string', [], []));
      $('txtFilName2').focus();
      return;
    }
    saving = true;
    try {
      forgetReport();
      const made = await makeReport(levelName(), name);
      if (!made) return;
      if (made.failed) {
        endProgress();
        say('txtFilName2Error', made.failed);
        $('txtFilName2').focus();
        return;
      }
      const saved = await deliver(made.report.blob, name);
      endProgress();
      if (!saved) {
        $('txtFilName2').focus();
        return;
      }
      show('GHSLoad');
      showReport(made.report, saved);
    } finally {
      saving = false;
    }
  }

  function drop(event) {
    event.preventDefault();
    document.body.classList.remove('over');
    if ($('GHSLoad').hidden) return;
    // The file box shows what was dropped, as if it had been picked.
    $('filPick').files = event.dataTransfer.files;
    giveFiles([...event.dataTransfer.files]);
  }

  function wire() {
    $('filPick').addEventListener('change', (event) => giveFiles([...event.target.files]));
    $('txtFilName').addEventListener('change', showScoreFile);
    document.addEventListener('dragover', (event) => {
      event.preventDefault();
      document.body.classList.add('over');
    });
    document.addEventListener('dragleave', (event) => {
      if (event.relatedTarget === null) document.body.classList.remove('over');
    });
    document.addEventListener('drop', drop);
    $('cmdNext').addEventListener('click', () => {
      if (!levelName()) {
        say('cmdNextError', 'Pick or drop the level file first.');
        $('filPick').focus();
        return;
      }
      say('cmdNextError', '');
      forgetReport();
      openFilter();
    });
    $('cmdCancel').addEventListener('click', forgetFiles);
    $('cmdIntro').addEventListener('click', () => {
      show('GHSIntro');
      $('cmdOK2').focus();
    });
    $('cmdOK2').addEventListener('click', () => {
      show('GHSLoad');
      $('cmdIntro').focus();
    });
    $('cmdOK1').addEventListener('click', commitFilter);
    $('cmdCancel1').addEventListener('click', () => {
      show('GHSLoad');
      $('cmdNext').focus();
    });
    // The Filter's buttons answer Space only, so that Enter never closes it.
    for (const id of ['cmdOK1', 'cmdCancel1']) {
      $(id).addEventListener('keydown', (event) => {
        if (event.key === 'Enter') event.preventDefault();
      });
    }
    $('cmdSuggest').addEventListener('click', () => {
      $('txtFilName2').value = call('varnolo_report_name', 'string', ['string'], [levelName()]);
    });
    $('cmdSave').addEventListener('click', save);
    $('cmdBack').addEventListener('click', backToFilter);
    $('cmdStop').addEventListener('click', cancelReport);
    $('cmdSaveReport').addEventListener('click', () => pressed?.(true));
    // Esc in Output file gives up the report being made, else goes back.
    $('GHSSave').addEventListener('keydown', (event) => {
      if (event.key !== 'Escape') return;
      event.preventDefault();
      if (answer || pressed) cancelReport();
      else if (!saving) backToFilter();
    });
  }

  async function start() {
    try {
      engine = await startEngine();
    } catch (error) {
      $('loading').textContent = `Varnolo cannot start in this browser: ${error.message ?? error}`;
      return;
    }
    // The worker's script: the page's two scripts, the engine's and this one.
    workerUrl = URL.createObjectURL(new Blob([$('engineScript').textContent, '\n', $('pageScript').textContent],
      {type: 'text/javascript'}));
    filterControls = JSON.parse(call('varnolo_filter_controls', 'string', [], []));
    $('saveHint').textContent = typeof window.showSaveFilePicker === 'function'
      ? 'A page cannot write beside the level file: Save makes the report, then the browser asks where to ' +
        'save it, with this name suggested.'
      : 'A page cannot write beside the level file: Save makes the report and hands it to the browser, which ' +
        'saves it in its download folder.';
    wire();
    $('loading').textContent = '';
    $('loading').hidden = true;
    document.body.dataset.ready = 'true';
  }

  start();
})();
