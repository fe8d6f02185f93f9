import { mkdir, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { makeVideo } from './media.js';

/** A project record as the core stores it, with the required keys and the given ones. */
export function projectRecord(id, fields) {
  const now = Date.now();
  return {
    schema: 'vantorix.desktop.project',
    version: 1,
    id,
    title: 'Untitled',
    createdAt: now,
    updatedAt: now,
    mode: 'screen',
    status: 'ready',
    durationMs: 0,
    width: 0,
    height: 0,
    files: { screen: null, camera: null, cursor: null, thumbnail: null },
    editState: null,
    zoomEffects: [],
    editRevision: 0,
    published: null,
    publishStatus: null,
    publishError: null,
    publishingRevision: null,
    cloud: null,
    failure: null,
    pausedRanges: [],
    ...fields,
  };
}

/**
 * Writes a project folder into the library: its record and, when `video` names a test source,
 * a screen video made by ffmpeg.
 */
export async function writeProject(libraryDir, id, fields, video) {
  const dir = join(libraryDir, `${id}.vantorix`);
  await mkdir(dir, { recursive: true });
  const record = projectRecord(id, fields);
  if (video !== undefined) {
    await makeVideo(join(dir, 'screen.mp4'), { source: video, seconds: 2 });
    record.files = { ...record.files, screen: 'screen.mp4' };
  }
  await writeFile(join(dir, 'project.json'), JSON.stringify(record, null, 2));
  return dir;
}
