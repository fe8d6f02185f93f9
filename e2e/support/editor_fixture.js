import { mkdir, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { projectRecord } from './library_fixture.js';
import { makeVideo } from './media.js';

/**
 * A recording laid out as the recorder leaves it: `screen.mp4` with sound (and `camera.mp4` for a
 * screen-and-camera recording), a cursor log, and no edit yet.
 */
export async function writeRecording(libraryDir, id, { title = 'Product walkthrough', seconds = 6, camera = null, size = '1280x720', editState = undefined } = {}) {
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
  await writeFile(join(dir, 'project.json'), JSON.stringify(record, null, 2));
  return { dir, file: join(dir, 'project.json') };
}
