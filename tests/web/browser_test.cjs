// The web page in a real browser: Debian's Chromium, headless, driven by playwright-core, against
// the built page served on localhost.
//
//   node browser_test.cjs SITE_DIR THERMO_SCRIPT SCRATCH_DIR
//
// The pictures the page must show are made first by thermo-script (the headless device draws
// the same pixels), and the picture canvas is compared with them exactly; the pointer is drawn on
// a canvas of its own, so it never gets in the way. Checked, in one walk through the program:
// - the page's files together stay under 1 MB, and the main menu is drawn within 1 s of loading;
// - idle in the main menu: the program stops polling until the next input event (at most ten
//   polls and ten yields to the browser a second), no frame is shown again (nothing changed) and
//   little CPU is used; the next key still acts at once;
// - F1 opens the help box and a key closes it; F1 and the arrows are kept from the browser and
//   the page never scrolls;
// - a digit opens its menu, with the click tone's two pitches 15 ms apart on the audio clock;
// - a mouse click opens the line under the pointer;
// - the keys into the Maxwell experiment; on its set-up page the sweep tone (LIGHTER below the
//   lightest mass), every step's start and length on the audio clock exact to 1 ms although
//   the page has been idle for longer than its idle rule's delay;
// - the run, where the molecules move at the desktop's pace with at most one yield per
//   animation frame, and clicks on the gas box above the button bar press nothing;
// - Esc back to the main menu, the van der Waals explorer, where a click on the plot presses
//   nothing, and out: the closing line, a touch-sized "Start again" that draws the menu again.
// Then, each on a fresh page:
// - at 1920x1080 the picture is 1280x960 (whole multiples only); Alt+Enter switches the page's
//   full screen and says how to leave it; the browser keeps its
//   shortcuts (F5, Ctrl+L, ...) while F1 and Ctrl+S are the program's; the credits name the
//   licence and their link serves it with the acknowledgements, and the icon is there;
// - a tablet (touch, device pixel ratio 2) worked by taps alone: the help box and the sound
//   switch from the page's controls, sound started by the first tap, no drawn arrow, a menu
//   line opened by a tap, the picture a whole multiple of device pixels;
// - a phone and a laptop at 150 %, where whole multiples would make the picture too small: it
//   is fitted instead;
// - held input: Enter held opens one level; a press held on a bar button repeats after 0.4 s,
//   one begun beside the picture never counts;
// - a screen reader's walk through the accessibility tree: the main menu's heading and lines,
//   the live region after each input (the focused line, the help box, a new screen, the mass,
//   the temperature, the result), the running gas's figures in the copy but never said; the Help button worked from the
//   keyboard hands the keyboard back; axe-core finds nothing on the main menu, the help box, a
//   notice page and the Maxwell run; with scripts off only the note that they are needed shows;
// - the way in: on load the picture has the focus and a key reaches the menu at once, its name
//   says it is the tutorial, and the credits open in a tab of their own; on a phone the page
//   may be zoomed and a pinch on the picture works nothing, a tap still does; the text view at
//   320 px wide: the main menu as text without sideways scrolling, following a key, remembered;
// - common screens (1366x768, 1280x720, a phone held sideways, 1920x1080): the picture as large
//   as the page's controls leave, the text under it where beside would make it smaller, a
//   half-tone fill without stripes, and a quick click and a double click that open one menu;
// - offline: the page's files kept by its service worker in one cache named for the version,
//   the page opening with the network gone, a new version's files replacing the cache as a
//   whole, and the page opened from disk working without a worker.
// Measured figures are printed as "measured: ..." lines.
'use strict';

const assert = require('assert');
const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const {chromium} = require('playwright-core');
const {startServer} = require('../../web/serve.cjs');

const [siteDir, thermoScript, scratchDir] = process.argv.slice(2);
if (!siteDir || !thermoScript || !scratchDir) {
  console.error('usage: node browser_test.cjs SITE_DIR THERMO_SCRIPT SCRATCH_DIR');
  process.exit(2);
}

// The site's files, uncompressed (283 KB in January 2027, with room for what the page gains).
const kPageBudgetBytes = 420 * 1000;
const kMainMenuBudgetMs = 1000;
const kPollsPerSecond = 150;
const kMostIdlePollsPerSecond = 10;

// --- The expected pictures -----------------------------------------------------------------------

// One line of the script per picture: the keys or clicks that lead to it from the one before.
const kSteps = [
  ['main', ''],
  ['help', 'key F1'],
  ['main_after_help', 'key Esc'],
  ['main_down', 'key Down'],
  ['main_up', 'key Up'],
  ['gases', 'key 2'],
  ['main_on_gases', 'key Esc'],
  ['statistical', 'click 320 404\nwait 3'],
  ['maxwell_menu', 'key 4'],
  ['maxwell_intro', 'key 2'],
  ['maxwell_lightest', 'key Left\nkey Left\n' + 'key Enter\n'.repeat(10).trim()],
  ['maxwell_back', 'key Right\nkey Right\nkey Enter\nwait 30\nkey Esc'],
  ['statistical_back', 'key Esc'],
  ['main_on_statistical', 'key Esc'],
  ['vdw_gases', 'key 2'],
  ['vdw_menu', 'key 3'],
  ['vdw_equation', 'key 3'],
  ['vdw_wide', 'key Enter'],
  ['vdw_near', 'key Enter'],
  ['vdw_explorer', 'key Enter\nwait 2'],  // the readout comes with the first poll
  ['vdw_menu_back', 'key q'],
  ['gases_back', 'key Esc'],
  ['main_on_gases_back', 'key Esc'],
];
// On a fresh page: the status line after Ctrl+S.
const kSoundOffSteps = [
  ['main', ''],
  ['help', 'key F1'],
  ['main_after_help', 'key F1'],
  ['main_sound_off', 'key Ctrl+S'],
  ['gases_sound_off', 'key 2'],
];

// On a fresh page: Enter held on the main menu, then the way to the Maxwell set-up page.
const kHeldSteps = [
  ['main', ''],
  ['heat_held', 'hold Enter 1000'],
  ['main_back', 'key Esc'],
  ['statistical', 'key 5'],
  ['maxwell_menu', 'key 4'],
  ['maxwell_intro', 'key 2'],
];

// In the projector colours: the main menu, and after Down.
const kProjectorSteps = [
  ['main', ''],
  ['main_down', 'key Down'],
];

function makeExpectedPictures(steps, prefix, options = []) {
  fs.mkdirSync(scratchDir, {recursive: true});
  const lines = [];
  for (const [name, action] of steps) {
    if (action) lines.push(action);
    lines.push(`snap ${path.join(scratchDir, prefix + name + '.png')}`);
  }
  const scriptFile = path.join(scratchDir, prefix + 'expected.script');
  fs.writeFileSync(scriptFile, lines.join('\n') + '\n');
  // The script ends with the program still running: exit code 3.
  childProcess.spawnSync(thermoScript, [...options, scriptFile], {stdio: 'ignore', timeout: 60000});
  const pictures = {};
  for (const [short] of steps) {
    const name = prefix + short;
    const file = path.join(scratchDir, name + '.png');
    assert(fs.existsSync(file), `thermo-script made no ${name}.png`);
    pictures[short] = 'data:image/png;base64,' + fs.readFileSync(file).toString('base64');
  }
  return pictures;
}

// --- In the page -----------------------------------------------------------------------------------

// Runs before the page's own scripts: notes when frames are put on the picture canvas and the
// speaker's frequency changes.
function instrumentPage() {
  window.__presents = [];
  window.__frequencies = [];
  // For each frame put on the picture: how many pixels of row 300 show the ground's colour (that
  // of the blank pixel (600, 300)), which tells how far a menu's wipe has come.
  window.__groundInRow = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function(...args) {
    if (this.canvas.id === 'screen') {
      window.__presents.push(performance.now());
      const row = args[0].data.subarray(300 * 640 * 4, 301 * 640 * 4);
      const g = 600 * 4;
      let ground = 0;
      for (let i = 0; i < row.length; i += 4) {
        if (row[i] === row[g] && row[i + 1] === row[g + 1] && row[i + 2] === row[g + 2]) ++ground;
      }
      window.__groundInRow.push(ground);
    }
    return put.apply(this, args);
  };
  window.__gains = [];
  const setValue = AudioParam.prototype.setValueAtTime;
  AudioParam.prototype.setValueAtTime = function(value, time) {
    if (this.defaultValue === 440) window.__frequencies.push([value, time]);  // an oscillator's
    return setValue.call(this, value, time);
  };
  const setTarget = AudioParam.prototype.setTargetAtTime;
  AudioParam.prototype.setTargetAtTime = function(value, time, constant) {
    if (this.defaultValue === 1) window.__gains.push([value, time]);  // a gain's: on and off
    return setTarget.call(this, value, time, constant);
  };
  window.__audioContexts = [];
  const AudioContextType = window.AudioContext;
  window.AudioContext = function(...args) {
    const context = new AudioContextType(...args);
    window.__audioContexts.push(context);
    return context;
  };
  window.AudioContext.prototype = AudioContextType.prototype;
  // Comparing the picture canvas with an expected picture (RGB, exact).
  window.__expected = {};
  window.__loadExpected = async (name, url) => {
    const image = new Image();
    image.src = url;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = 640;
    canvas.height = 480;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    window.__expected[name] = context.getImageData(0, 0, 640, 480).data;
  };
  window.__screenPixels = () =>
      document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
  window.__differingPixels = (name) => {
    const want = window.__expected[name];
    const have = window.__screenPixels();
    let differing = 0;
    for (let i = 0; i < want.length; i += 4) {
      if (want[i] !== have[i] || want[i + 1] !== have[i + 1] || want[i + 2] !== have[i + 2]) {
        ++differing;
      }
    }
    return differing;
  };
}

// --- Helpers ---------------------------------------------------------------------------------------

function pageBytes() {
  let total = 0;
  for (const name of fs.readdirSync(siteDir)) total += fs.statSync(path.join(siteDir, name)).size;
  return total;
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      if (fs.existsSync(file)) return file;
    }
  }
  throw new Error('no chromium on PATH');
}

async function loadExpected(page, pictures) {
  for (const [name, url] of Object.entries(pictures)) {
    await page.evaluate(([n, u]) => window.__loadExpected(n, u), [name, url]);
  }
}

