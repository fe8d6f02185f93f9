import { spawn } from 'node:child_process';

/**
 * A private X server on a display number it picks itself; `stop` ends it. It keeps its state when
 * its last client goes (monitors a test set up stay), as a desktop's server does.
 */
export async function startXvfb({ width = 640, height = 480 } = {}) {
  const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp', '-br', '-noreset'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  const display = await new Promise((done, fail) => {
    let text = '';
    server.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.endsWith('\n')) done(`:${text.trim()}`);
    });
    server.once('error', fail);
    server.once('exit', (code) => fail(new Error(`Xvfb ended with ${code} before it was ready`)));
  });
  return {
    display,
    stop: async () => {
      const ended = new Promise((done) => server.once('exit', done));
      server.kill('SIGTERM');
      await ended;
    },
  };
}
