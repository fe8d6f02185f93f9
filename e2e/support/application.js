import { spawn } from 'node:child_process';
import { mkdir, mkdtemp, readFile, rm } from 'node:fs/promises';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { waitFor } from './deadline.js';

const repository = resolve(import.meta.dirname, '..', '..');

/** The built application: VANTORIX_EXECUTABLE, else the release build of this checkout. */
export function executablePath() {
  return process.env.VANTORIX_EXECUTABLE ?? join(repository, 'build', 'release', 'vantorix');
}

/** A port nothing listens on right now. */
export async function freePort() {
  const server = createServer();
  await new Promise((done, fail) => server.once('error', fail).listen(0, '127.0.0.1', done));
  const { port } = server.address();
  await new Promise((done) => server.close(done));
  return port;
}

async function hostLogLines(file) {
  let text;
  try {
    text = await readFile(file, 'utf8');
  } catch (error) {
    if (error.code === 'ENOENT') return [];
    throw error;
  }
  // The last line may still be being written; only complete lines count.
  return text
    .split('\n')
    .slice(0, -1)
    .map((line) => JSON.parse(line));
}

/**
 * Starts `vantorix --headless` with a home and XDG folders of its own on a port of its own, and waits
 * for the host log to announce the server and the main window. `env` adds variables (a DISPLAY, a
 * sound server, the update settings); `executable` runs another file than the build's (a copy an update may
 * replace); `after` is an earlier run, ended by `kill`, whose home and folders this one starts on.
 */
export async function startApplication({ executable = executablePath(), env = {}, after = null } = {}) {
  const scratch = after?.scratch ?? (await mkdtemp(join(tmpdir(), 'vantorix-e2e-')));
  const folders = Object.fromEntries(
    ['home', 'config', 'data', 'cache', 'state', 'runtime'].map((name) => [name, join(scratch, name)]),
  );
  await Promise.all(Object.values(folders).map((folder) => mkdir(folder, { mode: 0o700, recursive: true })));
  // Each run has a log of its own: a restart must not take the last run's lines for its own.
  const hostLog = join(scratch, after === null ? 'host.log' : `host-${after.run + 1}.log`);
  const run = after === null ? 0 : after.run + 1;

  const child = spawn(executable, ['--headless', '--host-log', hostLog], {
    env: {
      PATH: process.env.PATH,
      HOME: folders.home,
      XDG_CONFIG_HOME: folders.config,
      XDG_DATA_HOME: folders.data,
      XDG_CACHE_HOME: folders.cache,
      XDG_STATE_HOME: folders.state,
      XDG_RUNTIME_DIR: folders.runtime,
      // The application picks a free port itself and names it in the host log, so that tests
      // running side by side never race for one.
      VANTORIX_UI_PORT: '0',
      ...env,
    },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let output = '';
  child.stdout.on('data', (chunk) => (output += chunk));
  child.stderr.on('data', (chunk) => (output += chunk));
  const exited = new Promise((done) => {
    child.once('exit', (code, signal) => done({ code, signal }));
    child.once('error', (error) => done({ error: error.message }));
  });
  let exit = null;
  void exited.then((status) => (exit = status));

  let ready = null;
  // Ends the process as a crash would, leaving its folders for the next run.
  const kill = async () => {
    child.kill('SIGKILL');
    await exited;
  };
  // Asks the way the desktop would, through the control endpoint; a process that does not end in
  // time is killed so that a failing run still cleans up.
  const stop = async () => {
    if (exit === null && ready !== null) {
      await fetch(`http://127.0.0.1:${ready.port}/_host/exit`, {
        method: 'POST',
        headers: { 'X-Vantorix-Control': ready.control, 'Content-Type': 'application/json' },
        body: '{}',
      }).catch(() => undefined);
    }
    const killer = setTimeout(() => child.kill('SIGKILL'), exit === null && ready !== null ? 5_000 : 0);
    await exited;
    clearTimeout(killer);
    await rm(scratch, { recursive: true, force: true });
  };

  try {
    const lines = () => {
      if (exit !== null) throw new Error(`vantorix stopped before it was ready (${JSON.stringify(exit)}):\n${output}`);
      return hostLogLines(hostLog);
    };
    ready = await waitFor('the host log to say the server is ready', async () =>
      (await lines()).find((line) => line.op === 'ready'),
    );
    const main = await waitFor('the host log to create the window "main"', async () =>
      (await lines()).find((line) => line.op === 'create' && line.label === 'main'),
    );
    // Tests read and change the library's files: only once the start-up repairs are done.
    await waitFor('the host log to say the setup hook is done', async () =>
      (await lines()).find((line) => line.op === 'setup-done'),
    );
    // What the desktop would send: an act of the automation contract on the control endpoint.
    const control = (act, body) =>
      fetch(`http://127.0.0.1:${ready.port}/_host/${act}`, {
        method: 'POST',
        headers: { 'X-Vantorix-Control': ready.control, 'Content-Type': 'application/json' },
        body: JSON.stringify(body),
      });
    // The first host-log line that `matches`, waited for.
    const hostLine = (what, matches, ms) => waitFor(what, async () => (await lines()).find(matches), ms);
    // The library is the home folder's "Vantorix" (the test home has no videos folder of its own).
    return {
      mainUrl: main.url,
      stop,
      kill,
      scratch,
      run,
      control,
      hostLine,
      home: folders.home,
      dataDir: join(folders.data, 'com.vantorix.desktop'),
      libraryDir: join(folders.home, 'Vantorix'),
      exited,
      // What the process printed so far, for a failure's message.
      output: () => output,
      hostLines: () => hostLogLines(hostLog),
    };
  } catch (error) {
    await stop();
    throw error;
  }
}