// Loads the page, instrumented and with its expected pictures, until it shows the main menu;
// errors thrown on the page are collected in errors.
async function openAtMainMenu(page, url, pictures, errors) {
  page.on('pageerror', (error) => errors.push(error.message));
  await page.addInitScript(instrumentPage);
  await page.goto(url);
  await loadExpected(page, pictures);
  await expectPicture(page, 'main');
}

// Waits until the picture canvas shows the expected picture exactly, then until the program
// waits for input: a page is shown as soon as the program yields, which may be in a tone's
// delay before the drawing ends, so the next step starts once the screen is finished.
async function expectPicture(page, name, timeoutMs = 3000) {
  try {
    await page.waitForFunction((n) => window.__differingPixels(n) === 0, name,
                               {polling: 'raf', timeout: timeoutMs});
  } catch (error) {
    const differing = await page.evaluate((n) => window.__differingPixels(n), name);
    await page.screenshot({path: path.join(scratchDir, `failed_${name}.png`)});
    throw new Error(`the page never showed "${name}" (${differing} pixels differ)`);
  }
  const waits = await page.evaluate(() => Module._thermo_web_input_waits());
  await page.waitForFunction((w) => Module._thermo_web_input_waits() > w, waits);
}

// Presses a key and reports whether the page kept it from the browser.
async function pressKept(page, key) {
  await page.evaluate(() => {
    window.__lastKeyKept = null;
    // Added after the device's own listener, so it sees the device's decision.
    window.addEventListener('keydown', (e) => { window.__lastKeyKept = e.defaultPrevented; },
                            {once: true});
  });
  await page.keyboard.press(key);
  return page.evaluate(() => window.__lastKeyKept);
}

async function measureIdle(page, cdp, seconds) {
  const metric = (metrics, name) => metrics.find((m) => m.name === name).value;
  const before = (await cdp.send('Performance.getMetrics')).metrics;
  const start = await page.evaluate(() => ({
    polls: Module._thermo_web_input_polls(),
    yields: Module.thermoYields(),
    presents: window.__presents.length,
  }));
  await page.waitForTimeout(seconds * 1000);
  const after = (await cdp.send('Performance.getMetrics')).metrics;
  const end = await page.evaluate(() => ({
    polls: Module._thermo_web_input_polls(),
    yields: Module.thermoYields(),
    presents: window.__presents.length,
  }));
  const elapsed = metric(after, 'Timestamp') - metric(before, 'Timestamp');
  return {
    cpuPercent: 100 * (metric(after, 'TaskDuration') - metric(before, 'TaskDuration')) / elapsed,
    pollsPerSecond: (end.polls - start.polls) / elapsed,
    yieldsPerSecond: (end.yields - start.yields) / elapsed,
    presents: end.presents - start.presents,
  };
}

// Pixels that differ between two readings of the gas box.
async function gasBoxChange(page, intervalMs) {
  return page.evaluate(async (ms) => {
    const box = () =>
        document.getElementById('screen').getContext('2d').getImageData(60, 50, 430, 130).data;
    const first = box();
    await new Promise((resolve) => setTimeout(resolve, ms));
    const second = box();
    let differing = 0;
    for (let i = 0; i < first.length; i += 4) {
      if (first[i] !== second[i] || first[i + 1] !== second[i + 1] || first[i + 2] !== second[i + 2]) {
        ++differing;
      }
    }
    return differing;
  }, intervalMs);
}

// Presses a key and waits until the picture has changed and the program waits for input again.
async function pressAndSettle(page, key) {
  const presents = await page.evaluate(() => window.__presents.length);
  await page.keyboard.press(key);
  await page.waitForFunction((n) => window.__presents.length > n, presents);
  const waits = await page.evaluate(() => Module._thermo_web_input_waits());
  await page.waitForFunction((w) => Module._thermo_web_input_waits() > w, waits);
}

// The sweep tone's steps on the audio clock, from the speaker's calls after the given counts:
// each step's start (its pitch set, sound on) and end (sound off), in ms from the first start.
function sweepSteps(frequencies, gains) {
  const first = frequencies.findIndex(([f], i) => f === 600 && frequencies[i + 1] &&
                                                  frequencies[i + 1][0] === 599);
  assert(first >= 0, `no sweep among ${frequencies.length} pitches`);
  const steps = [];
  for (let k = 0; k <= 100; ++k) {
    const [f, start] = frequencies[first + k] || [];
    assert.strictEqual(f, 600 - k, `sweep step ${k} has pitch ${f}`);
    const off = gains.find(([value, time]) => value === 0 && time > start);
    assert(off, `sweep step ${k} never ends`);
    steps.push({start, end: off[1]});
  }
  const t0 = steps[0].start;
  return steps.map(({start, end}) => ({startMs: (start - t0) * 1000, endMs: (end - t0) * 1000}));
}

// Clicks or taps picture pixel (x, y) through the page's scaling.
async function picturePoint(page, x, y) {
  const box = await page.locator('#screen').boundingBox();
  return {x: box.x + (x + 0.5) * box.width / 640, y: box.y + (y + 0.5) * box.height / 480};
}

// Dispatches a key press the browser itself never acts on and reports whether the page kept it
// from the browser (so a reload or the address bar is never actually triggered).
async function keyKept(page, code, key, modifiers = {}) {
  return page.evaluate(([c, k, m]) => {
    const event = new KeyboardEvent('keydown', {code: c, key: k, cancelable: true, bubbles: true,
                                                ...m});
    document.body.dispatchEvent(event);
    return event.defaultPrevented;
  }, [code, key, modifiers]);
}

// --- The walk --------------------------------------------------------------------------------------

