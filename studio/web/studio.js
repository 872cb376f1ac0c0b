// Dotscreen Studio's page: the effect's controls as the session describes them, every edit
// sent to the host as a user edit, and the preview the host renders for it.
'use strict';

const token = document.documentElement.dataset.token;
const $ = (id) => document.getElementById(id);

async function api(path, options = {}) {
  const headers = Object.assign({'X-Dotscreen-Token': token}, options.headers || {});
  const response = await fetch(path, Object.assign({}, options, {headers}));
  if (!response.ok && response.status !== 204) {
    let text = response.statusText;
    try { text = (await response.json()).error; } catch (e) { /* not JSON */ }
    throw new Error(text);
  }
  return response;
}
const postJson = (path, body) => api(path, {
  method: 'POST', headers: {'Content-Type': 'application/json'}, body: JSON.stringify(body)});

function showMessage(text) {
  const box = $('message');
  box.textContent = text;
  box.hidden = false;
  clearTimeout(showMessage.timer);
  showMessage.timer = setTimeout(() => { box.hidden = true; }, 6000);
}

// What tests and the benchmark read: the last preview drawn and the time from each change to it.
const studio = window.studio = {
  session: null, frame: 0, view: 'result', controls: new Map(),
  drawn: 0, lastPreview: null, timings: [], busy: 0,
};

// ---------------------------------------------------------------- preview
// The view the preview renders: the split shows the effect's output beside the input.
function renderedView() {
  return studio.view === 'split' ? 'result' : studio.view;
}

// A preview reply: the controls' JSON first when X-Controls-Length says so, then the rows.
async function readPreview(response) {
  const buffer = await response.arrayBuffer();
  const controlsLength = +(response.headers.get('X-Controls-Length') || 0);
  const controls = controlsLength > 0
      ? JSON.parse(new TextDecoder().decode(new Uint8Array(buffer, 0, controlsLength))) : null;
  if (!response.headers.has('X-Width')) return {controls, image: null};
  return {controls, image: {
    width: +response.headers.get('X-Width'), height: +response.headers.get('X-Height'),
    renderMs: +response.headers.get('X-Render-Ms'),
    bytes: new Uint8ClampedArray(buffer, controlsLength),
  }};
}

// Draws a preview and notes how long it took since the change that asked for it.
function showPreview(image, job, asked, received) {
  draw($('result'), image.bytes, image.width, image.height);
  studio.lastPreview = {bytes: image.bytes, width: image.width, height: image.height,
                        draft: job.draft, view: job.view, frame: job.frame};
  studio.drawn++;
  if (job.changedAt !== null) {
    const now = performance.now();
    studio.timings.push({draft: job.draft, ms: now - job.changedAt, waitMs: asked - job.changedAt,
                         renderMs: image.renderMs, fetchMs: received - asked, drawMs: now - received});
  }
  setStatus(`${job.draft ? 'draft' : 'full'} ${image.width}\u00d7${image.height}, ` +
            `${image.renderMs.toFixed(0)} ms`);
}

// One request in flight; a newer one replaces a waiting one, and the server cancels a render
// that a newer request overtakes, so the preview always catches up with the controls.
const preview = {
  waiting: null, inFlight: false,
  request(draft, changedAt = null) {
    this.waiting = {draft, changedAt, view: renderedView(), frame: studio.frame};
    if (!this.inFlight) this.next();
  },
  async next() {
    const job = this.waiting;
    this.waiting = null;
    if (!job) return;
    this.inFlight = true;
    studio.busy++;
    setStatus(job.draft ? 'rendering draft...' : 'rendering...');
    try {
      const asked = performance.now();
      const response = await api(`/api/preview?frame=${job.frame}&draft=${job.draft ? 1 : 0}&view=${job.view}`);
      const {image} = await readPreview(response);
      if (image) showPreview(image, job, asked, performance.now());
    } catch (e) {
      showMessage(e.message);
      setStatus('');
    } finally {
      this.inFlight = false;
      studio.busy--;
      this.next();
    }
  },
};

function setStatus(text) { $('status').textContent = text; }

