import { mkdir, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { projectRecord } from './library_fixture.js';
import { makeVideo } from './media.js';

/**
 * A recording laid out as the recorder leaves it: `screen.mp4` with sound (and `camera.mp4` for a
 * screen-and-camera recording), a cursor log, and no edit yet; with `words` ([text, startMs,
 * endMs] rows) a finished word-timed `transcript.json` in one segment per `segmentBreaks` start;
 * with `script` the teleprompter script record.
 */
export async function writeRecording(
  libraryDir,
  id,
  { title = 'Product walkthrough', seconds = 6, camera = null, size = '1280x720', editState = undefined, words = undefined, segmentBreaks = [], script = undefined } = {},
) {
  const dir = join(libraryDir, `${id}.vantorix`);
  await mkdir(dir, { recursive: true });
  // A key frame every two seconds, as the recorder writes them.
  await makeVideo(join(dir, 'screen.mp4'), { source: 'testsrc2', size, seconds, audio: true, extra: ['-g', '60'] });
  const [width, height] = size.split('x').map(Number);
  const files = { screen: 'screen.mp4', camera: null, cursor: 'cursor.json', thumbnail: null };
  if (camera === 'good') {
    await makeVideo(join(dir, 'camera.mp4'), { source: 'mandelbrot', size: '480x480', seconds });
    files.camera = 'camera.mp4';
  } else if (camera === 'broken') {
    await writeFile(join(dir, 'camera.mp4'), 'not a video');
    files.camera = 'camera.mp4';
  }
  await writeFile(join(dir, 'cursor.json'), JSON.stringify({ clicks: [], samples: [] }));
  const record = projectRecord(id, {
    title,
    mode: camera === null ? 'screen' : 'screen_camera',
    durationMs: seconds * 1000,
    width,
    height,
    files,
  });
  if (editState !== undefined) record.editState = editState;
  if (script !== undefined) record.script = script;
  if (words !== undefined) {
    record.transcript = { status: 'done', engine: 'whisper-base', language: 'en', wordCount: words.length, updatedAt: 1 };
    await writeFile(join(dir, 'transcript.json'), JSON.stringify(transcriptFile(words, segmentBreaks, seconds * 1000)));
  }
  await writeFile(join(dir, 'project.json'), JSON.stringify(record, null, 2));
  return { dir, file: join(dir, 'project.json') };
}

/** A word-timed transcript file of [text, startMs, endMs] rows, a new segment at each break. */
function transcriptFile(words, segmentBreaks, durationMs) {
  const starts = [0, ...segmentBreaks];
  const segments = starts.map((start, i) => {
    const said = words.filter(([, from]) => from >= start && (i + 1 === starts.length || from < starts[i + 1]));
    return { start: said[0]?.[1] ?? start, end: said.at(-1)?.[2] ?? start, text: said.map(([text]) => text).join(' ') };
  });
  return {
    schema: 'vantorix.desktop.transcript',
    version: 1,
    engine: 'whisper-base',
    language: 'en',
    wordTiming: 'word',
    durationMs,
    segments: segments.filter((segment) => segment.text !== ''),
    words: words.map(([text, start, end]) => ({ text, start, end })),
    createdAt: 1,
  };
}
