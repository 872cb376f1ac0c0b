// The studio's work beyond the controls: keyframes (a stopwatch per parameter, marks on the time
// bar, previous/next, linear or hold), the About box, the options dialog drawn from its
// template, exports with progress and cancel, projects and presets.
'use strict';

const work = window.studioWork = {keyframes: new Map(), exportEvents: [], messages: []};

function say(text) {
  work.messages.push(text);
  showMessage(text);
}

// ---------------------------------------------------------------- keyframes
function keyframesOf(index) { return work.keyframes.get(index) || []; }

function showKeyframes(reply) {
  work.keyframes = new Map(reply.params.map((p) => [p.index, p.keyframes]));
  for (const [index, control] of studio.controls) {
    if (!control.keys) continue;
    const keys = keyframesOf(index);
    const here = keys.find((k) => k.frame === studio.frame);
    control.keys.watch.setAttribute('aria-pressed', String(keys.length > 0));
    control.keys.tools.hidden = keys.length === 0;
    control.keys.key.setAttribute('aria-pressed', String(!!here));
    control.keys.interpolation.disabled = !here;
    if (here) control.keys.interpolation.value = here.interpolation;
  }
  drawMarks();
}

function drawMarks() {
  const marks = $('keyframe-marks');
  if (!marks) return;
  marks.replaceChildren();
  const frames = studio.session.input.frames;
  const last = Math.max(1, frames.length - 1);
  for (const [index, keys] of work.keyframes) {
    for (const k of keys) {
      const position = frames.indexOf(k.frame);
      if (position < 0) continue;
      const mark = element('span', {className: 'keyframe-mark'});
      mark.style.left = `${100 * position / last}%`;
      mark.dataset.frame = k.frame;
      mark.dataset.param = studio.controls.get(index)?.param?.name ?? '';
      mark.title = `${mark.dataset.param} at frame ${k.frame} (${k.interpolation})`;
      marks.append(mark);
    }
  }
}

async function refreshKeyframes() {
  showKeyframes(await (await api('/api/keyframes')).json());
}

async function keyframeAction(index, action) {
  try {
    const reply = await (await postJson('/api/keyframe', {index, frame: studio.frame, action})).json();
    showKeyframes(reply);
    applyState({controls: reply.controls});
    preview.request(false);
  } catch (e) {
    say(e.message);
  }
}

function goToFrame(frame) {
  const position = studio.session.input.frames.indexOf(frame);
  if (position < 0) return;
  const time = $('time');
  time.value = position;
  time.dispatchEvent(new Event('change'));
}

function addKeyframeTools(control) {
  const param = control.param;
  if (!param || param.type === 'layer' || param.animatable === false) return;
  // Labels without the parameter's name: the row already names it.
  const watch = element('button', {type: 'button', className: 'stopwatch', textContent: '\u25d4'});
  watch.setAttribute('aria-label', 'Animate');
  watch.setAttribute('aria-pressed', 'false');
  watch.title = 'Animate: keyframes at the current frame';
  const tools = element('span', {className: 'keyframe-tools', hidden: true});
  const prev = element('button', {type: 'button', textContent: '\u25c0'});
  prev.setAttribute('aria-label', 'Previous keyframe');
  const key = element('button', {type: 'button', textContent: '\u25c6'});
  key.setAttribute('aria-label', 'Keyframe here');
  const next = element('button', {type: 'button', textContent: '\u25b6'});
  next.setAttribute('aria-label', 'Next keyframe');
  const interpolation = element('select');
  interpolation.setAttribute('aria-label', 'Interpolation');
  interpolation.append(element('option', {value: 'linear', textContent: 'Linear'}),
                       element('option', {value: 'hold', textContent: 'Hold'}));
  tools.append(prev, key, next, interpolation);
  // In the name's cell, so the row keeps its columns; the tools get a line of their own.
  control.row.querySelector('label').prepend(watch);
  control.row.append(tools);
  watch.addEventListener('click', () =>
    keyframeAction(param.index, watch.getAttribute('aria-pressed') === 'true' ? 'off' : 'on'));
  key.addEventListener('click', () =>
    keyframeAction(param.index, key.getAttribute('aria-pressed') === 'true' ? 'remove' : 'add'));
  interpolation.addEventListener('change', () => keyframeAction(param.index, interpolation.value));
  const jump = (later) => {
    const frames = keyframesOf(param.index).map((k) => k.frame);
    const target = later ? frames.find((f) => f > studio.frame)
                         : frames.filter((f) => f < studio.frame).pop();
    if (target !== undefined) goToFrame(target);
  };
  prev.addEventListener('click', () => jump(false));
  next.addEventListener('click', () => jump(true));
  control.keys = {watch, tools, key, interpolation};
}