// A full preview goes into the canvas as it is; a draft is scaled up to the layer's size.
function draw(canvas, bytes, width, height) {
  const input = studio.session.input;
  if (canvas.width !== input.width || canvas.height !== input.height) {
    canvas.width = input.width;
    canvas.height = input.height;
  }
  const context = canvas.getContext('2d');
  const image = new ImageData(bytes, width, height);
  if (width === canvas.width && height === canvas.height) {
    context.putImageData(image, 0, 0);
    return;
  }
  const scratch = document.createElement('canvas');
  scratch.width = width;
  scratch.height = height;
  scratch.getContext('2d').putImageData(image, 0, 0);
  context.clearRect(0, 0, canvas.width, canvas.height);
  context.imageSmoothingEnabled = false;
  context.drawImage(scratch, 0, 0, canvas.width, canvas.height);
}

async function drawBefore() {
  const response = await api(`/api/preview?frame=${studio.frame}&view=source`);
  const bytes = new Uint8ClampedArray(await response.arrayBuffer());
  draw($('before'), bytes, +response.headers.get('X-Width'), +response.headers.get('X-Height'));
}

// ---------------------------------------------------------------- edits
// Edits go out one at a time, each bringing back the controls and its preview; while one is on
// its way, only the newest value waits.
const edits = {
  inFlight: false, waiting: null,
  send(index, value, draft) {
    const changedAt = this.waiting ? this.waiting.changedAt : performance.now();
    this.waiting = {index, value, draft, changedAt};
    if (!this.inFlight) this.next();
  },
  async next() {
    const edit = this.waiting;
    this.waiting = null;
    if (!edit) return;
    this.inFlight = true;
    studio.busy++;
    const job = {draft: edit.draft, changedAt: edit.changedAt, view: renderedView(), frame: studio.frame};
    try {
      const asked = performance.now();
      const ask = job.view === 'source' ? '' : `?preview=1&draft=${job.draft ? 1 : 0}&view=${job.view}`;
      const response = await postJson(`/api/change${ask}`,
          {index: edit.index, value: String(edit.value), frame: job.frame});
      const reply = ask ? await readPreview(response) : {controls: await response.json(), image: null};
      if (reply.image) showPreview(reply.image, job, asked, performance.now());
      applyState(reply.controls);
    } catch (e) {
      showMessage(e.message);
      await refreshControls(true);  // the refused value gives way to the one in force
    } finally {
      this.inFlight = false;
      studio.busy--;
      this.next();
    }
  },
};

// Only what changed is touched: a drag brings a state for every step.
function applyState(state, force = false) {
  for (const c of state.controls) {
    const control = studio.controls.get(c.index);
    if (!control) continue;
    if (control.enabled !== c.enabled) {
      control.enabled = c.enabled;
      control.row.classList.toggle('disabled', !c.enabled);
      control.row.dataset.enabled = c.enabled;
      for (const input of control.inputs) input.disabled = !c.enabled;
    }
    if (c.value !== undefined && control.show && (force || control.value !== c.value)) {
      control.value = c.value;
      control.show(c.value, force);
    }
  }
  placeCrosshairs();
}

async function refreshControls(force = false) {
  applyState(await (await api(`/api/controls?frame=${studio.frame}`)).json(), force);
}

// ---------------------------------------------------------------- controls
function row(param, ...parts) {
  const div = document.createElement('div');
  div.className = 'param';
  div.dataset.param = param.name;
  const label = document.createElement('label');
  label.textContent = param.name;
  label.title = param.name;
  div.append(label, ...parts);
  return div;
}

function element(tag, props) { return Object.assign(document.createElement(tag), props); }

function numberControl(param) {
  const percent = param.percent === true;
  const digits = param.type === 'float' ? (param.precision ?? 1) : 0;
  const step = param.type === 'float' ? Math.pow(10, -digits) : 1;
  const slider = element('input', {type: 'range', min: param.sliderMin, max: param.sliderMax, step});
  slider.setAttribute('aria-label', param.name + ' slider');
  const box = element('input', {type: 'number', min: param.validMin, max: param.validMax, step});
  box.setAttribute('aria-label', param.name);
  const pair = element('span', {className: 'pair'});
  pair.append(box);
  if (percent) pair.append(element('span', {className: 'unit', textContent: '%'}));
  const div = row(param, slider, pair);
  const held = holding(slider, box);
  slider.addEventListener('input', () => {
    box.value = (+slider.value).toFixed(digits);
    edits.send(param.index, slider.value, true);
  });
  slider.addEventListener('change', () => edits.send(param.index, slider.value, false));
  box.addEventListener('change', () => edits.send(param.index, box.value, false));
  return {row: div, inputs: [slider, box], show(v, force) {
    const n = Number(v);
    if (force || !held.slider) slider.value = n;
    if (force || !held.box) box.value = n.toFixed(digits);
  }};
}