async function run() {
  const bytes = pageBytes();
  console.log(`measured: page files ${bytes} bytes (${(bytes / 1024).toFixed(0)} KiB)`);
  assert(bytes <= kPageBudgetBytes,
         `the page's files take ${bytes} bytes, over ${kPageBudgetBytes / 1000} KB`);

  const pictures = makeExpectedPictures(kSteps, '');
  const soundOffPictures = makeExpectedPictures(kSoundOffSteps, 'sound_');
  const heldPictures = makeExpectedPictures(kHeldSteps, 'held_');
  const projectorPictures =
      makeExpectedPictures(kProjectorSteps, 'projector_', ['--colours', 'projector']);
  const server = await startServer(siteDir, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  const browser = await chromium.launch({executablePath: findChromium(), headless: true, args});
  const errors = [];
  try {
    const page = await browser.newPage({viewport: {width: 1000, height: 800}});

    // Loading: the main menu within 1 s.
    await openAtMainMenu(page, url, pictures, errors);
    const loadMs = await page.evaluate(() => window.__presents[window.__presents.length - 1]);
    console.log(`measured: main menu drawn ${loadMs.toFixed(0)} ms after the page began loading`);
    assert(loadMs < kMainMenuBudgetMs, `main menu drawn after ${loadMs} ms`);

    // Idle in the main menu.
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable');
    const idle = await measureIdle(page, cdp, 5);
    console.log(`measured: idle main menu: ${idle.cpuPercent.toFixed(1)} % of one core (main ` +
                `thread task time over 5 s), ${idle.pollsPerSecond.toFixed(1)} input polls/s, ` +
                `${idle.yieldsPerSecond.toFixed(1)} yields to the browser/s, ` +
                `${idle.presents} frames shown`);
    assert(idle.pollsPerSecond <= kMostIdlePollsPerSecond, `idle polls at ${idle.pollsPerSecond}/s`);
    assert(idle.yieldsPerSecond <= kMostIdlePollsPerSecond,
           `idle, the program yields ${idle.yieldsPerSecond} times a second`);
    assert.strictEqual(idle.presents, 0, 'unchanged pixels were shown again');
    assert(idle.cpuPercent < 25, `idle main menu uses ${idle.cpuPercent} % CPU`);

    // F1 and the help box; keys kept from the browser; no scrolling.
    assert.strictEqual(await pressKept(page, 'F1'), true, 'F1 went to the browser');
    await expectPicture(page, 'help');
    // Each key waits for the picture it leads to, so that every picture on the way is checked.
    for (const [key, picture] of [['Escape', 'main_after_help'], ['ArrowDown', 'main_down'],
                                  ['ArrowUp', 'main_up']]) {
      await page.evaluate(() => window.addEventListener('keydown', () => {
        window.__keyAt = performance.now();
      }, {once: true, capture: true}));
      assert.strictEqual(await pressKept(page, key), true, `${key} went to the browser`);
      await expectPicture(page, picture);
      const shownAfterMs = await page.evaluate(
          () => window.__presents.find((t) => t >= window.__keyAt) - window.__keyAt);
      console.log(`measured: ${key} shown ${shownAfterMs.toFixed(1)} ms after the key`);
    }
    assert.strictEqual(await page.evaluate(() => window.scrollY), 0, 'the page scrolled');

    // A digit opens its menu, with the click tone. A browser that stalls its page for longer
    // than the sound's 40 ms head start makes the device start the schedule afresh, which
    // stretches that one gap; so a second try is allowed, and only a gap that is off both
    // times fails.
    let gapsMs = [];
    for (let attempt = 0; attempt < 2; ++attempt) {
      const tonesBefore = await page.evaluate(() => window.__frequencies.length);
      await page.keyboard.press('2');
      await expectPicture(page, 'gases');
      const tones = (await page.evaluate(() => window.__frequencies)).slice(tonesBefore);
      const highAt = tones.findIndex(([f]) => f === 1000);
      const high = tones[highAt];
      const low = tones[highAt + 1];
      assert(high && low && low[0] === 500, `no click tone: ${JSON.stringify(tones)}`);
      const gapMs = (low[1] - high[1]) * 1000;
      gapsMs.push(gapMs);
      console.log(`measured: click tone's pitches ${gapMs.toFixed(1)} ms apart on the audio clock`);
      await page.keyboard.press('Escape');
      await expectPicture(page, 'main_on_gases');
      if (Math.abs(gapMs - 15) < 1) break;
    }
    assert(Math.abs(gapsMs[gapsMs.length - 1] - 15) < 1,
           `click tone's halves ${gapsMs.join(' and ')} ms apart`);

    // A click on line 5, through the page's scaling.
    const box = await page.locator('#screen').boundingBox();
    await page.mouse.click(box.x + (320 + 0.5) * box.width / 640,
                           box.y + (404 + 0.5) * box.height / 480);
    await expectPicture(page, 'statistical');

    // Into the Maxwell experiment.
    await page.keyboard.press('4');
    await expectPicture(page, 'maxwell_menu');
    await page.keyboard.press('2');
    await expectPicture(page, 'maxwell_intro');

    // The sweep: LIGHTER down to the lightest mass and once more, after a pause longer than the
    // page's idle delay. As with the click tone, a page stalled for longer than the sound's head
    // start during the sweep's 808 ms makes the device start the schedule afresh; so a second
    // try (LIGHTER once more, at the same mass) is allowed, and only a sweep off both times fails.
    await pressAndSettle(page, 'ArrowLeft');
    await pressAndSettle(page, 'ArrowLeft');
    for (let i = 0; i < 9; ++i) await pressAndSettle(page, 'Enter');
    const sweepsOff = [];
    for (let attempt = 0; attempt < 2; ++attempt) {
      await page.waitForTimeout(1000);
      const audioBefore = await page.evaluate(
          () => [window.__frequencies.length, window.__gains.length]);
      await page.keyboard.press('Enter');
      await expectPicture(page, 'maxwell_lightest');
      await page.waitForTimeout(1200);  // the sweep takes 808 ms
      const sweep = sweepSteps(...await page.evaluate(
          ([f, g]) => [window.__frequencies.slice(f), window.__gains.slice(g)], audioBefore));
      let worstStart = 0, worstLength = 0;
      sweep.forEach(({startMs, endMs}, k) => {
        worstStart = Math.max(worstStart, Math.abs(startMs - 8 * k));
        worstLength = Math.max(worstLength, Math.abs(endMs - startMs - 8));
      });
      const sweepMs = sweep[100].endMs;
      console.log(`measured: sweep tone ${sweepMs.toFixed(1)} ms on the audio clock (808 on the ` +
                  `program's time line); steps start within ${worstStart.toFixed(2)} ms of their ` +
                  `place and last 8 ms within ${worstLength.toFixed(2)} ms`);
      sweepsOff.push({worstStart, worstLength});
      if (worstStart < 1 && worstLength < 1) break;
    }
    const {worstStart, worstLength} = sweepsOff[sweepsOff.length - 1];
    assert(worstStart < 1 && worstLength < 1,
           `sweep steps off by ${sweepsOff.map((o) => `${o.worstStart} / ${o.worstLength}`)
                                     .join(' and ')} ms`);

    // The run. Clicks above the bar, on the gas box, press nothing: not PAUSE at (316, 120), not
    // QUIT/EXIT at (514, 100), though the pointer is held to the bar's rows.
    await pressAndSettle(page, 'ArrowRight');
    await pressAndSettle(page, 'ArrowRight');
    await page.keyboard.press('Enter');
    await page.waitForTimeout(500);
    const barRows = () => Array.from(document.getElementById('screen').getContext('2d')
                                         .getImageData(0, 380, 640, 100).data).join();
    const barBefore = await page.evaluate(barRows);
    for (const [x, y] of [[316, 120], [514, 100]]) {
      const point = await picturePoint(page, x, y);
      await page.mouse.click(point.x, point.y);
      await page.waitForTimeout(100);
    }
    const moved = await gasBoxChange(page, 300);
    assert(moved > 50, `the molecules did not move (${moved} pixels changed)`);
    assert.strictEqual(await page.evaluate(barRows), barBefore,
                       'a click on the gas box pressed a bar button');
    const gas = await measureIdle(page, cdp, 3);
    console.log(`measured: Maxwell gas: ${gas.pollsPerSecond.toFixed(1)} input polls (gas ` +
                `steps)/s, ${gas.cpuPercent.toFixed(1)} % of one core, ` +
                `${(gas.presents / 3).toFixed(1)} frames shown/s, ` +
                `${gas.yieldsPerSecond.toFixed(1)} yields/s`);
    assert(Math.abs(gas.pollsPerSecond - kPollsPerSecond) < 0.1 * kPollsPerSecond,
           `the gas moves at ${gas.pollsPerSecond} steps/s`);
    assert(gas.yieldsPerSecond < 62, `the program yields ${gas.yieldsPerSecond} times a second`);

    // Out: QUIT/EXIT, then Esc through the menus and out of the main menu.
    await page.keyboard.press('Escape');
    await expectPicture(page, 'maxwell_back');
    await page.keyboard.press('Escape');
    await expectPicture(page, 'statistical_back');
    await page.keyboard.press('Escape');
    await expectPicture(page, 'main_on_statistical');

    // The van der Waals explorer: a click on the plot, where "H Hotter" lies under the bar's
    // rows, and one on the curve's axis above "X Clear Screen", change nothing.
    for (const [key, picture] of [['2', 'vdw_gases'], ['3', 'vdw_menu'], ['3', 'vdw_equation'],
                                  ['Enter', 'vdw_wide'], ['Enter', 'vdw_near'],
                                  ['Enter', 'vdw_explorer']]) {
      await page.keyboard.press(key);
      await expectPicture(page, picture);
    }
    for (const [x, y] of [[120, 250], [300, 350]]) {
      const point = await picturePoint(page, x, y);
      await page.mouse.click(point.x, point.y);
    }
    await page.waitForTimeout(300);
    assert.strictEqual(await page.evaluate(() => window.__differingPixels('vdw_explorer')), 0,
                       'a click on the plot changed the explorer');
    for (const [key, picture] of [['q', 'vdw_menu_back'], ['Escape', 'gases_back'],
                                  ['Escape', 'main_on_gases_back']]) {
      await page.keyboard.press(key);
      await expectPicture(page, picture);
    }
    await page.keyboard.press('Escape');
    await page.locator('#ended').waitFor({state: 'visible', timeout: 3000});
    assert.strictEqual((await page.locator('#ended p').textContent()).trim(),
                       'The tutorial has ended.');
    assert(await page.locator('#stage').isHidden(), 'the picture is still shown');
    for (const control of ['#help-button', '#sound-button']) {
      assert(await page.locator(control).isHidden(), `${control} is still shown, doing nothing`);
    }

    const again = await page.locator('#again').boundingBox();
    assert(again.width >= 44 && again.height >= 44,
           `"Start again" is ${again.width}x${again.height}, too small to tap`);
    await page.locator('#again').click();
    await page.waitForFunction(() => window.__expected && true);
    await loadExpected(page, {main: pictures.main});
    await expectPicture(page, 'main');
    await page.close();

    await checkFullHdPage(browser, url, pictures, errors);
    await checkTablet(browser, url, soundOffPictures, errors);
    await checkHighDensitySizes(browser, url);
    await checkHeldInput(browser, url, heldPictures, errors);
    await checkScreenSizes(browser, url, pictures, errors);
    await checkOffline(browser, pictures, errors);
    await checkUpdate(browser, pictures, errors);
    await checkProjectorColours(browser, url, pictures, projectorPictures, errors);
    await checkReducedMotion(browser, url, pictures, errors);
    await checkScreenReader(browser, url, pictures, errors);
    await checkTypedAheadAnnouncements(browser, url, pictures, errors);
    await checkActivitiesByEar(browser, url, pictures, errors);
    await checkReadAloud(browser, url, pictures, errors);
    await checkWithoutScripts(browser, url);
    await checkWayIn(browser, url, pictures, errors);
    await checkPinchZoom(browser, url, pictures, errors);
    await checkTextView(browser, url, errors);
    await checkLinksAndDownloads(browser, url, errors);
    assert.deepStrictEqual(errors, [], 'errors on the page');
  } finally {
    await browser.close();
    server.close();
  }
}

// Links to a screen and the Maxwell run's data: ?open=5.4.2&mass=50 starts at the introduction
// with that mass; "Link to this screen" gives the run's address back; on the run, the average and
// theory buttons draw, "Download data (CSV)" and "Save picture (PNG)" download; ?open= naming no
// screen starts at the main menu with a note.
async function checkLinksAndDownloads(browser, url, errors) {
  const page = await browser.newPage({viewport: {width: 1400, height: 1000}, acceptDownloads: true});
  page.on('pageerror', (error) => errors.push(error.message));
  const copy = async () => spaced(await page.locator('#screen-copy').textContent());
  const waitForCopy = async (words) => {
    await page.waitForFunction((w) => {
      const text = document.getElementById('screen-copy').textContent.replace(/\s+/g, ' ');
      return text.includes(w);
    }, words, {timeout: 5000});
  };
  try {
    await page.goto(`${url}?open=5.4.2&mass=50`);
    await waitForCopy('Big Molecule Mass = 50');
    assert(/You will see a box/.test(await copy()), 'not the Maxwell introduction');
    assert.strictEqual(await page.evaluate(() => Module.screenPath), '5.4.2');
    await page.locator('#link-button').click();
    await page.locator('#fullscreen-note').waitFor({state: 'visible', timeout: 3000});
    assert((await page.locator('#fullscreen-note').textContent()).includes('?open=5.4.2'),
           'the link is not the screen\'s');

    await page.locator('#picture').focus();
    await page.keyboard.press('Enter');  // GO  AHEAD: the run
    await waitForCopy('Avg. Energy');
    await page.locator('#theory-button').click();
    await waitForCopy('expected at kT');
    await page.locator('#average-button').click();
    await waitForCopy('averaged over');
    const csv = page.waitForEvent('download');
    await page.locator('#data-button').click();
    const data = await csv;
    assert.strictEqual(data.suggestedFilename(), 'thermo-5.4.2.csv');
    const rows = fs.readFileSync(await data.path(), 'utf8').trim().split('\n');
    assert(rows[0].startsWith('step,kind,mass,') && rows[0].includes(',expected_15'), rows[0]);
    assert(rows.length >= 3 && rows[1].split(',')[1] === 'heavy' && rows[1].split(',')[2] === '50',
           `rows ${rows.slice(0, 3)}`);
    const png = page.waitForEvent('download');
    await page.locator('#picture-button').click();
    const picture = await png;
    assert.strictEqual(picture.suggestedFilename(), 'thermo-5.4.2.png');
    const bytes = fs.readFileSync(await picture.path());
    assert.strictEqual(bytes.readUInt32BE(16), 640, 'the picture is not 640 wide');
    assert.strictEqual(bytes.readUInt32BE(20), 480, 'the picture is not 480 high');

    await page.goto(`${url}?open=5.9`);
    await waitForCopy('THERMODYNAMICS');
    await page.locator('#fullscreen-note').waitFor({state: 'visible', timeout: 3000});
    assert((await page.locator('#fullscreen-note').textContent()).includes('lines 1 to 5'),
           'the note does not say why');
  } finally {
    await page.close();
  }
}

// At 1920x1080: the picture at x2, the browser's keys, the credits and the icon.
async function checkFullHdPage(browser, url, pictures, errors) {
  const page = await browser.newPage({viewport: {width: 1920, height: 1080}});
  try {
    await openAtMainMenu(page, url, {main: pictures.main}, errors);
    const box = await page.locator('#picture').boundingBox();
    console.log(`measured: picture at 1920x1080: ${box.width}x${box.height} at ` +
                `(${box.x}, ${box.y})`);
    assert.deepStrictEqual([box.width, box.height], [1280, 960], 'not x2 at 1920x1080');

    // Alt+Enter: the page's full screen, saying how to leave it; Alt+Enter again leaves.
    const fullscreen = () => document.fullscreenElement && document.fullscreenElement.id;
    await page.keyboard.press('Alt+Enter');
    await page.waitForFunction(fullscreen);
    await page.locator('#fullscreen-note').waitFor({state: 'visible'});
    assert.match(await page.locator('#fullscreen-note').textContent(), /Esc/);
    await page.keyboard.press('Alt+Enter');
    await page.waitForFunction(() => !document.fullscreenElement);

    const keys = [
      ['F5', 'F5', {}, false], ['KeyR', 'r', {ctrlKey: true}, false],
      ['KeyL', 'l', {ctrlKey: true}, false], ['F6', 'F6', {}, false],
      ['KeyD', 'd', {altKey: true}, false], ['KeyF', 'f', {ctrlKey: true}, false],
      ['KeyP', 'p', {ctrlKey: true}, false], ['ArrowLeft', 'ArrowLeft', {altKey: true}, false],
      ['F10', 'F10', {}, false], ['Tab', 'Tab', {}, false],
      ['KeyS', 's', {ctrlKey: true}, true], ['F1', 'F1', {}, true],
    ];
    for (const [code, key, modifiers, kept] of keys) {
      assert.strictEqual(await keyKept(page, code, key, modifiers), kept,
                         `${JSON.stringify(modifiers)} ${code}: kept from the browser ${!kept}`);
    }

    const credits = await page.locator('#credits').getAttribute('href');
    const notice = await page.evaluate(async (href) => {
      const response = await fetch(href);
      return {ok: response.ok, type: response.headers.get('content-type'),
              text: await response.text()};
    }, credits);
    assert(notice.ok && /^text\/plain/.test(notice.type), `credits: ${notice.type}`);
    for (const line of ['Dr. A. V. Hershey', 'James Hurt, Cognition, Inc.', 'MIT License',
                        'Permission is hereby granted, free of charge']) {
      assert(notice.text.includes(line), `the credits lack "${line}"`);
    }
    const creditsLine =
        await page.locator('#credits').evaluate((link) => link.parentNode.textContent);
    assert(/MIT licence/.test(creditsLine), `the credits line names no licence: ${creditsLine}`);
    const icon = await page.evaluate(async () => {
      const link = document.querySelector('link[rel=icon]');
      return link ? (await fetch(link.href)).ok : false;
    });
    assert(icon, 'no icon');
  } finally {
    await page.close();
  }
}

// Held keys and presses: the keyboard's auto-repeats of Enter open one level only; a press held
// on "HEAVIER" steps once, then about ten times a second after 0.4 s; one begun beside the
// picture and slid onto the button steps never.
async function checkHeldInput(browser, url, pictures, errors) {
  const page = await browser.newPage({viewport: {width: 1000, height: 800}});
  try {
    await openAtMainMenu(page, url, pictures, errors);
    await page.keyboard.down('Enter');
    for (let i = 0; i < 30; ++i) {
      await page.waitForTimeout(33);
      await page.keyboard.down('Enter');  // down again while held: an auto-repeat
    }
    await page.keyboard.up('Enter');
    await expectPicture(page, 'heat_held');
    for (const [key, picture] of [['Escape', 'main_back'], ['5', 'statistical'],
                                  ['4', 'maxwell_menu'], ['2', 'maxwell_intro']]) {
      await page.keyboard.press(key);
      await expectPicture(page, picture);
    }

    // Each step of the mass makes the click tone.
    const steps = async (start) => {
      const before = await page.evaluate(() => window.__frequencies.length);
      await start();
      await page.waitForTimeout(1000);
      await page.mouse.up();
      await page.waitForTimeout(200);
      return page.evaluate((n) => window.__frequencies.slice(n).filter(([f]) => f === 1000).length,
                           before);
    };
    const heavier = await picturePoint(page, 316, 403);
    const held = await steps(async () => {
      await page.mouse.move(heavier.x, heavier.y);
      await page.mouse.down();
    });
    console.log(`measured: "HEAVIER" held 1 s: ${held} steps`);
    assert(held >= 6 && held <= 9, `"HEAVIER" held 1 s stepped ${held} times`);
    // Five clicks 250 ms apart, which would be one run of clicks for the browser: five steps.
    const clicked = await steps(async () => {
      for (let i = 0; i < 5; ++i) {
        await page.mouse.click(heavier.x, heavier.y);
        await page.waitForTimeout(250);
      }
    });
    assert.strictEqual(clicked, 5, `five quick clicks on "HEAVIER" stepped ${clicked} times`);
    const slid = await steps(async () => {
      const box = await page.locator('#screen').boundingBox();
      await page.mouse.move(box.x - 20, heavier.y);
      await page.mouse.down();
      await page.mouse.move(heavier.x, heavier.y, {steps: 5});
    });
    assert.strictEqual(slid, 0, 'a press begun beside the picture stepped the mass');
  } finally {
    await page.close();
  }
}

// High-density screens where no whole multiple of device pixels gives at least 640x480 of the
// page's own pixels: a phone (x1 would be 213 pixels wide) and a laptop at 150 % (x1 would be
// 427x320 in a window with room for 800x600). There the picture fills the width or the height
// left under the bar, and the page is no wider than the screen.
async function checkHighDensitySizes(browser, url) {
  const cases = [
    {viewport: {width: 390, height: 844}, ratio: 3, touch: true, fills: 'width'},
    {viewport: {width: 1280, height: 650}, ratio: 1.5, touch: false, fills: 'height'},
  ];
  for (const {viewport, ratio, touch, fills} of cases) {
    const context = await browser.newContext({viewport, deviceScaleFactor: ratio,
                                              hasTouch: touch, isMobile: touch});
    try {
      const page = await context.newPage();
      await page.goto(url);
      await page.waitForFunction(() => window.Module && Module.pressKey);
      const box = await page.locator('#picture').boundingBox();
      const room = await page.evaluate(() => ({
        width: document.documentElement.clientWidth,
        height: window.innerHeight - document.getElementById('bar').offsetHeight,
        pageWidth: document.documentElement.scrollWidth,
      }));
      const name = `${viewport.width}x${viewport.height} at ratio ${ratio}`;
      console.log(`measured: picture at ${name}: ${box.width.toFixed(1)}x${box.height.toFixed(1)}`);
      assert(Math.abs(box[fills] - room[fills]) < 1,
             `${name}: the picture is ${box.width}x${box.height}, not filling the ${fills} ` +
             `(${room[fills]})`);
      assert(Math.abs(box.width * 3 - box.height * 4) < 1, `${name}: the picture is distorted`);
      assert(room.pageWidth <= viewport.width, `${name}: the page is ${room.pageWidth} wide`);
    } finally {
      await context.close();
    }
  }
}

// A tablet, by taps alone.
async function checkTablet(browser, url, pictures, errors) {
  const context = await browser.newContext({viewport: {width: 1024, height: 768},
                                            deviceScaleFactor: 2, hasTouch: true,
                                            isMobile: true});
  const page = await context.newPage();
  try {
    await openAtMainMenu(page, url, pictures, errors);
    const box = await page.locator('#picture').boundingBox();
    console.log(`measured: picture on a 1024x768 tablet at device pixel ratio 2: ` +
                `${box.width}x${box.height} CSS pixels`);
    assert((box.width * 2) % 640 === 0 && box.width * 3 === box.height * 4,
           `tablet picture ${box.width}x${box.height} is no whole multiple`);

    await page.locator('#help-button').tap();
    await expectPicture(page, 'help');
    const audio = await page.evaluate(() => window.__audioContexts.map((c) => c.state));
    assert.deepStrictEqual(audio, ['running'], 'sound did not start on the first tap');
    await page.locator('#help-button').tap();
    await expectPicture(page, 'main_after_help');
    await page.locator('#sound-button').tap();
    await expectPicture(page, 'main_sound_off');
    // A tap on line 2.
    const point = await picturePoint(page, 320, 269);
    await page.touchscreen.tap(point.x, point.y);
    await expectPicture(page, 'gases_sound_off');
    assert.strictEqual(await page.evaluate(
                           () => getComputedStyle(document.getElementById('pointer')).visibility),
                       'hidden', 'the drawn arrow shows under a finger');
  } finally {
    await context.close();
  }
}

// The menu's closing wipe in steps, and with the browser's reduced motion as its last frame at
// once: between the menu and the wiped row no frame shows the row part wiped. The steps are
// seen only where the browser shows frames during the wipe's 120 ms, so a stalled page gets
// more tries.
async function checkReducedMotion(browser, url, pictures, errors) {
  // The frames of one wipe whose row 300 was part wiped.
  const wipeSteps = async (page) => {
    await page.keyboard.press('2');
    await expectPicture(page, 'gases');
    const [before, start] = await page.evaluate(
        () => [window.__groundInRow[window.__groundInRow.length - 1],
               window.__groundInRow.length]);
    await page.keyboard.press('Escape');
    await expectPicture(page, 'main_on_gases');
    const after = await page.evaluate((n) => window.__groundInRow.slice(n), start);
    const wiped = Math.max(...after);
    return after.slice(0, after.indexOf(wiped)).filter((g) => g > before && g < wiped);
  };
  for (const reducedMotion of ['no-preference', 'reduce']) {
    const context = await browser.newContext({viewport: {width: 1000, height: 800}, reducedMotion});
    try {
      const page = await context.newPage();
      await openAtMainMenu(page, url, {main: pictures.main}, errors);
      await loadExpected(page, {gases: pictures.gases, main_on_gases: pictures.main_on_gases});
      if (reducedMotion === 'reduce') {
        assert.deepStrictEqual(await wipeSteps(page), [],
                               'the wipe showed its steps with reduced motion');
      } else {
        let steps = [];
        for (let attempt = 0; attempt < 3 && steps.length === 0; ++attempt) {
          steps = await wipeSteps(page);
        }
        assert(steps.length > 0, 'no step of the wipe was ever shown');
      }
    } finally {
      await context.close();
    }
  }
}

// The projector colours: opened with ?colours=projector, switched by the button and by F2 (which
// the page keeps from the browser and the program never sees), remembered for the next visit.
async function checkProjectorColours(browser, url, pictures, projectorPictures, errors) {
  const context = await browser.newContext({viewport: {width: 1000, height: 800}});
  try {
    const page = await context.newPage();
    await openAtMainMenu(page, url + '?colours=projector', {main: projectorPictures.main},
                         errors);
    const button = page.locator('#colours-button');
    assert.strictEqual(await button.getAttribute('aria-pressed'), 'true');
    await loadExpected(page, {standard_main: pictures.main,
                              projector_down: projectorPictures.main_down});
    await button.click();
    await expectPicture(page, 'standard_main');
    assert.strictEqual(await button.getAttribute('aria-pressed'), 'false');
    assert.strictEqual(await page.evaluate(() => localStorage.getItem('thermo-colours')),
                       'standard');
    assert(await pressKept(page, 'F2'), 'F2 reached the browser');
    await expectPicture(page, 'main');
    assert.strictEqual(await button.getAttribute('aria-pressed'), 'true');
    await page.keyboard.press('ArrowDown');
    await expectPicture(page, 'projector_down');
    await page.close();

    // The next visit, without the query, starts in the colours chosen last.
    const again = await context.newPage();
    await openAtMainMenu(again, url, {main: projectorPictures.main}, errors);
    await again.close();
  } finally {
    await context.close();
  }
}

// Read aloud: off by default; on with ?speak=1 or the button (remembered), when each of the live
// region's announcements goes to the browser's speech synthesis too, cutting off the one before;
// the document's title follows the screen's. speechSynthesis is replaced by a recorder.
async function checkReadAloud(browser, url, pictures, errors) {
  const context = await browser.newContext({viewport: {width: 1000, height: 800}});
  const recordSpeech = () => {
    window.__speech = [];
    const recorder = {
      speak: (utterance) => window.__speech.push('speak ' + utterance.text),
      cancel: () => window.__speech.push('cancel'),
    };
    Object.defineProperty(window, 'speechSynthesis', {value: recorder, configurable: true});
    if (!window.SpeechSynthesisUtterance) {
      window.SpeechSynthesisUtterance = function(text) { this.text = text; };
    }
  };
  const speech = (page) => page.evaluate(() => window.__speech);
  const expectSpoken = async (page, calls) => {
    await page.waitForFunction((n) => window.__speech.length >= n, calls.length, {timeout: 3000})
        .catch(() => {});
    assert.deepStrictEqual(await speech(page), calls);
  };
  try {
    // Off by default: the live region speaks, the page does not.
    const quiet = await context.newPage();
    await quiet.addInitScript(recordSpeech);
    await openAtMainMenu(quiet, url, {main: pictures.main}, errors);
    const quietButton = quiet.locator('#read-aloud-button');
    assert.strictEqual(await quietButton.getAttribute('aria-pressed'), 'false');
    await quiet.keyboard.press('ArrowDown');
    await expectLive(quiet, '2. GASES, activity, 2 of 6');
    await quiet.waitForTimeout(300);
    assert.deepStrictEqual(await speech(quiet), [], 'spoken with Read aloud off');
    await quiet.close();

    const page = await context.newPage();
    await page.addInitScript(recordSpeech);
    await openAtMainMenu(page, url + '?speak=1', {main: pictures.main}, errors);
    const button = page.locator('#read-aloud-button');
    assert.strictEqual(await button.getAttribute('aria-pressed'), 'true');
    assert.strictEqual(await page.title(), 'Thermodynamics: an interactive tutorial');
    await page.keyboard.press('ArrowDown');
    await expectSpoken(page, ['cancel', 'speak 2. GASES, activity, 2 of 6.']);
    await page.keyboard.press('ArrowUp');
    await expectSpoken(page, ['cancel', 'speak 2. GASES, activity, 2 of 6.', 'cancel',
                              'speak 1. HEAT  CAPACITY,  FLOW,  EXPANSION, activity, 1 of 6.']);
    await page.keyboard.press('ArrowDown');
    await page.waitForFunction(() => window.__speech.length >= 6, null, {timeout: 3000});
    const said = await speech(page);
    assert.strictEqual(said[said.length - 1], 'speak 2. GASES, activity, 2 of 6.',
                       JSON.stringify(said));
    await page.keyboard.press('2');
    await page.waitForFunction(() => document.title === 'Thermodynamics - GASES', null,
                               {timeout: 3000});
    await page.waitForFunction(
        () => window.__speech.some((call) => call.startsWith('speak GASES.')), null,
        {timeout: 3000});
    const calls = await speech(page);
    calls.forEach((call, k) => {
      if (call.startsWith('speak')) {
        assert.strictEqual(calls[k - 1], 'cancel', `"${call}" did not cut off the words before`);
      }
    });
    await page.keyboard.press('Escape');
    await page.waitForFunction(
        () => document.title === 'Thermodynamics: an interactive tutorial', null, {timeout: 3000});
    await page.waitForFunction(
        () => window.__speech.some((call) => call.startsWith('speak THERMODYNAMICS.')), null,
        {timeout: 3000});

    // Switched off by the button: silent at once, and remembered for the next visit.
    const before = (await speech(page)).length;
    await button.click();
    assert.strictEqual(await button.getAttribute('aria-pressed'), 'false');
    assert.strictEqual(await page.evaluate(() => localStorage.getItem('thermo-speak')), 'off');
    await page.keyboard.press('ArrowDown');
    await expectLive(page, '3. THERMODYNAMIC');
    await page.waitForTimeout(300);
    assert.deepStrictEqual((await speech(page)).slice(before), ['cancel'],
                           'spoken after Read aloud was switched off');
    await button.click();
    await page.close();
    const again = await context.newPage();
    await again.addInitScript(recordSpeech);
    await openAtMainMenu(again, url, {main: pictures.main}, errors);
    assert.strictEqual(await again.locator('#read-aloud-button').getAttribute('aria-pressed'),
                       'true', 'Read aloud was not remembered');
    await again.close();
  } finally {
    await context.close();
  }
}

// --- The screen in words, the page's keyboard and axe-core -------------------------------------

// The accessibility tree as the browser gives it to a screen reader.
async function accessibilityTree(page) {
  const cdp = await page.context().newCDPSession(page);
  try {
    const {nodes} = await cdp.send('Accessibility.getFullAXTree');
    return nodes;
  } finally {
    await cdp.detach();
  }
}

const spaced = (text) => (text || '').replace(/\s+/g, ' ').trim();

// The words under a node of the tree.
function wordsUnder(nodes, node) {
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const words = [];
  const walk = (n) => {
    if (n.role && n.role.value === 'StaticText') words.push(n.name.value);
    for (const id of n.childIds || []) if (byId.has(id)) walk(byId.get(id));
  };
  walk(node);
  return spaced(words.join(' '));
}

// The screen's copy as the tree has it: the words of its nodes of each role, in order.
function screenCopy(nodes) {
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const copy = {heading: [], paragraph: [], listitem: []};
  const region = nodes.find((n) => n.name && n.name.value === 'The screen in words');
  if (!region) return copy;
  const walk = (n) => {
    const role = n.role && n.role.value;
    if (!n.ignored && copy[role]) copy[role].push(wordsUnder(nodes, n));
    for (const id of n.childIds || []) if (byId.has(id)) walk(byId.get(id));
  };
  walk(region);
  return copy;
}

function liveRegionWords(nodes) {
  const region = nodes.find((n) => (n.properties || []).some(
      (p) => p.name === 'live' && p.value.value === 'polite'));
  return region ? wordsUnder(nodes, region) : null;
}

// Waits until the accessibility tree satisfies check(nodes), which returns what it found wrong
// (or nothing).
async function expectTree(page, what, check, timeoutMs = 3000) {
  const end = Date.now() + timeoutMs;
  let wrong;
  for (;;) {
    wrong = check(await accessibilityTree(page));
    if (!wrong || Date.now() > end) break;
    await page.waitForTimeout(100);
  }
  assert(!wrong, `${what}: ${wrong}`);
}

// Waits until the screen's copy has the heading.
async function expectHeading(page, heading) {
  await expectTree(page, `the screen's heading "${heading}"`, (nodes) => {
    const headings = screenCopy(nodes).heading;
    return headings.includes(heading) ? null : `headings are ${JSON.stringify(headings)}`;
  });
}

async function expectLive(page, words) {
  await expectTree(page, `the live region saying "${words}"`, (nodes) => {
    const said = liveRegionWords(nodes);
    return said !== null && said.includes(words) ? null : `it says ${JSON.stringify(said)}`;
  });
}

const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

async function expectNoAxeViolations(page, where) {
  if (!await page.evaluate(() => !!window.axe)) await page.addScriptTag({content: axeSource});
  const violations = await page.evaluate(async () => (await window.axe.run(document)).violations
      .map((v) => `${v.id} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`));
  assert.deepStrictEqual(violations, [], `axe-core on ${where}`);
}

// A screen reader's walk: the main menu in the tree, the live region after each input, the page
// buttons handing the keyboard back, and axe-core on the main menu, the help box, a notice page
// and the Maxwell run.
async function checkScreenReader(browser, url, pictures, errors) {
  const page = await browser.newPage({viewport: {width: 1000, height: 800}});
  try {
    await openAtMainMenu(page, url, {main: pictures.main}, errors);
    await expectHeading(page, 'THERMODYNAMICS');
    await expectTree(page, 'the main menu\'s lines', (nodes) => {
      const lines = screenCopy(nodes).listitem;
      return lines.length === 6 && lines[0] === '1. HEAT CAPACITY, FLOW, EXPANSION, activity' &&
             lines[5] === '6. Quit' ? null : `the list is ${JSON.stringify(lines)}`;
    });
    // The focused line is the list's current item.
    const current = async () => spaced(await page.evaluate(() => {
      const item = document.querySelector('#screen-copy li[aria-current="true"]');
      return item && item.textContent;
    }));
    assert.strictEqual(await current(), '1. HEAT CAPACITY, FLOW, EXPANSION, activity');
    await expectNoAxeViolations(page, 'the main menu');

    await page.keyboard.press('ArrowDown');
    await expectLive(page, '2. GASES, activity, 2 of 6.');
    assert.strictEqual(await current(), '2. GASES, activity');
    await page.keyboard.press('F1');
    await expectLive(page, 'HELP');
    await expectNoAxeViolations(page, 'the help box');
    await page.keyboard.press('Escape');
    await expectTree(page, 'the help box gone', (nodes) =>
        screenCopy(nodes).paragraph.includes('HELP') ? 'it is still described' : null);
    await page.keyboard.press('ArrowUp');
    await expectLive(page, '1. HEAT CAPACITY, FLOW, EXPANSION, activity, 1 of 6.');

    // Back from the picture to "Help" (the bar comes before it), Enter, Esc, Down, Enter: the
    // page button hands the keyboard back, so that Enter opens GASES instead of the help box.
    for (let i = 0; i < 6 && !await page.evaluate(
                                 () => document.activeElement.id === 'help-button'); ++i) {
      await page.keyboard.press('Shift+Tab');
    }
    assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'help-button');
    await page.keyboard.press('Enter');
    await expectLive(page, 'HELP');
    assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'picture',
                       'the help button kept the keyboard');
    await page.keyboard.press('Escape');
    await page.keyboard.press('ArrowDown');
    await expectLive(page, '2. GASES, activity, 2 of 6.');
    await page.keyboard.press('Enter');
    await expectHeading(page, 'GASES');
    await expectLive(page, 'GASES');

    // A notice page: its title and its line are said.
    await page.keyboard.press('4');
    await expectLive(page, 'WATER CHANGE OF PHASE. Sorry, this section has been disabled.');
    await expectNoAxeViolations(page, 'a notice page');
    await page.keyboard.press('x');
    await expectHeading(page, 'GASES');
    await page.keyboard.press('Escape');
    await expectHeading(page, 'THERMODYNAMICS');

    // The Maxwell experiment: the mass is said after HEAVIER; the running gas's figures are in
    // the copy but never said.
    for (const key of ['5', '4', '2']) await page.keyboard.press(key);
    await expectHeading(page, 'MAXWELL\'S SPEED DISTRIBUTION');
    await page.keyboard.press('ArrowLeft');
    await expectLive(page, 'HEAVIER, 2 of 4');
    await page.keyboard.press('Enter');
    await expectLive(page, 'Big Molecule Mass = 11');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('Enter');
    await expectTree(page, 'the run\'s figures', (nodes) => {
      const paragraphs = screenCopy(nodes).paragraph;
      return paragraphs.some((p) => p.startsWith('Avg. Energy')) ? null
                                                                 : `paragraphs are ${JSON.stringify(paragraphs)}`;
    });
    await expectNoAxeViolations(page, 'the Maxwell run');
    await page.waitForTimeout(1500);
    const said = liveRegionWords(await accessibilityTree(page));
    assert(!/Avg\./.test(said), `the running gas's figures were said: ${said}`);

    // The explorer's temperature after "H Hotter", and the fluid problem's result.
    for (const key of ['Escape', 'Escape', 'Escape']) await page.keyboard.press(key);
    await expectHeading(page, 'THERMODYNAMICS');
    for (const key of ['2', '3', '3', 'Enter', 'Enter', 'Enter']) await page.keyboard.press(key);
    await expectHeading(page, 'VAN DER WAALS');
    await page.keyboard.press('h');
    await expectLive(page, 'T = 510');
    for (const key of ['q', 'Escape', 'Escape']) await page.keyboard.press(key);
    await expectHeading(page, 'THERMODYNAMICS');
    for (const key of ['1', '1', '5']) await page.keyboard.press(key);
    await expectHeading(page, 'FLUID EXPANSION PROBLEM');
    await page.keyboard.press('Enter');
    await expectTree(page, 'the answer choices', (nodes) =>
        screenCopy(nodes).listitem.length === 5 ? null : 'not the five choices');
    // The marking goes on to say the right choice and the bar's focus: what the region said is
    // kept as it changes.
    await page.evaluate(() => {
      const news = document.getElementById('screen-news');
      window.__said = [];
      new MutationObserver(() => window.__said.push(news.textContent))
          .observe(news, {childList: true, characterData: true, subtree: true});
    });
    await page.keyboard.press('1');
    try {
      await page.waitForFunction(
          () => window.__said.some((words) => /\b(WRONG|Right answer !)/.test(words)), null,
          {timeout: 5000});
    } catch (error) {
      throw new Error(`no result said: ${JSON.stringify(await page.evaluate(() => window.__said))}`);
    }
  } finally {
    await page.close();
  }
}