// Every reply with control states may follow an edit that keyed a parameter, or a new frame.
let keyframesDue = null;
const shownState = applyState;
applyState = (state, force) => {
  shownState(state, force);
  clearTimeout(keyframesDue);
  keyframesDue = setTimeout(() => refreshKeyframes().catch((e) => say(e.message)), 30);
};

// ---------------------------------------------------------------- boxes
function box(title) {
  const dialog = element('dialog', {className: 'work-box'});
  dialog.setAttribute('aria-label', title);
  const heading = element('h2', {textContent: title});
  const body = element('div', {className: 'work-body'});
  const close = element('button', {type: 'button', textContent: 'Close'});
  close.addEventListener('click', () => dialog.close());
  dialog.append(heading, body, close);
  document.body.append(dialog);
  dialog.addEventListener('close', () => dialog.remove());
  return {dialog, body, heading, close};
}

async function showAbout() {
  try {
    const {text} = await (await api('/api/about')).json();
    const b = box('About Dotscreen');
    b.body.append(element('pre', {className: 'about-text', textContent: text}));
    b.dialog.showModal();
  } catch (e) {
    say(e.message);
  }
}

// Dialog units to pixels as the host places controls: a quarter and an eighth of a 6 x 12 font.
const unitsX = (u) => u * 6 / 4;
const unitsY = (u) => u * 12 / 8;

async function showOptions() {
  try {
    const dialog = await (await api('/api/options')).json();
    const b = box(dialog.title || 'Options');
    b.close.hidden = true;
    const frame = element('div', {className: 'dialog-frame'});
    frame.style.width = `${unitsX(dialog.width)}px`;
    frame.style.height = `${unitsY(dialog.height)}px`;
    for (const c of dialog.controls) {
      let item;
      if (c.kind === 'picture') {
        item = element('img', {alt: 'logo', src: `/api/options/bitmap?id=${c.bitmap}&token=${token}`});
      } else if (c.kind === 'group') {
        item = element('fieldset', {className: 'dialog-group'});
        item.append(element('legend', {textContent: c.text}));
      } else {
        item = element('button', {type: 'button', textContent: c.text, disabled: !c.enabled});
        item.dataset.control = c.id;
        item.addEventListener('click', () => press(c.id, b));
      }
      item.classList.add('dialog-item');
      Object.assign(item.style, {left: `${unitsX(c.left)}px`, top: `${unitsY(c.top)}px`,
                                 width: `${unitsX(c.width)}px`, height: `${unitsY(c.height)}px`});
      frame.append(item);
    }
    b.body.append(frame);
    b.dialog.addEventListener('cancel', (e) => { e.preventDefault(); press(2, b); });
    b.dialog.showModal();
  } catch (e) {
    say(e.message);
  }
}

async function press(id, b) {
  try {
    const {message} = await (await postJson('/api/options', {button: id})).json();
    if (id === 2001 || id === 2002) say(message);
  } catch (e) {
    say(e.message);
  }
  b.dialog.close();
}

function showExport() {
  const b = box('Export');
  const still = studio.session.input.frames.length === 1;
  const name = element('input', {type: 'text', value: still ? 'export.png' : 'export.mp4'});
  name.setAttribute('aria-label', 'Export name');
  const start = element('button', {type: 'button', textContent: 'Start'});
  const cancel = element('button', {type: 'button', textContent: 'Cancel export', disabled: true});
  const bar = element('progress', {max: 1, value: 0});
  bar.setAttribute('aria-label', 'Export progress');
  const figures = element('output', {className: 'export-figures'});
  b.body.append(name, start, cancel, bar, figures);
  let polling = null;
  let seen = 0;
  // Every report of the export arrives, however fast its frames go; the bar shows the last.
  const show = (state) => {
    work.exportEvents.push(...state.events);
    seen = state.eventCount ?? seen;
    const p = state.events.length ? Object.assign({name: state.name}, state.events.at(-1)) : state;
    bar.max = p.frameCount || 1;
    bar.value = p.framesDone || 0;
    figures.textContent = p.state === 'failed' ? p.message
        : `${p.framesDone}/${p.frameCount} frames, ${Number(p.fps).toFixed(1)} fps, ${p.state}`;
    const running = p.state === 'running';
    cancel.disabled = !running;
    start.disabled = running;
    if (!running && polling) {
      clearInterval(polling);
      polling = null;
      if (p.state === 'done') say(`Exported '${p.name}'.`);
      if (p.state === 'cancelled') say(`The export was cancelled: '${p.name}' was not written.`);
      if (p.state === 'failed') say(p.message);
    }
  };
  start.addEventListener('click', async () => {
    try {
      seen = 0;
      show(await (await postJson('/api/export', {name: name.value})).json());
      polling = setInterval(async () => {
        try { show(await (await api(`/api/export?since=${seen}`)).json()); } catch (e) { say(e.message); }
      }, 100);
    } catch (e) {
      say(e.message);
    }
  });
  cancel.addEventListener('click', async () => {
    try { await postJson('/api/export/cancel', {}); } catch (e) { say(e.message); }
  });
  b.dialog.showModal();
}