// Whether the user is dragging `slider` or typing into `box`: values coming back from the host
// then leave that input alone until the edit is committed.
function holding(slider, box) {
  const held = {slider: false, box: false};
  slider.addEventListener('pointerdown', () => { held.slider = true; });
  slider.addEventListener('change', () => { held.slider = false; });
  box.addEventListener('input', () => { held.box = true; });
  box.addEventListener('change', () => { held.box = false; });
  return held;
}

function angleControl(param) {
  const dial = element('input', {type: 'range', min: -180, max: 180, step: 0.1});
  dial.setAttribute('aria-label', param.name + ' dial');
  const box = element('input', {type: 'number', step: 0.1, min: param.validMin, max: param.validMax});
  box.setAttribute('aria-label', param.name);
  const pair = element('span', {className: 'pair'});
  pair.append(box, element('span', {className: 'unit', textContent: '\u00b0'}));
  const div = row(param, dial, pair);
  const held = holding(dial, box);
  dial.addEventListener('input', () => { box.value = dial.value; edits.send(param.index, dial.value, true); });
  dial.addEventListener('change', () => edits.send(param.index, dial.value, false));
  box.addEventListener('change', () => edits.send(param.index, box.value, false));
  return {row: div, inputs: [dial, box], show(v, force) {
    const n = Number(v);
    if (force || !held.slider) dial.value = ((n + 180) % 360 + 360) % 360 - 180;
    if (force || !held.box) box.value = n;
  }};
}

function checkboxControl(param) {
  const box = element('input', {type: 'checkbox'});
  box.setAttribute('aria-label', param.name);
  const div = row(param, box, element('span'));
  box.addEventListener('change', () => edits.send(param.index, box.checked ? 'on' : 'off', false));
  return {row: div, inputs: [box], show(v) { box.checked = v === 'on'; }};
}

function popupControl(param) {
  const select = element('select');
  select.setAttribute('aria-label', param.name);
  param.items.forEach((item, i) => {
    const option = element('option', {value: String(i + 1)});
    if (item.separator) {
      option.disabled = true;
      option.textContent = '\u2500'.repeat(12);
    } else {
      option.textContent = item.text;
    }
    select.append(option);
  });
  const div = row(param, select, element('span'));
  select.addEventListener('change', () => edits.send(param.index, select.value, false));
  return {row: div, inputs: [select], show(v) {
    const i = param.items.findIndex((item) => !item.separator && item.text === v);
    select.value = i >= 0 ? String(i + 1) : v;
  }};
}

function colorControl(param) {
  const picker = element('input', {type: 'color'});
  picker.setAttribute('aria-label', param.name);
  const div = row(param, picker, element('span'));
  picker.addEventListener('input', () => edits.send(param.index, picker.value.toUpperCase(), true));
  picker.addEventListener('change', () => edits.send(param.index, picker.value.toUpperCase(), false));
  return {row: div, inputs: [picker], show(v) { picker.value = v.toLowerCase(); }};
}

function pointControl(param) {
  const x = element('input', {type: 'number', step: 1});
  const y = element('input', {type: 'number', step: 1});
  x.setAttribute('aria-label', param.name + ' X');
  y.setAttribute('aria-label', param.name + ' Y');
  const pair = element('span', {className: 'pair'});
  pair.append(x, y);
  const div = row(param, pair, element('span'));
  const send = () => edits.send(param.index, `${x.value},${y.value}`, false);
  x.addEventListener('change', send);
  y.addEventListener('change', send);
  const control = {row: div, inputs: [x, y], point: null, show(v) {
    const [px, py] = v.split(',').map(Number);
    control.point = [px, py];
    x.value = px;
    y.value = py;
  }};
  return control;
}

