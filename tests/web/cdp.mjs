// A small DevTools-protocol client over chromium's --remote-debugging-pipe (NUL-separated JSON on file
// descriptors 3 and 4), so the page tests need nothing but node and Debian's chromium.
import {spawn} from 'node:child_process';

export async function launchChromium({profile, width = 1280, height = 720, extraArgs = []}) {
  const binary = process.env.CHROMIUM || '/usr/bin/chromium';
  const args = [
    '--headless=new', '--remote-debugging-pipe', `--user-data-dir=${profile}`, `--window-size=${width},${height}`,
    // WebGL on SwiftShader inside the browser process: measured here, twice the frames of a separate GPU
    // process (whose hand-offs stall each frame).
    '--no-first-run', '--no-default-browser-check', '--disable-gpu-sandbox', '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader', '--in-process-gpu', '--autoplay-policy=no-user-gesture-required', '--mute-audio',
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding', ...extraArgs,
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // chromium refuses root otherwise
  const child = spawn(binary, args, {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe']});
  let stderr = '';
  child.stderr.on('data', d => { stderr += d; });
  const browser = new Browser(child, () => stderr);
  await browser.send('Browser.getVersion');
  return browser;
}

class Browser {
  constructor(child, stderr) {
    this.child = child;
    this.stderr = stderr;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.exited = new Promise(resolve => child.on('exit', resolve));
    this.child.on('exit', () => {
      for (const {reject} of this.pending.values()) reject(new Error('chromium exited: ' + this.stderr().slice(-2000)));
      this.pending.clear();
    });
    let buffer = '';
    child.stdio[4].on('data', chunk => {
      buffer += chunk;
      let end;
      while ((end = buffer.indexOf('\0')) >= 0) {
        const message = JSON.parse(buffer.slice(0, end));
        buffer = buffer.slice(end + 1);
        this.dispatch(message);
      }
    });
  }

  dispatch(message) {
    if (message.id && this.pending.has(message.id)) {
      const {resolve, reject, method} = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (message.error) reject(new Error(`${method}: ${message.error.message}`));
      else resolve(message.result);
      return;
    }
    for (const listen of this.listeners) listen(message);
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = {id, method, params};
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, {resolve, reject, method});
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  // A page target and its session: commands for it go through page.send(method, params). A page in a
  // window of its own stays visible (drawn, its timers at full rate) beside the others.
  async newPage({newWindow = false} = {}) {
    const {targetId} = await this.send('Target.createTarget', {url: 'about:blank', newWindow});
    const {sessionId} = await this.send('Target.attachToTarget', {targetId, flatten: true});
    const page = {
      targetId,
      send: (method, params) => this.send(method, params, sessionId),
      // The value of a JavaScript expression in the page (promises awaited).
      evaluate: async expression => {
        const r = await this.send('Runtime.evaluate', {expression, returnByValue: true, awaitPromise: true}, sessionId);
        if (r.exceptionDetails) throw new Error('page: ' + (r.exceptionDetails.exception?.description || r.exceptionDetails.text));
        return r.result.value;
      },
      console: [],
    };
    this.listeners.push(m => {
      if (m.sessionId === sessionId && m.method === 'Runtime.consoleAPICalled')
        page.console.push(m.params.args.map(a => a.value ?? a.description ?? '').join(' '));
      if (m.sessionId === sessionId && m.method === 'Runtime.exceptionThrown')
        page.console.push('exception: ' + (m.params.exceptionDetails.exception?.description || m.params.exceptionDetails.text));
    });
    await page.send('Runtime.enable');
    await page.send('Page.enable');
    return page;
  }

  async close() {
    try { await this.send('Browser.close'); } catch { /* already gone */ }
    const timer = setTimeout(() => this.child.kill('SIGKILL'), 10000);
    await this.exited;
    clearTimeout(timer);
  }
}

// Polls `test` (an async function) every 100 ms until it gives a truthy value or `seconds` pass.
export async function waitFor(what, seconds, test) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > until) throw new Error(`timed out after ${seconds} s waiting for ${what}`);
    await new Promise(r => setTimeout(r, 100));
  }
}