// Each activity done by ear, keys only: from the main menu to the activity's result and back,
// with what the live region says in order (the phrases that carry the activity: the focused
// button and its keys, the summary and the pauses, the plotted curve with its loop, the pick
// marked right or wrong).
async function checkActivitiesByEar(browser, url, pictures, errors) {
  const walks = [
    {name: 'the Maxwell run', steps: [
      ['5', 'STATISTICAL MECHANICS'], ['4', 'MAXWELL\'S SPEED DISTRIBUTION'],
      ['2', 'Small Molecule Mass'],
      ['Enter', 'QUIT/EXIT has the focus: the arrow keys move it, Enter presses it.'],
      ['s', 'Heavy molecules, mass 10: average speed'], ['ArrowLeft', 'PAUSE, 2 of 3.'],
      ['Enter', 'Paused. Heavy molecules, mass 10'], ['Enter', 'Running.'],
      ['ArrowRight', 'QUIT/EXIT, 3 of 3.'], ['Enter', '2. Experiment, activity, 2 of 3.']]},
    {name: 'the van der Waals explorer', steps: [
      ['2', 'GASES'], ['3', 'VAN DER WAALS GAS'], ['3', 'PLOTS OF THE VAN DER WAALS EQUATION'],
      ['Enter', 'Isotherm T=100 K'], ['Enter', 'NEAR THE CRITICAL POINT'],
      ['Enter', 'Can you find the critical temperature ?'],
      ['p', 'Isotherm T=500 K'], ['h', 'T = 510.'], ['x', 'The plot is empty.'],
      ['q', 'VAN DER WAALS GAS']]},
    {name: 'the fluid expansion problem', steps: [
      ['1', 'HEAT CAPACITY,EXPANSION,TRANSFER'], ['1', 'THERMAL EXPANSION'],
      ['5', 'FLUID EXPANSION PROBLEM. A gasoline tank trucker'],
      ['Enter', 'How much volume does the gasoline gain ?'],
      ['3', 'You picked 3'], ['Escape', 'THERMAL EXPANSION']]},
  ];
  for (const walk of walks) {
    const page = await browser.newPage({viewport: {width: 1000, height: 800}});
    try {
      await openAtMainMenu(page, url, {main: pictures.main}, errors);
      await page.evaluate(() => {
        const news = document.getElementById('screen-news');
        window.__said = [];
        new MutationObserver(() => window.__said.push(news.textContent.replace(/\s+/g, ' ')))
            .observe(news, {childList: true, characterData: true, subtree: true});
      });
      let heard = 0;  // what was said before the step's key
      for (const [key, words] of walk.steps) {
        await page.keyboard.press(key);
        try {
          await page.waitForFunction(([from, w]) => window.__said.slice(from).some(
              (said) => said.includes(w)), [heard, words], {timeout: 8000});
        } catch (error) {
          const said = await page.evaluate(() => window.__said);
          throw new Error(`${walk.name}: after ${key}, "${words}" was not said; said since: ` +
                          `${JSON.stringify(said.slice(heard))}, before: ` +
                          JSON.stringify(said.slice(0, heard).map((w) => w.slice(0, 120))));
        }
        heard = await page.evaluate(() => window.__said.length);
      }
      const transcript = await page.evaluate(() => window.__said);
      console.log(`measured: heard on ${walk.name}: ${JSON.stringify(transcript)}`);
      if (walk.name === 'the fluid expansion problem') {
        assert(transcript.some((said) => /: (right|wrong)\./.test(said) &&
                                         /The right answer is \d, \d+ gallons\./.test(said) ||
                                         /: right\./.test(said)),
               `${walk.name}: the pick was not marked right or wrong`);
      }
      if (walk.name === 'the van der Waals explorer') {
        assert(transcript.some((said) => /T=500 K.*local minimum.*local maximum/.test(said)),
               `${walk.name}: the curve below the critical temperature had no loop`);
      }
    } finally {
      await page.close();
    }
  }
}

