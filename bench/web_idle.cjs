// The web page idle in its main menu, in headless Chromium: input polls, yields to the browser
// and main-thread CPU a second, from the device's own counters and DevTools' TaskDuration. With
// several built pages (another version, to compare) they are measured in turn, round by round,
// and the medians printed per page.
//
//   NODE_PATH=build/tests/scratch/web/node/node_modules node bench/web_idle.cjs SITE_DIR... \
//       [--rounds N] [--seconds S]
//
// playwright-core comes from the browser test's folder (tests/web, installed there by the test);
// Chromium from PATH or CHROMIUM.
'use strict';

const fs = require('fs');
const path = require('path');
const {chromium} = require('playwright-core');
const {startServer} = require('../web/serve.cjs');
const {findChromium, median} = require('./browser_tools.cjs');

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  if (at < 0) return fallback;
  const value = Number(args[at + 1]);
  args.splice(at, 2);
  return value;
};
const rounds = option('--rounds', 3);
const seconds = option('--seconds', 5);
const sites = args;
if (sites.length === 0) {
  console.error('usage: node bench/web_idle.cjs SITE_DIR... [--rounds N] [--seconds S]');
  process.exit(2);
}

async function measure(browser, url) {
  const page = await browser.newPage({viewport: {width: 1000, height: 800}});
  await page.goto(url);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module._thermo_web_input_polls &&
                                   Module._thermo_web_input_polls() > 0);
  await page.waitForTimeout(2000);  // past start-up and the first frames
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const metric = (metrics, name) => metrics.find((m) => m.name === name).value;
  const counters = () => page.evaluate(() => ({
    polls: Module._thermo_web_input_polls(),
    yields: Module.thermoYields(),
  }));
  const before = (await cdp.send('Performance.getMetrics')).metrics;
  const start = await counters();
  await page.waitForTimeout(seconds * 1000);
  const after = (await cdp.send('Performance.getMetrics')).metrics;
  const end = await counters();
  await page.close();
  const elapsed = metric(after, 'Timestamp') - metric(before, 'Timestamp');
  return {
    cpu: 100 * (metric(after, 'TaskDuration') - metric(before, 'TaskDuration')) / elapsed,
    polls: (end.polls - start.polls) / elapsed,
    yields: (end.yields - start.yields) / elapsed,
  };
}

(async () => {
  const servers = await Promise.all(sites.map((site) => startServer(site, 0)));
  const urls = servers.map((s) => `http://127.0.0.1:${s.address().port}/`);
  const browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking'],
  });
  const results = sites.map(() => []);
  try {
    for (let round = 0; round < rounds; ++round) {
      for (let i = 0; i < sites.length; ++i) {
        const r = await measure(browser, urls[i]);
        results[i].push(r);
        console.log(`${sites[i]} round ${round + 1}: ${r.cpu.toFixed(2)} % of one core, ` +
                    `${r.polls.toFixed(1)} input polls/s, ${r.yields.toFixed(1)} yields/s`);
      }
    }
  } finally {
    await browser.close();
    servers.forEach((s) => s.close());
  }
  sites.forEach((site, i) => {
    const pick = (key) => median(results[i].map((r) => r[key]));
    console.log(`${site}: median of ${rounds}: ${pick('cpu').toFixed(2)} % of one core, ` +
                `${pick('polls').toFixed(1)} input polls/s, ${pick('yields').toFixed(1)} yields/s`);
  });
})().catch((error) => {
  console.error(`web_idle: ${error.message}`);
  process.exit(1);
});
