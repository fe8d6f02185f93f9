import { spawn, execFile } from 'node:child_process';
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { waitFor } from './deadline.js';

const run = promisify(execFile);

/**
 * A D-Bus session bus of the test's own with Debian's gnome-keyring on it, unlocked with a
 * password given on standard input: the desktop's Secret Service, without touching the machine's.
 * `environment` names the bus for the application and for secret-tool.
 */
export async function startSecretService() {
  const folder = await mkdtemp(join(tmpdir(), 'vantorix-keyring-'));
  const runtime = join(folder, 'runtime');
  await mkdir(runtime, { mode: 0o700 });
  const base = { PATH: process.env.PATH, HOME: folder, XDG_DATA_HOME: join(folder, 'data'), XDG_RUNTIME_DIR: runtime };
  const bus = spawn('dbus-daemon', ['--session', '--nofork', '--print-address=1', `--address=unix:path=${join(runtime, 'bus')}`], {
    env: base,
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  let printed = '';
  bus.stdout.on('data', (chunk) => (printed += chunk));
  const address = await waitFor('the bus address', () => (printed.includes('\n') ? printed.split('\n')[0] : undefined));
  const environment = { ...base, DBUS_SESSION_BUS_ADDRESS: address };
  const keyring = spawn('gnome-keyring-daemon', ['--foreground', '--unlock', '--components=secrets'], {
    env: environment,
    stdio: ['pipe', 'ignore', 'ignore'],
  });
  keyring.stdin.end('keyring-password');
  // The name must be ours before anything asks for it, or the bus would start a locked daemon.
  await waitFor(
    'gnome-keyring on the private bus',
    async () => {
      const { stdout } = await run(
        'dbus-send',
        ['--session', '--dest=org.freedesktop.DBus', '--print-reply', '/org/freedesktop/DBus',
          'org.freedesktop.DBus.NameHasOwner', 'string:org.freedesktop.secrets'],
        { env: environment },
      ).catch(() => ({ stdout: '' }));
      return stdout.includes('boolean true') ? true : undefined;
    },
    30_000,
  );
  return {
    environment,
    /** The secret of the item, or null when there is none. */
    async lookup(attributes) {
      const args = ['lookup', ...Object.entries(attributes).flat()];
      const result = await run('secret-tool', args, { env: environment }).catch((error) => error);
      return result.code === undefined && result.stdout !== '' ? result.stdout : null;
    },
    async close() {
      keyring.kill();
      bus.kill();
      await rm(folder, { recursive: true, force: true });
    },
  };
}
