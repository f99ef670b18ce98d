// A seed replays the same game in the browser build as in the native one: for each case of the table,
// the headless autopilot's --report from node (build/web/astrofray.js) equals the native program's
// field by field, timings aside. Usage: node tests/web/same-report.mjs NATIVE_BINARY WEB_JS
import {execFile} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const [native, webJs] = process.argv.slice(2);
// From the menu through the first bosses; straight into a run before the demon; a shorter career.
const cases = [
  {seed: 1, seconds: 200, args: []},
  {seed: 7, seconds: 120, args: []},
  {seed: 4, seconds: 60, args: ['--scene', 'gameplay', '--stage', '9']},
];
const timings = new Set(['realSeconds', 'frameTimeMs']);

function run(command, args, cwd = undefined) {
  return new Promise((resolve, reject) => {
    execFile(command, args, {maxBuffer: 64 << 20, cwd}, (error, stdout, stderr) => {
      if (error) reject(new Error(`${command} ${args.join(' ')} failed: ${stderr.slice(-2000)}`));
      else resolve(JSON.parse(stdout));
    });
  });
}

// Every path where the two reports differ, with both values.
function differences(a, b, at = '', out = []) {
  if (a && b && typeof a === 'object' && typeof b === 'object' && Array.isArray(a) === Array.isArray(b)) {
    for (const key of new Set([...Object.keys(a), ...Object.keys(b)]))
      if (!timings.has(key)) differences(a[key], b[key], `${at}.${key}`, out);
  } else if (JSON.stringify(a) !== JSON.stringify(b)) {
    out.push(`${at || 'report'}: native ${JSON.stringify(a)}, browser build ${JSON.stringify(b)}`);
  }
  return out;
}

let failed = 0;
for (const c of cases) {
  const options = ['--headless', '--autoplay', '--report', '--seed', String(c.seed), '--seconds', String(c.seconds), ...c.args];
  const saveDir = fs.mkdtempSync(path.join(os.tmpdir(), 'astrofray-native-'));
  try {
    // node 18 and later: 3.1.6's loader reads the .data file only with node's own fetch switched off,
    // and from the working directory.
    const [mine, theirs] = await Promise.all([
      run(native, [...options, '--save-dir', saveDir]),
      run(process.execPath, ['--no-experimental-fetch', path.resolve(webJs), ...options], path.dirname(path.resolve(webJs))),
    ]);
    const found = differences(mine, theirs);
    const name = `seed ${c.seed}, ${c.seconds} s${c.args.length ? ' ' + c.args.join(' ') : ''}`;
    console.log(`${found.length ? 'FAIL' : 'ok  '} ${name}: stage ${mine.stageReached}, score ${mine.score}, ` +
                `${mine.kills} kills, ${mine.frames} frames`);
    for (const d of found.slice(0, 20)) console.log('     ' + d);
    if (found.length) failed++;
  } catch (e) {
    console.log(`FAIL seed ${c.seed}: ${e.message}`);
    failed++;
  } finally {
    fs.rmSync(saveDir, {recursive: true, force: true});
  }
}
process.exit(failed ? 1 : 0);