// Keys typed ahead faster than the menus' wipes: the live region says the announcements in the
// order the program made them, the last one the screen the keys led to, never a menu caught in
// its wipe; and on the way out the end of the tutorial, though the picture then goes.
async function checkTypedAheadAnnouncements(browser, url, pictures, errors) {
  const page = await browser.newPage({viewport: {width: 1000, height: 800}});
  try {
    await openAtMainMenu(page, url, {main: pictures.main}, errors);
    await expectHeading(page, 'THERMODYNAMICS');
    await page.evaluate(() => {
      const news = document.getElementById('screen-news');
      window.__said = [];
      new MutationObserver(() => window.__said.push(news.textContent.trim()))
          .observe(news, {childList: true, characterData: true, subtree: true});
    });
    const said = () => page.evaluate(() => window.__said.map((words) => words.replace(/\s+/g, ' ')));
    const waitSaid = async (what, test) => {
      try {
        await page.waitForFunction(test, null, {timeout: 5000});
      } catch (error) {
        throw new Error(`${what} was not said: ${JSON.stringify(await said())}`);
      }
    };
    // Each menu the keys pass through, whole, may be said if the browser lags behind the keys;
    // the screen they lead to is said last.
    const menus = ['STATISTICAL MECHANICS. 1. KINETIC THEORY, 1 of 6.',
                   'MAXWELL\'S SPEED DISTRIBUTION. 1. Theory, 1 of 3.'];
    const intro = /^(MAXWELL'S SPEED DISTRIBUTION\. )?You will see a box with some heavy and some light molecules\. GO AHEAD, 3 of 4\./;
    await page.keyboard.type('542', {delay: 40});
    await waitSaid('the Maxwell introduction', () => window.__said.some(
        (words) => /You will see a box/.test(words)));
    await page.waitForTimeout(500);
    const typed = await said();
    assert(intro.test(typed[typed.length - 1]), `the last words: ${JSON.stringify(typed)}`);
    const between = typed.slice(0, -1);
    assert(between.every((words, k) => menus.indexOf(words) >= 0 &&
                                       (k === 0 || menus.indexOf(words) > menus.indexOf(between[k - 1]))),
           `said on the way, in order: ${JSON.stringify(typed)}`);

    for (const key of ['Escape', 'Escape', 'Escape']) await page.keyboard.press(key);
    await expectHeading(page, 'THERMODYNAMICS');
    await waitSaid('the main menu', () => window.__said.some(
        (words) => /^THERMODYNAMICS\. 5\. STATISTICAL MECHANICS, activity, 5 of 6\.$/.test(
            words.replace(/\s+/g, ' '))));
    await page.keyboard.press('Escape');
    await page.locator('#ended').waitFor({state: 'visible', timeout: 3000});
    const last = await said();
    assert.strictEqual(last[last.length - 1], 'The tutorial has ended.', JSON.stringify(last));
    assert(await page.evaluate(() => {
      const news = document.getElementById('screen-news');
      return !!news.offsetParent || getComputedStyle(news).display !== 'none' &&
             !news.closest('[hidden]');
    }), 'the live region is hidden with the picture, its last words unheard');
  } finally {
    await page.close();
  }
}

// With scripts off only the note that the page needs them shows.
async function checkWithoutScripts(browser, url) {
  const context = await browser.newContext({javaScriptEnabled: false,
                                            viewport: {width: 1000, height: 800}});
  try {
    const page = await context.newPage();
    await page.goto(url);
    assert(await page.locator('.noscript').isVisible(), 'no note without scripts');
    for (const part of ['#controls', '#picture']) {
      assert(await page.locator(part).isHidden(), `${part} shows without scripts, doing nothing`);
    }
  } finally {
    await context.close();
  }
}

// The way in: on load the keyboard is the tutorial's (the picture has the focus, and a key moves
// the menu's focus at once), the picture's name says that it is the tutorial and that keys go
// there, and a Tab then Enter from the picture opens the credits in a tab of their own, leaving
// the session as it was.
async function checkWayIn(browser, url, pictures, errors) {
  const context = await browser.newContext({viewport: {width: 1000, height: 800}});
  try {
    const page = await context.newPage();
    await openAtMainMenu(page, url, {main: pictures.main}, errors);
    assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'picture',
                       'on load the keyboard is not the tutorial\'s');
    const application = (await accessibilityTree(page)).find(
        (n) => n.role && n.role.value === 'application');
    const name = application && application.name ? application.name.value : '';
    assert(/^Thermodynamics tutorial\b/.test(name) && /keys/.test(name),
           `the picture is named "${name}"`);
    await page.keyboard.press('ArrowDown');
    await page.waitForFunction(() => {
      const item = document.querySelector('#screen-copy li[aria-current="true"]');
      return item && item.textContent === '2. GASES, activity';
    });

    const links = await page.evaluate(() => Array.from(document.links).map(
        (a) => ({id: a.id || a.href, target: a.target, rel: a.rel})));
    assert(links.length > 0, 'no links on the page');
    for (const link of links) {
      assert(link.target === '_blank' && /\bnoopener\b/.test(link.rel),
             `${link.id} would leave the session: ${JSON.stringify(link)}`);
    }
    const address = page.url();
    const opened = context.waitForEvent('page');
    // Past the page's own buttons beside the picture, if any, to the credits.
    for (let i = 0; i < 10; ++i) {
      await page.keyboard.press('Tab');
      if (await page.evaluate(() => document.activeElement.id) === 'credits') break;
    }
    assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'credits');
    await page.keyboard.press('Enter');
    const credits = await opened;
    await credits.waitForLoadState();
    assert.match(credits.url(), /NOTICE\.txt$/);
    await credits.close();
    assert.strictEqual(page.url(), address, 'the credits replaced the tutorial');
    // Back in the tutorial's tab, it goes on where it was.
    await page.bringToFront();
    await page.locator('#picture').focus();
    await page.keyboard.press('ArrowUp');
    await page.waitForFunction(() => {
      const item = document.querySelector('#screen-copy li[aria-current="true"]');
      return item &&
             item.textContent.replace(/\s+/g, ' ') === '1. HEAT CAPACITY, FLOW, EXPANSION, activity';
    });
  } finally {
    await context.close();
  }
}

