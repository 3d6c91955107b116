// The web page's size and how soon its main menu is complete, in headless Chromium, for one or
// more built sites side by side (another version, to compare): the bytes of the site's files
// (and thermo.js gzipped), and the time of the last frame put on the picture before the program
// first waits for input in the main menu, from the page's start of loading (performance.now(),
// as the browser test measures it). Each round loads every site once, in turn, each load the first
// in a browser of its own (nothing cached, no service worker, as the browser test's first load);
// the medians are printed per site.
//
//   NODE_PATH=build/tests/scratch/web/node/node_modules node bench/web_load.cjs SITE_DIR... \
//       [--rounds N]
//
// playwright-core comes from the browser test's folder (tests/web, installed there by the test);
// Chromium from PATH or CHROMIUM.
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {chromium} = require('playwright-core');
const {startServer} = require('../web/serve.cjs');
const {findChromium, median} = require('./browser_tools.cjs');

const args = process.argv.slice(2);
const at = args.indexOf('--rounds');
const rounds = at >= 0 ? Number(args.splice(at, 2)[1]) : 9;
const sites = args;
if (sites.length === 0) {
  console.error('usage: node bench/web_load.cjs SITE_DIR... [--rounds N]');
  process.exit(2);
}

function sizes(site) {
  let total = 0;
  for (const name of fs.readdirSync(site)) total += fs.statSync(path.join(site, name)).size;
  const program = fs.readFileSync(path.join(site, 'thermo.js'));
  return {total, program: program.length, gzipped: zlib.gzipSync(program, {level: 9}).length};
}

function instrument() {
  window.__presents = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function(...a) {
    if (this.canvas.id === 'screen') window.__presents.push(performance.now());
    return put.apply(this, a);
  };
}

async function measure(url) {
  const browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  const context = await browser.newContext({viewport: {width: 1000, height: 800},
                                            serviceWorkers: 'block'});
  const page = await context.newPage();
  await page.addInitScript(instrument);
  await page.goto(url);
  await page.waitForFunction(() => typeof Module !== 'undefined' &&
                                   Module._thermo_web_input_waits &&
                                   Module._thermo_web_input_waits() > 0);
  const ms = await page.evaluate(() => window.__presents[window.__presents.length - 1]);
  await browser.close();
  return ms;
}

(async () => {
  const servers = await Promise.all(sites.map((site) => startServer(site, 0)));
  const urls = servers.map((s) => `http://127.0.0.1:${s.address().port}/`);
  const results = sites.map(() => []);
  try {
    for (let round = 0; round < rounds; ++round) {
      for (let i = 0; i < sites.length; ++i) results[i].push(await measure(urls[i]));
    }
  } finally {
    servers.forEach((s) => s.close());
  }
  sites.forEach((site, i) => {
    const s = sizes(site);
    console.log(`${site}: ${s.total} bytes in all (${(s.total / 1024).toFixed(0)} KiB), ` +
                `thermo.js ${s.program} bytes, ${s.gzipped} gzipped; main menu complete ` +
                `${median(results[i]).toFixed(0)} ms after the page began loading (median of ` +
                `${rounds}: ${results[i].map((ms) => ms.toFixed(0)).join(' ')})`);
  });
})().catch((error) => {
  console.error(`web_load: ${error.message}`);
  process.exit(1);
});
