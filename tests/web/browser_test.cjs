// The web page in a real browser: Debian's Chromium, headless, driven by playwright-core, against
// the built page served on localhost.
//
//   node browser_test.cjs SITE_DIR THERMO_SCRIPT SCRATCH_DIR
//
// The pictures the page must show are made first by thermo-script (the headless device draws
// the same pixels), and the picture canvas is compared with them exactly; the pointer is drawn on
// a canvas of its own, so it never gets in the way. Checked, in one walk through the program:
// - the page's files together stay under 1 MB, and the main menu is drawn within 1 s of loading;
// - idle in the main menu: input polls keep the desktop's 150 a second with few yields to the
//   browser, no frame is shown again (nothing changed) and little CPU is used;
// - F1 opens the help box and a key closes it; F1 and the arrows are kept from the browser and
//   the page never scrolls;
// - a digit opens its menu, with the click tone's two pitches 15 ms apart on the audio clock;
// - a mouse click opens the line under the pointer;
// - the keys into the Maxwell experiment, where the molecules move at the desktop's pace with
//   at most one yield per animation frame;
// - Esc back to the main menu and out: the closing line, and starting again draws the menu.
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

const kPageBudgetBytes = 1000 * 1000;
const kMainMenuBudgetMs = 1000;
const kPollsPerSecond = 150;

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
  ['maxwell_back', 'key Enter\nwait 30\nkey Esc'],
  ['statistical_back', 'key Esc'],
  ['main_on_statistical', 'key Esc'],
];

function makeExpectedPictures() {
  fs.mkdirSync(scratchDir, {recursive: true});
  const lines = [];
  for (const [name, action] of kSteps) {
    if (action) lines.push(action);
    lines.push(`snap ${path.join(scratchDir, name + '.png')}`);
  }
  const scriptFile = path.join(scratchDir, 'expected.script');
  fs.writeFileSync(scriptFile, lines.join('\n') + '\n');
  // The script ends with the program still running: exit code 3.
  childProcess.spawnSync(thermoScript, [scriptFile], {stdio: 'ignore', timeout: 60000});
  const pictures = {};
  for (const [name] of kSteps) {
    const file = path.join(scratchDir, name + '.png');
    assert(fs.existsSync(file), `thermo-script made no ${name}.png`);
    pictures[name] = 'data:image/png;base64,' + fs.readFileSync(file).toString('base64');
  }
  return pictures;
}

// --- In the page -----------------------------------------------------------------------------------

// Runs before the page's own scripts: notes when frames are put on the picture canvas and the
// speaker's frequency changes.
function instrumentPage() {
  window.__presents = [];
  window.__frequencies = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function(...args) {
    if (this.canvas.id === 'screen') window.__presents.push(performance.now());
    return put.apply(this, args);
  };
  const setValue = AudioParam.prototype.setValueAtTime;
  AudioParam.prototype.setValueAtTime = function(value, time) {
    if (this.defaultValue === 440) window.__frequencies.push([value, time]);  // an oscillator's
    return setValue.call(this, value, time);
  };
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

// Waits until the picture canvas shows the expected picture exactly, then until the program
// waits for input: a page is shown as soon as the program yields, which may be in a tone's
// delay before the keyboard flush that ends the drawing, and a key sent then would be flushed.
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

// --- The walk --------------------------------------------------------------------------------------

async function run() {
  const bytes = pageBytes();
  console.log(`measured: page files ${bytes} bytes (${(bytes / 1024).toFixed(0)} KiB)`);
  assert(bytes < kPageBudgetBytes, `the page's files take ${bytes} bytes, over 1 MB`);

  const pictures = makeExpectedPictures();
  const server = await startServer(siteDir, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  const browser = await chromium.launch({executablePath: findChromium(), headless: true, args});
  const errors = [];
  try {
    const page = await browser.newPage({viewport: {width: 1000, height: 800}});
    page.on('pageerror', (error) => errors.push(error.message));
    await page.addInitScript(instrumentPage);

    // Loading: the main menu within 1 s.
    await page.goto(url);
    await loadExpected(page, pictures);
    await expectPicture(page, 'main');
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
    assert(Math.abs(idle.pollsPerSecond - kPollsPerSecond) < 0.1 * kPollsPerSecond,
           `idle polls at ${idle.pollsPerSecond}/s`);
    assert(idle.yieldsPerSecond < 40, `idle, the program yields ${idle.yieldsPerSecond} times a second`);
    assert.strictEqual(idle.presents, 0, 'unchanged pixels were shown again');
    assert(idle.cpuPercent < 25, `idle main menu uses ${idle.cpuPercent} % CPU`);

    // F1 and the help box; keys kept from the browser; no scrolling.
    assert.strictEqual(await pressKept(page, 'F1'), true, 'F1 went to the browser');
    await expectPicture(page, 'help');
    // Each key waits for the picture it leads to: keys typed ahead of the program are dropped
    // by its keyboard flushes, as they were on the old machines.
    for (const [key, picture] of [['Escape', 'main_after_help'], ['ArrowDown', 'main_down'],
                                  ['ArrowUp', 'main_up']]) {
      assert.strictEqual(await pressKept(page, key), true, `${key} went to the browser`);
      await expectPicture(page, picture);
    }
    assert.strictEqual(await page.evaluate(() => window.scrollY), 0, 'the page scrolled');

    // A digit opens its menu, with the click tone.
    const tonesBefore = await page.evaluate(() => window.__frequencies.length);
    await page.keyboard.press('2');
    await expectPicture(page, 'gases');
    const tones = (await page.evaluate(() => window.__frequencies)).slice(tonesBefore);
    const highAt = tones.findIndex(([f]) => f === 1000);
    const high = tones[highAt];
    const low = tones[highAt + 1];
    assert(high && low && low[0] === 500, `no click tone: ${JSON.stringify(tones)}`);
    const gapMs = (low[1] - high[1]) * 1000;
    console.log(`measured: click tone's pitches ${gapMs.toFixed(1)} ms apart on the audio clock`);
    assert(Math.abs(gapMs - 15) < 1, `click tone's halves ${gapMs} ms apart`);
    await page.keyboard.press('Escape');
    await expectPicture(page, 'main_on_gases');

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
    await page.keyboard.press('Enter');
    await page.waitForTimeout(500);
    const moved = await gasBoxChange(page, 300);
    assert(moved > 50, `the molecules did not move (${moved} pixels changed)`);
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
    await page.keyboard.press('Escape');
    await page.locator('#ended').waitFor({state: 'visible', timeout: 3000});
    assert.strictEqual((await page.locator('#ended p').textContent()).trim(),
                       'The tutorial has ended.');
    assert(await page.locator('#stage').isHidden(), 'the picture is still shown');

    await page.locator('#again').click();
    await page.waitForFunction(() => window.__expected && true);
    await loadExpected(page, {main: pictures.main});
    await expectPicture(page, 'main');
    assert.deepStrictEqual(errors, [], 'errors on the page');
  } finally {
    await browser.close();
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