// Zoom on a phone: the viewport lets the reader scale the page, and two fingers on the picture
// zoom rather than work the program (the pinch begins on "2. GASES" and opens nothing), while a
// tap there still opens the line.
async function checkPinchZoom(browser, url, pictures, errors) {
  const context = await browser.newContext({viewport: {width: 390, height: 844},
                                            deviceScaleFactor: 3, hasTouch: true,
                                            isMobile: true});
  try {
    const page = await context.newPage();
    await openAtMainMenu(page, url, {main: pictures.main, gases: pictures.gases}, errors);
    const viewport = await page.evaluate(
        () => document.querySelector('meta[name=viewport]').getAttribute('content'));
    const settings = Object.fromEntries(viewport.split(',').map(
        (part) => part.split('=').map((word) => word.trim().toLowerCase())));
    assert(!['no', '0'].includes(settings['user-scalable']), `the viewport is "${viewport}"`);
    assert(!settings['maximum-scale'] || Number(settings['maximum-scale']) >= 5,
           `the viewport is "${viewport}"`);
    const touchAction = await page.evaluate(
        () => getComputedStyle(document.getElementById('picture')).touchAction);
    assert(/auto|manipulation|pinch-zoom/.test(touchAction),
           `the picture's touch-action ${touchAction} forbids zooming`);

    const gases = await picturePoint(page, 320, 269);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Input.synthesizePinchGesture',
                   {x: gases.x, y: gases.y, scaleFactor: 2, gestureSourceType: 'touch'});
    await page.waitForTimeout(500);
    assert.strictEqual(await page.evaluate(() => window.__differingPixels('main')), 0,
                       'a pinch on the picture worked the program');
    await page.touchscreen.tap(gases.x, gases.y);
    await expectPicture(page, 'gases');
  } finally {
    await context.close();
  }
}