function layerControl(param) {
  const select = element('select');
  select.setAttribute('aria-label', param.name);
  select.append(element('option', {value: 'none', textContent: 'None'}),
                element('option', {value: 'self', textContent: 'The input'}),
                element('option', {value: 'file', textContent: 'A picture...', disabled: true}));
  const file = element('input', {type: 'file', accept: 'image/*,video/*', hidden: true});
  file.setAttribute('aria-label', param.name + ' file');
  const pick = element('button', {type: 'button', textContent: 'Open...'});
  const div = row(param, select, pick);
  div.append(file);
  const upload = async (f) => {
    try {
      const body = await f.arrayBuffer();
      const response = await api(`/api/layer-file?index=${param.index}&name=${encodeURIComponent(f.name)}`,
                                 {method: 'POST', body, headers: {'Content-Type': 'application/octet-stream'}});
      applyState(await response.json());
      preview.request(false);
    } catch (e) {
      showMessage(e.message);
    }
  };
  select.addEventListener('change', async () => {
    try {
      applyState(await (await postJson('/api/layer', {index: param.index, layer: select.value})).json());
      preview.request(false);
    } catch (e) {
      showMessage(e.message);
    }
  });
  pick.addEventListener('click', () => file.click());
  file.addEventListener('change', () => { if (file.files[0]) upload(file.files[0]); });
  div.addEventListener('dragover', (e) => { e.preventDefault(); div.classList.add('drop-target'); });
  div.addEventListener('dragleave', () => div.classList.remove('drop-target'));
  div.addEventListener('drop', (e) => {
    e.preventDefault();
    div.classList.remove('drop-target');
    if (e.dataTransfer.files[0]) upload(e.dataTransfer.files[0]);
  });
  return {row: div, inputs: [select, pick], show(v) {
    const fileOption = select.options[2];
    fileOption.textContent = v === 'none' || v === 'self' ? 'A picture...' : v;
    select.value = v === 'none' || v === 'self' ? v : 'file';
  }};
}

const makers = {
  float: numberControl, slider: numberControl, angle: angleControl, checkbox: checkboxControl,
  popup: popupControl, color: colorControl, point: pointControl, layer: layerControl,
};

function buildControls(params) {
  const panel = $('controls');
  const parents = [panel];
  for (const param of params) {
    const parent = parents[parents.length - 1];
    if (param.type === 'group') {
      const details = element('details', {open: !param.collapsed});
      details.dataset.topic = param.name;
      const summary = element('summary', {textContent: param.name});
      const body = element('div');
      details.append(summary, body);
      parent.append(details);
      parents.push(body);
      studio.controls.set(param.index, {row: details, inputs: []});
    } else if (param.type === 'groupEnd') {
      if (parents.length > 1) parents.pop();
    } else if (makers[param.type]) {
      const control = makers[param.type](param);
      control.param = param;
      parent.append(control.row);
      studio.controls.set(param.index, control);
    }
  }
}

// ---------------------------------------------------------------- points on the preview
function placeCrosshairs() {
  const layer = $('points');
  const canvas = $('result');
  const scale = canvas.clientWidth / (studio.session?.input.width || 1);
  for (const [index, control] of studio.controls) {
    if (!control.param || control.param.type !== 'point') continue;
    let mark = layer.querySelector(`[data-index="${index}"]`);
    if (!mark) {
      mark = element('div', {className: 'crosshair'});
      mark.dataset.index = index;
      mark.dataset.param = control.param.name;
      mark.append(element('span', {textContent: control.param.name}));
      dragCrosshair(mark, control);
      layer.append(mark);
    }
    mark.hidden = control.row.dataset.enabled !== 'true' || !control.point;
    if (control.point) {
      mark.style.left = `${control.point[0] * scale}px`;
      mark.style.top = `${control.point[1] * scale}px`;
    }
  }
}

function dragCrosshair(mark, control) {
  mark.addEventListener('pointerdown', (down) => {
    down.preventDefault();
    mark.setPointerCapture(down.pointerId);
    const canvas = $('result');
    const at = (e) => {
      const box = canvas.getBoundingClientRect();
      const scale = studio.session.input.width / box.width;
      return [Math.round((e.clientX - box.left) * scale), Math.round((e.clientY - box.top) * scale)];
    };
    const move = (e) => {
      control.point = at(e);
      placeCrosshairs();
      edits.send(control.param.index, control.point.join(','), true);
    };
    const up = (e) => {
      mark.removeEventListener('pointermove', move);
      mark.removeEventListener('pointerup', up);
      edits.send(control.param.index, at(e).join(','), false);
    };
    mark.addEventListener('pointermove', move);
    mark.addEventListener('pointerup', up);
  });
}

