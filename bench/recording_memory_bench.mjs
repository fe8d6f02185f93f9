// The application's resident memory while it records a 1920 × 1080 display at 30 frames a second
// with the whole screen moving (ffplay showing a test pattern full screen on the bench's own X
// server): its resident size before the recording and its peak during ten seconds of it, sampled
// every 100 ms, with the machine's load beside them. Fails when the peak passes 250 MB.
// Usage: node bench/recording_memory_bench.mjs [seconds, default 10]
import { execFile, spawn } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { loadavg } from 'node:os';
import { setTimeout as delay } from 'node:timers/promises';
import { promisify } from 'node:util';
import { invokeAsWindow } from '../e2e/support/editor_page.js';
import { openMainPage } from '../e2e/support/main_page.js';
import { startXvfb } from '../e2e/support/xvfb.js';

const run = promisify(execFile);
const seconds = Number(process.argv[2] ?? 10);
const MOST_RESIDENT_MB = 250;

// The application is this process's child; its id is read from the process table.
async function applicationPid() {
  const { stdout } = await run('ps', ['-o', 'pid=,comm=', '--ppid', String(process.pid)]);
  const line = stdout.split('\n').find((row) => row.trim().endsWith('vantorix'));
  if (!line) throw new Error('the application process was not found');
  return Number(line.trim().split(/\s+/)[0]);
}

async function residentMegabytes(pid) {
  const status = await readFile(`/proc/${pid}/status`, 'utf8');
  const kilobytes = Number(/VmRSS:\s+(\d+)/.exec(status)[1]);
  return kilobytes / 1024;
}

const xvfb = await startXvfb({ width: 1920, height: 1080 });
const pattern = spawn(
  'ffplay',
  ['-loglevel', 'error', '-fs', '-f', 'lavfi', '-i', 'testsrc2=size=1920x1080:rate=30', '-an'],
  { env: { ...process.env, DISPLAY: xvfb.display }, stdio: 'ignore' },
);
let main;
try {
  main = await openMainPage({ env: { DISPLAY: xvfb.display } });
  const pid = await applicationPid();
  const idle = await residentMegabytes(pid);
  const loadBefore = loadavg()[0];
  await invokeAsWindow(main.page, 'start_recording', { options: { microphone: false } });
  let peak = 0;
  const until = performance.now() + seconds * 1000;
  while (performance.now() < until) {
    peak = Math.max(peak, await residentMegabytes(pid));
    await delay(100); // the sampling period of the figure, not a wait for a condition
  }
  const stopped = await invokeAsWindow(main.page, 'stop_recording', {});
  console.log(
    JSON.stringify({
      idle_mb: Math.round(idle),
      recording_peak_mb: Math.round(peak),
      limit_mb: MOST_RESIDENT_MB,
      duration_ms: stopped.durationMs,
      load_1min_before: loadBefore,
      load_1min_after: loadavg()[0],
    }),
  );
  if (peak > MOST_RESIDENT_MB) {
    console.error(`recording_memory_bench: ${Math.round(peak)} MB resident while recording, more than ${MOST_RESIDENT_MB}`);
    process.exitCode = 1;
  }
} finally {
  await main?.close();
  pattern.kill('SIGKILL');
  await xvfb.stop();
}
