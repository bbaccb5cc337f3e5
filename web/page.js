// The page's script: the four windows' jobs on one page, around the engine
// compiled to WebAssembly (createVarnolo, the module's script above).
//
// The files the user gives are kept here and put into the engine's memory
// for each run; the engine pairs the level file with its score file,
// derives the names, converts the typed texts to the game's code page,
// applies the filter and writes the report, which the browser then saves.
// Nothing is sent anywhere.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);

  // The game's code page, Windows-1252, as the browser reads it, for the
  // report shown in the page.
  const fromCodePage = (bytes) => new TextDecoder('windows-1252').decode(bytes);

  // Whether the game's code page holds every character of `text`.
  const codePageCharacters = new Set(fromCodePage(Uint8Array.from({length: 256}, (_, byte) => byte)));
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

  // What a test can call: the footer's rule for any moment and locale.
  window.varnoloPage = {footerDateTime};

  let engine = null;
  // The names of the Filter's controls, as the engine gives them:
  // {ticks, texts, otherwise}, the last the other option of each option's
  // group.
  let filterControls = null;
  // The files given, by name: their bytes.
  const given = new Map();
  // The Filter's values once its OK committed them.
  let committed = null;
  let reportUrl = null;

  const call = (name, returns, types, args) => engine.ccall(name, returns, types, args);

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

  // Puts the files given into the engine's memory, and nothing else.
  function fillFolder() {
    call('varnolo_remove_files', null, [], []);
    for (const [name, bytes] of given) {
      const at = engine._malloc(Math.max(bytes.length, 1));
      engine.HEAPU8.set(bytes, at);
      call('varnolo_put_file', null, ['string', 'number', 'number'], [name, at, bytes.length]);
      engine._free(at);
    }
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

  async function giveFiles(files) {
    say('filPickError', '');
    say('cmdNextError', '');
    const read = [];
    for (const file of files) {
      if (file.name.includes('/')) continue; // no file of a folder is given by name
      read.push(file.arrayBuffer().then((buffer) => [file.name, new Uint8Array(buffer)], () => {
        throw new Error(`Cannot open the file "${file.name}": the browser could not read it.`);
      }));
    }
    let contents;
    try {
      contents = await Promise.all(read);
    } catch (error) {
      say('filPickError', error.message);
      return;
    }
    for (const [name, bytes] of contents) given.set(name, bytes);
    fillFolder();
    const names = [...given.keys()].sort();
    const select = $('txtFilName');
    select.replaceChildren(...names.map((name) => new Option(name, name)));
    select.disabled = names.length === 0;
    if (names.length > 0) select.value = guessLevelFile(names);
    showScoreFile();
  }

  function forgetFiles() {
    given.clear();
    fillFolder();
    $('filPick').value = '';
    const select = $('txtFilName');
    select.replaceChildren(new Option('(Select file below)', ''));
    select.disabled = true;
    $('scoreNote').textContent = '';
    say('filPickError', '');
    say('cmdNextError', '');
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

  function openFilter() {
    fillFilter(JSON.parse(call('varnolo_initial_values', 'string', [], [])));
    for (const id of filterErrors) say(id, '');
    for (const name of filterControls.texts) $(name).removeAttribute('aria-invalid');
    show('GHSFilter');
    $('chkAuthor').focus();
  }

  const filterErrors = ['txtAuthorError', 'txtInitError', 'numberError'];

  function commitFilter() {
    for (const id of filterErrors) say(id, '');
    for (const name of filterControls.texts) $(name).removeAttribute('aria-invalid');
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
    $('txtFilName2').value = '';
    say('txtFilName2Error', '');
    show('GHSSave');
    $('txtFilName2').focus();
  }

  function download(bytes, name) {
    if (reportUrl) URL.revokeObjectURL(reportUrl);
    reportUrl = URL.createObjectURL(new Blob([bytes], {type: 'text/plain'}));
    const link = document.createElement('a');
    link.href = reportUrl;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
  }

  function showReport(bytes, name) {
    const text = fromCodePage(bytes);
    const footer = /Number of levels: (\d+) of (\d+)\.[^\n]*\r\n$/.exec(text);
    $('reportText').textContent = text;
    $('reportSummary').textContent = `Saved as ${name}. ` +
      (footer ? `Levels listed: ${footer[1]} of ${footer[2]}.` : '');
    $('report').hidden = false;
    // Focus lays the page out, the long report's text with it: that waits
    // for the next frame, so that the report is saved first.
    requestAnimationFrame(() => $('reportCaption').focus());
  }

  function save() {
    say('txtFilName2Error', '');
    const name = $('txtFilName2').value;
    if (/[/\\]/.test(name)) {
      say('txtFilName2Error', 'The browser saves the report in its download folder: give the name without a folder.');
      $('txtFilName2').focus();
      return;
    }
    fillFolder();
    const status = call('varnolo_run', 'number', ['string', 'string', 'array', 'number'],
      [levelName(), name, committed, committed.length]);
    if (status !== 0) {
      say('txtFilName2Error', call('varnolo_message', 'string', [], []));
      fillFolder();
      $('txtFilName2').focus();
      return;
    }
    const at = call('varnolo_report', 'number', [], []);
    const bytes = engine.HEAPU8.slice(at, at + call('varnolo_report_size', 'number', [], []));
    fillFolder(); // the report may have taken the name of a file given
    download(bytes, name);
    show('GHSLoad');
    showReport(bytes, name);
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
    document.addEventListener('drop', (event) => {
      event.preventDefault();
      document.body.classList.remove('over');
      if (!$('GHSLoad').hidden) giveFiles([...event.dataTransfer.files]);
    });
    $('cmdNext').addEventListener('click', () => {
      if (!levelName()) {
        say('cmdNextError', 'Pick or drop the level file first.');
        $('filPick').focus();
        return;
      }
      say('cmdNextError', '');
      $('report').hidden = true;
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
  }

  async function start() {
    try {
      engine = await createVarnolo({
        footerDateTime: () => footerDateTime(new Date(), undefined, true),
      });
    } catch (error) {
      $('loading').textContent = `Varnolo cannot start in this browser: ${error.message ?? error}`;
      return;
    }
    filterControls = JSON.parse(call('varnolo_filter_controls', 'string', [], []));
    wire();
    $('loading').textContent = '';
    $('loading').hidden = true;
    document.body.dataset.ready = 'true';
  }

  start();
})();