// ---------------------------------------------------------------- view, zoom, split, time
function setZoom(actual) {
  const input = studio.session.input;
  $('zoom-fit').setAttribute('aria-pressed', String(!actual));
  $('zoom-1').setAttribute('aria-pressed', String(actual));
  $('viewer').classList.toggle('actual', actual);
  let width = input.width;
  if (!actual) {
    const viewer = $('viewer');
    width = Math.min(viewer.clientWidth / input.width, viewer.clientHeight / input.height) * input.width;
  }
  const height = width * input.height / input.width;
  for (const canvas of [$('result'), $('before')]) {
    canvas.style.width = `${width}px`;
    canvas.style.height = `${height}px`;
  }
  studio.actualSize = actual;
  setSplit(studio.split ?? 0.5);
  placeCrosshairs();
}

function setSplit(fraction) {
  studio.split = Math.min(1, Math.max(0, fraction));
  const handle = $('split-handle');
  const width = $('result').clientWidth;
  handle.style.left = `${studio.split * width}px`;
  $('before').style.clipPath = `inset(0 ${(1 - studio.split) * 100}% 0 0)`;
}

async function setView(view) {
  studio.view = view;
  $('stage').classList.toggle('checker', view === 'dots');
  $('before').classList.toggle('off', view !== 'split');
  $('split-handle').hidden = view !== 'split';
  if (view === 'split') await drawBefore();
  preview.request(false);
}

function setupSplit() {
  const handle = $('split-handle');
  handle.addEventListener('pointerdown', (down) => {
    handle.setPointerCapture(down.pointerId);
    const move = (e) => {
      const box = $('result').getBoundingClientRect();
      setSplit((e.clientX - box.left) / box.width);
    };
    const up = () => {
      handle.removeEventListener('pointermove', move);
      handle.removeEventListener('pointerup', up);
    };
    handle.addEventListener('pointermove', move);
    handle.addEventListener('pointerup', up);
  });
}

function setupTime(input) {
  if (input.frames.length < 2) return;
  const bar = $('timebar');
  const time = $('time');
  bar.hidden = false;
  time.max = input.frames.length - 1;
  $('frame-number').textContent = input.frames[0];
  const go = async (position, draft) => {
    studio.frame = input.frames[position];
    $('frame-number').textContent = studio.frame;
    await refreshControls();
    if (studio.view === 'split') await drawBefore();
    preview.request(draft);
  };
  time.addEventListener('input', () => go(+time.value, true));
  time.addEventListener('change', () => go(+time.value, false));
  let playing = null;
  let stepping = false;
  const play = $('play');
  play.addEventListener('click', () => {
    if (playing) {
      clearInterval(playing);
      playing = null;
      play.innerHTML = '&#9654;';
      play.setAttribute('aria-label', 'Play');
      return;
    }
    play.innerHTML = '&#10074;&#10074;';
    play.setAttribute('aria-label', 'Pause');
    playing = setInterval(() => {
      if (stepping || preview.inFlight) return;  // each frame is drawn before the next is asked
      stepping = true;
      time.value = (+time.value + 1) % input.frames.length;
      go(+time.value, false).finally(() => { stepping = false; });
    }, 1000 / input.fps);
  });
}

async function start() {
  try {
    const session = studio.session = await (await api('/api/session')).json();
    studio.frame = session.input.frames[0];
    $('input-name').textContent =
        `${session.input.name} \u2014 ${session.input.width}\u00d7${session.input.height}, ${session.input.depth}-bit`;
    buildControls(session.params);
    await refreshControls();
    $('view').addEventListener('change', () => setView($('view').value));
    $('zoom-fit').addEventListener('click', () => setZoom(false));
    $('zoom-1').addEventListener('click', () => setZoom(true));
    window.addEventListener('resize', () => setZoom(studio.actualSize));
    setupSplit();
    setupTime(session.input);
    $('result').width = session.input.width;
    $('result').height = session.input.height;
    setZoom(false);
    preview.request(false);
    document.body.dataset.ready = 'true';
  } catch (e) {
    showMessage(e.message);
  }
}

start();