// The text view on a 320 CSS px wide phone: the "Text view" button shows the main menu's title,
// text and lines with the focused one marked, without sideways scrolling, and follows the
// screen (Down marks the next line); it follows the projector colours, leaves the picture's
// size alone, and is remembered for the next visit.
async function checkTextView(browser, url, errors) {
  const context = await browser.newContext({viewport: {width: 320, height: 640},
                                            deviceScaleFactor: 2, hasTouch: true,
                                            isMobile: true});
  try {
    const page = await context.newPage();
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(url);
    await page.waitForFunction(() => document.querySelector('#screen-copy h2'));
    const button = page.locator('#text-view-button');
    assert.strictEqual(await button.getAttribute('aria-pressed'), 'false');
    assert(await page.locator('#text-view').isHidden(), 'the text view shows unasked');
    const pictureBefore = await page.locator('#picture').boundingBox();
    await button.tap();
    assert.strictEqual(await button.getAttribute('aria-pressed'), 'true');
    const view = page.locator('#text-view');
    await view.waitFor({state: 'visible'});
    const shown = () => page.evaluate(() => {
      const v = document.getElementById('text-view');
      const focus = v.querySelector('li.focus');
      return {
        title: v.querySelector('h2') && v.querySelector('h2').innerText,
        lines: Array.from(v.querySelectorAll('li'), (li) => li.innerText),
        focus: focus && focus.innerText,
        pageWidth: document.documentElement.scrollWidth,
        overflowing: Array.from(v.querySelectorAll('*')).filter(
            (node) => node.scrollWidth > node.clientWidth + 1 ||
                      node.getBoundingClientRect().right > window.innerWidth).length,
      };
    });
    const menu = await shown();
    assert.strictEqual(menu.title, 'THERMODYNAMICS');
    assert.deepStrictEqual([menu.lines.length, menu.lines[0], menu.lines[5]],
                           [6, '1. HEAT CAPACITY, FLOW, EXPANSION, activity', '6. Quit'],
                           `the lines are ${JSON.stringify(menu.lines)}`);
    assert.strictEqual(menu.focus, menu.lines[0]);
    assert(menu.pageWidth <= 320 && menu.overflowing === 0,
           `at 320 px the page is ${menu.pageWidth} wide, ${menu.overflowing} parts overflow`);
    const pictureAfter = await page.locator('#picture').boundingBox();
    assert.deepStrictEqual(pictureAfter, pictureBefore, 'the text view moved the picture');
    await page.waitForFunction(() => document.activeElement.id !== 'text-view-button');

    await page.keyboard.press('ArrowDown');
    await page.waitForFunction(() => {
      const focus = document.querySelector('#text-view li.focus');
      return focus && focus.textContent === '2. GASES, activity';
    });
    await expectNoAxeViolations(page, 'the text view');

    // The projector colours: dark text on a light ground.
    const ground = () => view.evaluate((v) => getComputedStyle(v).backgroundColor);
    const standard = await ground();
    await page.locator('#colours-button').tap();
    assert.notStrictEqual(await ground(), standard, 'the text view kept the standard colours');

    // Remembered; and switched off, the view is gone.
    await page.reload();
    await view.waitFor({state: 'visible'});
    await page.waitForFunction(() => {
      const title = document.querySelector('#text-view h2');
      return title && title.textContent === 'THERMODYNAMICS';
    });
    await button.tap();
    assert(await view.isHidden(), 'the text view stays after switching it off');
    assert.strictEqual(await page.evaluate(() => localStorage.getItem('thermo-text-view')), 'off');
  } finally {
    await context.close();
  }
}

