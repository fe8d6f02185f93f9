import { spawn } from 'node:child_process';
import { mkdtemp, rm, stat } from 'node:fs/promises';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { waitFor } from './deadline.js';
import { startXvfb } from './xvfb.js';

function run(program, args, env) {
  return new Promise((done, fail) => {
    const child = spawn(program, args, { stdio: 'ignore', env });
    child.once('error', fail);
    child.once('exit', (code) => (code === 0 ? done() : fail(new Error(`${program} ${args.join(' ')} ended with ${code}`))));
  });
}

function accepts(socket) {
  return new Promise((done) => {
    const client = connect(socket);
    client.once('connect', () => {
      client.destroy();
      done(true);
    });
    client.once('error', () => done(false));
  });
}

/**
 * What a recording needs of a desktop: a private X server (Xvfb, which picks its own display) and a
 * private PulseAudio server with a null sink for the system's sound and a tone as the microphone.
 * Pass `env` to the application; `stop` ends both.
 */
export async function startDesktopSession({ width = 1280, height = 800, monitors = [] } = {}) {
  const folder = await mkdtemp(join(tmpdir(), 'vantorix-session-'));
  const xvfb = await startXvfb({ width, height });
  const { display } = xvfb;
  // Monitors side by side on the one screen, as `xrandr --setmonitor` makes them: the first keeps
  // the screen's output, so the screen itself is no monitor of its own any more.
  for (const [index, monitor] of monitors.entries()) {
    const geometry = `${monitor.width}/${Math.round(monitor.width / 4)}x${height}/${Math.round(height / 4)}+${monitor.x}+0`;
    await run('xrandr', ['--setmonitor', monitor.name, geometry, index === 0 ? 'screen' : 'none'], { ...process.env, DISPLAY: display });
  }

  const socket = join(folder, 'native');
  const pulse = spawn(
    'pulseaudio',
    [
      '-n',
      '--daemonize=no',
      '--use-pid-file=no',
      '--exit-idle-time=-1',
      '--disable-shm=yes',
      '--log-level=error',
      '-F',
      '/dev/null',
      `--load=module-native-protocol-unix socket=${socket} auth-anonymous=1`,
      '--load=module-null-sink sink_name=speakers',
      '--load=module-sine-source source_name=tone frequency=440',
    ],
    { stdio: 'ignore', env: { ...process.env, HOME: folder, XDG_RUNTIME_DIR: folder } },
  );
  // The server gives no sign when it is ready: its socket answers once it is.
  await waitFor('pulseaudio to open its socket', async () =>
    (await stat(socket).then(() => true, () => false)) && (await accepts(socket)) ? true : undefined,
  );

  const ended = (child) => new Promise((done) => (child.exitCode !== null ? done() : child.once('exit', done)));
  return {
    env: { DISPLAY: display, PULSE_SERVER: `unix:${socket}` },
    stop: async () => {
      pulse.kill('SIGTERM');
      await ended(pulse);
      await xvfb.stop();
      await rm(folder, { recursive: true, force: true });
    },
  };
}