async function showFiles(kind) {
  const b = box(kind === 'project' ? 'Project' : 'Preset');
  const extension = kind === 'project' ? '.dsproj' : '.json';
  const name = element('input', {type: 'text', value: `studio${extension}`});
  name.setAttribute('aria-label', `${kind} name`);
  const list = element('datalist', {id: `${kind}-files`});
  name.setAttribute('list', list.id);
  const save = element('button', {type: 'button', textContent: 'Save'});
  const load = element('button', {type: 'button', textContent: 'Load'});
  b.body.append(name, list, save, load);
  try {
    const files = await (await api('/api/files')).json();
    for (const f of kind === 'project' ? files.projects : files.presets) {
      list.append(element('option', {value: f}));
    }
  } catch (e) {
    say(e.message);
  }
  const run = async (action) => {
    try {
      const {message} = await (await postJson(`/api/${kind}/${action}`, {name: name.value})).json();
      say(message);
      if (action === 'load') {
        await refreshControls();
        preview.request(false);
      }
      b.dialog.close();
    } catch (e) {
      say(e.message);
    }
  };
  save.addEventListener('click', () => run('save'));
  load.addEventListener('click', () => run('load'));
  b.dialog.showModal();
}

// The built-in looks as thumbnails of the current frame; picking one loads it.
async function showLooks() {
  const b = box('Looks');
  const grid = element('div', {className: 'looks-grid'});
  b.body.append(grid);
  b.dialog.showModal();
  try {
    const {looks} = await (await api('/api/looks')).json();
    for (const look of looks) {
      const pick = element('button', {type: 'button', className: 'look', title: look.description});
      if (look.background) pick.style.background = look.background;
      pick.dataset.look = look.name;
      const canvas = element('canvas');
      pick.append(canvas, element('span', {textContent: look.name}));
      pick.addEventListener('click', async () => {
        try {
          const {message} = await (await postJson('/api/look', {name: look.name})).json();
          b.dialog.close();
          say(message);
          await refreshControls(true);
          preview.request(false);
        } catch (e) {
          say(e.message);
        }
      });
      grid.append(pick);
    }
    for (const pick of grid.children) {
      const name = encodeURIComponent(pick.dataset.look);
      const response = await api(`/api/looks/thumbnail?name=${name}&frame=${studio.frame}`);
      const width = +response.headers.get('X-Width');
      const height = +response.headers.get('X-Height');
      const canvas = pick.querySelector('canvas');
      canvas.width = width;
      canvas.height = height;
      canvas.getContext('2d').putImageData(
          new ImageData(new Uint8ClampedArray(await response.arrayBuffer()), width, height), 0, 0);
      pick.dataset.drawn = 'true';
    }
  } catch (e) {
    say(e.message);
  }
}

// ---------------------------------------------------------------- start
function startWork() {
  const tools = element('div', {className: 'tools', role: 'toolbar'});
  tools.setAttribute('aria-label', 'Work');
  const button = (text, action) => {
    const b = element('button', {type: 'button', textContent: text});
    b.addEventListener('click', action);
    tools.append(b);
  };
  button('Looks\u2026', showLooks);
  button('Export\u2026', showExport);
  button('Project\u2026', () => showFiles('project'));
  button('Preset\u2026', () => showFiles('preset'));
  button('Options\u2026', showOptions);
  button('About', showAbout);
  $('toolbar').append(tools);
  // The marks lie along the time bar's track, under its knob.
  const time = $('time');
  const track = element('span', {className: 'time-track'});
  time.parentNode.insertBefore(track, time);
  track.append(time, element('div', {id: 'keyframe-marks'}));
  for (const control of studio.controls.values()) addKeyframeTools(control);
  refreshKeyframes().catch((e) => say(e.message));
  document.body.dataset.work = 'true';
}

// The controls are built once the session is described: wait for the page to be ready.
(function waitForControls() {
  if (document.body.dataset.ready === 'true') startWork();
  else setTimeout(waitForControls, 20);
})();