// The picture on common screens: as large as the room the page's own controls leave (at a
// whole multiple where that fills nearly as well), the text about the tutorial beside it or
// under it, under it where beside would make the picture smaller; a half-tone fill without
// stripes (every block of about 2x2 picture pixels, at least 4x4 screen pixels, has the fill's
// mean colour to within 8 %); and a quick, a double and a triple click on "2. GASES" open it once,
// through the page's scaling.
async function checkScreenSizes(browser, url, pictures, errors) {
  const cases = [
    {viewport: {width: 1366, height: 768}, ratio: 1, least: [900, 675], clicks: true},
    {viewport: {width: 1280, height: 720}, ratio: 1, least: [840, 630]},
    {viewport: {width: 480, height: 320}, ratio: 2, least: [340, 255], touch: true, under: true},
    {viewport: {width: 1920, height: 1080}, ratio: 1, exactly: [1280, 960]},
  ];
  for (const {viewport, ratio, least, exactly, under, touch, clicks} of cases) {
    const name = `${viewport.width}x${viewport.height} at ratio ${ratio}`;
    const context = await browser.newContext({viewport, deviceScaleFactor: ratio,
                                              hasTouch: !!touch, isMobile: !!touch});
    try {
      const page = await context.newPage();
      await openAtMainMenu(page, url, {main: pictures.main, gases: pictures.gases,
                                       main_on_gases: pictures.main_on_gases}, errors);
      const box = await page.locator('#picture').boundingBox();
      const about = await page.locator('#about').boundingBox();
      const pageWidth = await page.evaluate(() => document.documentElement.scrollWidth);
      console.log(`measured: picture at ${name}: ${box.width.toFixed(1)}x` +
                  `${box.height.toFixed(1)}, the text ${about.x >= box.x + box.width ? 'beside' : 'under'} it`);
      if (exactly) {
        assert.deepStrictEqual([box.width, box.height], exactly, `${name}: not ${exactly}`);
      } else {
        assert(box.width >= least[0] && box.height >= least[1],
               `${name}: the picture is ${box.width}x${box.height}, smaller than ${least}`);
      }
      assert(Math.abs(box.width * 3 - box.height * 4) < 1, `${name}: the picture is distorted`);
      assert(pageWidth <= viewport.width, `${name}: the page is ${pageWidth} wide`);
      // Beside the picture or under it, never over it; under it where beside would leave the
      // picture smaller.
      const besideIt = about.x >= box.x + box.width;
      assert(besideIt || about.y >= box.y + box.height, `${name}: the text overlaps the picture`);
      if (under) assert(!besideIt, `${name}: the text is beside the picture`);

      // The title band's half-tone (light cyan and pale blue-grey), left of the title.
      const worst = await page.evaluate(() => {
        const view = document.getElementById('view');
        const pixels = view.getContext('2d').getImageData(0, 0, view.width, view.height).data;
        const source = window.__screenPixels();
        const x0 = 12, x1 = 180, y0 = 8, y1 = 40;  // picture pixels inside the fill
        const mean = [0, 0, 0];
        for (let y = y0; y < y1; ++y) {
          for (let x = x0; x < x1; ++x) {
            for (let c = 0; c < 3; ++c) mean[c] += source[(y * 640 + x) * 4 + c];
          }
        }
        for (let c = 0; c < 3; ++c) mean[c] /= (x1 - x0) * (y1 - y0);
        const scale = view.width / 640;
        const block = Math.max(4, Math.round(2 * scale));
        let worstShare = 0;
        for (let by = Math.ceil(y0 * scale); by + block <= Math.floor(y1 * scale); by += block) {
          for (let bx = Math.ceil(x0 * scale); bx + block <= Math.floor(x1 * scale); bx += block) {
            const sum = [0, 0, 0];
            for (let y = by; y < by + block; ++y) {
              for (let x = bx; x < bx + block; ++x) {
                for (let c = 0; c < 3; ++c) sum[c] += pixels[(y * view.width + x) * 4 + c];
              }
            }
            for (let c = 0; c < 3; ++c) {
              worstShare = Math.max(worstShare,
                                    Math.abs(sum[c] / (block * block) - mean[c]) / mean[c]);
            }
          }
        }
        return worstShare;
      });
      console.log(`measured: half-tone at ${name}: blocks within ${(100 * worst).toFixed(1)} % ` +
                  `of the fill's mean`);
      assert(worst <= 0.08, `${name}: a block of the half-tone is ${(100 * worst).toFixed(1)} % ` +
                            `off the fill's mean (stripes)`);

      if (clicks) {
        const gases = await picturePoint(page, 320, 269);
        await page.mouse.click(gases.x, gases.y);
        await expectPicture(page, 'gases');
        await page.keyboard.press('Escape');
        await expectPicture(page, 'main_on_gases');
        // A double click: GASES opens, and the second press opens nothing of the GASES menu.
        await page.mouse.dblclick(gases.x, gases.y);
        await expectPicture(page, 'gases');
        await page.waitForTimeout(1000);
        assert.strictEqual(await page.evaluate(() => window.__differingPixels('gases')), 0,
                           `${name}: the double click's second press acted on the GASES menu`);
        // A triple click likewise (the page gives no click count: the program counts).
        await page.keyboard.press('Escape');
        await expectPicture(page, 'main_on_gases');
        await page.mouse.click(gases.x, gases.y, {clickCount: 3});
        await expectPicture(page, 'gases');
        await page.waitForTimeout(1000);
        assert.strictEqual(await page.evaluate(() => window.__differingPixels('gases')), 0,
                           `${name}: the triple click's third press acted on the GASES menu`);
      }
    } finally {
      await context.close();
    }
  }
}

// Offline: after the first load the page's files are kept by its service worker, in one cache
// named for the version, and the page opens with the network gone; a site served with other
// files replaces that cache as a whole. Opened from disk the page works without one.
async function checkOffline(browser, pictures, errors) {
  // A copy of the site of its own, so that a new version can be served from it.
  const copy = fs.mkdtempSync(path.join(scratchDir, 'site-'));
  for (const file of fs.readdirSync(siteDir)) {
    fs.copyFileSync(path.join(siteDir, file), path.join(copy, file));
  }
  const server = await startServer(copy, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const context = await browser.newContext({viewport: {width: 1000, height: 800}});
  const kept = (page) => page.evaluate(async () => {
    const names = await caches.keys();
    const files = {};
    for (const name of names) {
      const cache = await caches.open(name);
      files[name] = (await cache.keys()).map((request) => new URL(request.url).pathname).sort();
    }
    return {names, files, controlled: navigator.serviceWorker.controller !== null};
  });
  try {
    const page = await context.newPage();
    await openAtMainMenu(page, url, {main: pictures.main}, errors);
    await page.evaluate(() => navigator.serviceWorker.ready);
    let cache = await kept(page);
    assert.strictEqual(cache.names.length, 1, `caches: ${cache.names}`);
    const [first] = cache.names;
    assert.match(first, /^thermo-\d+\.\d+\.\d+-[0-9a-f]{16}$/, 'the cache is not named for the version');
    const siteFiles = fs.readdirSync(siteDir).filter((file) => file !== 'service-worker.js');
    assert.deepStrictEqual(cache.files[first], ['/', ...siteFiles.map((file) => '/' + file)].sort(),
                           'the cache does not keep the site\'s files');

    // The network gone: the page opens from the kept files.
    await context.setOffline(true);
    await page.reload();
    await loadExpected(page, {main: pictures.main});
    await expectPicture(page, 'main');
    assert((await kept(page)).controlled, 'offline, the page is not served by its worker');
    await context.setOffline(false);

    // A new version (other files): its worker keeps them under its own name, the old cache goes.
    const style = path.join(copy, 'page.css');
    fs.appendFileSync(style, '\n/* a new version */\n');
    const worker = path.join(copy, 'service-worker.js');
    fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(first, first.replace(/-[0-9a-f]{16}$/, '-0123456789abcdef')));
    await page.reload();
    for (let tries = 0; tries < 100; ++tries) {
      cache = await kept(page);
      if (cache.names.length === 1 && cache.names[0] !== first) break;
      await page.waitForTimeout(100);
    }
    assert(cache.names.length === 1 && cache.names[0] !== first,
           `after a new version the caches are ${cache.names}`);
    const styleKept = await page.evaluate(async (name) =>
                                            (await (await caches.open(name)).match('page.css')).text(),
                                          cache.names[0]);
    assert(styleKept.includes('a new version'),
           `the new version's cache (${cache.names}) kept the old files: ${styleKept.slice(-80)}`);
    await page.close();

    // From disk: the main menu, with no worker.
    const local = await context.newPage();
    await openAtMainMenu(local, 'file://' + path.resolve(siteDir, 'index.html'),
                         {main: pictures.main}, errors);
    assert.strictEqual(await local.evaluate(() => !!(navigator.serviceWorker &&
                                                     navigator.serviceWorker.controller)),
                       false, 'a worker serves the page opened from disk');
  } finally {
    await context.close();
    server.close();
  }
}

// A new version served: the first load after it shows it, or says that it is ready with a
// button that loads it.
async function checkUpdate(browser, pictures, errors) {
  const copy = fs.mkdtempSync(path.join(scratchDir, 'update-'));
  for (const file of fs.readdirSync(siteDir)) {
    fs.copyFileSync(path.join(siteDir, file), path.join(copy, file));
  }
  const server = await startServer(copy, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const context = await browser.newContext({viewport: {width: 1000, height: 800}});
  const heading = (page) => page.locator('h1').textContent();
  try {
    // Version A, kept by its worker.
    let page = await context.newPage();
    await openAtMainMenu(page, url, {main: pictures.main}, errors);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    assert.strictEqual(await page.locator('#update').count(), 0,
                       'a first visit says that a new version is ready');
    await page.close();

    // Version B: another heading, and a worker with another cache name, as a build makes it.
    const index = path.join(copy, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8')
                                .replace('<h1>Thermodynamics</h1>', '<h1>Thermodynamics B</h1>'));
    const worker = path.join(copy, 'service-worker.js');
    fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8')
                                 .replace(/(thermo-[0-9.]+-)[0-9a-f]{16}/, '$1fedcba9876543210'));

    // One load: the new version, or the notice.
    page = await context.newPage();
    await openAtMainMenu(page, url, {main: pictures.main}, errors);
    const shown = await Promise.race([
      page.waitForFunction(() => document.querySelector('h1').textContent.endsWith(' B'),
                           null, {timeout: 10000}).then(() => 'new version'),
      page.locator('#update').waitFor({state: 'visible', timeout: 10000}).then(() => 'notice'),
    ]).catch(() => 'neither');
    console.log(`measured: first load after an update: ${shown} ` +
                `(heading "${(await heading(page)).trim()}")`);
    assert.notStrictEqual(shown, 'neither', 'the first load after an update shows the old ' +
                                            'version and says nothing');
    if (shown === 'notice') {
      const notice = page.locator('#update');
      assert.match(await notice.textContent(), /new version/);
      assert.strictEqual(await notice.getAttribute('role'), 'status');
      const button = page.locator('#update-load');
      const box = await button.boundingBox();
      assert(box.width >= 44 && box.height >= 44, `"Load it" is ${box.width}x${box.height}`);
      await Promise.all([page.waitForEvent('load'), button.click()]);
      await page.waitForFunction(() => window.__expected && true);
      await loadExpected(page, {main: pictures.main});
      await expectPicture(page, 'main');
      assert.strictEqual((await heading(page)).trim(), 'Thermodynamics B',
                         'the notice\'s button did not load the new version');
      assert.strictEqual(await page.locator('#update').count(), 0,
                         'the new version still says that a new version is ready');
    }
    await page.close();
  } finally {
    await context.close();
    server.close();
  }
}

run().then(
    () => console.log('browser test: 1 passed, 0 failed'),
    (error) => {
      console.error(`browser test: ${error.stack || error}`);
      console.log('browser test: 0 passed, 1 failed');
      process.exit(1);
    });
