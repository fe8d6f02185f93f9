import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { open, readdir } from 'node:fs/promises';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { after, before, describe, it } from 'node:test';
import { setTimeout as delay } from 'node:timers/promises';
import { startApplication } from './support/application.js';
import { showDesktopPicture } from './support/desktop_picture.js';
import { probeFile } from './support/ffprobe.js';
import { PlayedLibraryWindow } from './support/library_window.js';
import { startXvfb } from './support/xvfb.js';

const run = promisify(execFile);

// The most of a recording that a process killed mid-way may lose: what the encoder holds back
// and what the file has not been given yet.
const MOST_LOST_MS = 1_100;
const PNG_END = Buffer.from([0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82]);

/** What ffmpeg says while decoding every packet of the file; nothing when it decodes whole. */
async function decodingComplaints(path) {
  const { stderr } = await run('ffmpeg', ['-v', 'error', '-nostdin', '-i', path, '-f', 'null', '-'], { maxBuffer: 16 * 1024 * 1024 });
  return stderr.trim();
}

/** Whether the file ends with a PNG's closing chunk, as only a PNG written to its end does. */
async function endsLikeAPng(path) {
  const file = await open(path, 'r');
  try {
    const { size } = await file.stat();
    if (size < PNG_END.length) return false;
    const tail = Buffer.alloc(PNG_END.length);
    await file.read(tail, 0, tail.length, size - tail.length);
    return tail.equals(PNG_END);
  } finally {
    await file.close();
  }
}

/** Calls take_screenshot back to back on `lanes` chains until the process stops answering. */
function shootUntilKilled(window, source, lanes) {
  let taken = 0;
  const lane = async (index) => {
    for (let n = 0; ; n += 1) {
      try {
        await window.invoke('take_screenshot', { source, name: `Burst ${index}-${n}` });
      } catch {
        return; // the process is gone, as the test intends
      }
      taken += 1;
    }
  };
  const ended = Promise.all(Array.from({ length: lanes }, (_, index) => lane(index)));
  return { ended, taken: () => taken };
}

describe('captures cut off by a killed process', () => {
  let xvfb;
  let picture;
  const env = () => ({ DISPLAY: xvfb.display });

  before(async () => {
    xvfb = await startXvfb({ width: 1280, height: 800 });
    picture = await showDesktopPicture(xvfb.display, { noisy: true });
  });
  after(async () => {
    await picture?.stop();
    await xvfb?.stop();
  });

  it('keeps all but the last second of a recording killed 3 to 5 s in, and the kept file decodes whole', async () => {
    for (const killAfterMs of [3_000, 3_600, 4_300, 5_000]) {
      const first = await startApplication({ env: env() });
      let second = null;
      try {
        const window = await PlayedLibraryWindow.open(first.mainUrl);
        const started = await window.invoke('start_recording', { options: { microphone: false } });
        // Counted from the answer: the start waits for the first frame, so the capture ran at least this long.
        const answered = performance.now();
        await delay(killAfterMs - (performance.now() - answered)); // the length of the recording under test
        const recordedMs = performance.now() - answered;
        await first.kill();
        window.close();

        second = await startApplication({ env: env(), after: first });
        const reopened = await PlayedLibraryWindow.open(second.mainUrl);
        const project = (await reopened.invoke('list_projects')).find((listed) => listed.id === started.id);
        reopened.close();
        assert.equal(project?.status, 'ready', `killed after ${killAfterMs} ms: ${JSON.stringify(project)}`);
        const file = join(started.dir, project.files.screen);
        const probed = await probeFile(file);
        const lostMs = recordedMs - probed.durationMs;
        assert.ok(lostMs <= MOST_LOST_MS, `killed after ${killAfterMs} ms: ${Math.round(lostMs)} ms of ${Math.round(recordedMs)} lost`);
        assert.ok(Math.abs(probed.durationMs - project.durationMs) < 100, `${probed.durationMs} ms against ${project.durationMs} ms`);
        assert.equal(probed.brand, 'isom', 'an ordinary MP4 once recovered');
        const times = probed.frames.map((frame) => frame.timeMs);
        assert.ok(times.length > 0);
        const backwards = times.findIndex((time, index) => index > 0 && !(time > times[index - 1]));
        assert.equal(backwards, -1, `killed after ${killAfterMs} ms: frame ${backwards} at ${times[backwards]} ms after ${times[backwards - 1]} ms`);
        assert.equal(await decodingComplaints(file), '', `killed after ${killAfterMs} ms`);
      } finally {
        if (second !== null) await second.stop();
        else await first.stop();
      }
    }
  });

  it('lists only whole screenshots after a kill during back-to-back captures, and leaves nothing else', async () => {
    for (const killAfterMs of [300, 800, 1_500]) {
      const first = await startApplication({ env: env() });
      let second = null;
      try {
        const window = await PlayedLibraryWindow.open(first.mainUrl);
        const [display] = await window.invoke('list_displays');
        const burst = shootUntilKilled(window, { kind: 'display', displayId: display.id }, 3);
        await delay(killAfterMs); // the moment of the kill under test
        await first.kill();
        await burst.ended;
        window.close();

        second = await startApplication({ env: env(), after: first });
        const reopened = await PlayedLibraryWindow.open(second.mainUrl);
        const listed = await reopened.invoke('list_screenshots');
        reopened.close();
        assert.ok(listed.length >= burst.taken(), `${listed.length} listed, ${burst.taken()} answered`);
        for (const shot of listed) {
          assert.ok(shot.sizeBytes > 0 && (await endsLikeAPng(shot.path)), `killed after ${killAfterMs} ms: ${shot.fileName} is cut`);
          assert.deepEqual([shot.width, shot.height], [1280, 800], shot.fileName);
        }
        const folder = join(second.libraryDir, 'Screenshots');
        assert.deepEqual((await readdir(folder)).sort(), listed.map((shot) => shot.fileName).sort(), `killed after ${killAfterMs} ms`);
      } finally {
        if (second !== null) await second.stop();
        else await first.stop();
      }
    }
  });
});
