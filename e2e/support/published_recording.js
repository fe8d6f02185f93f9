import { readFile, stat, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { waitFor } from './deadline.js';
import { writeRecording } from './editor_fixture.js';
import { openInEditor } from './editor_page.js';
import { makeVideo } from './media.js';

const readRecord = async (dir) => JSON.parse(await readFile(join(dir, 'project.json'), 'utf8'));

/**
 * A recording of `seconds` at 1280 × 720 opened in the editor with its edit published, as
 * "Publish latest" leaves it: the editor saves the first edit, then `published.mp4` of that
 * revision (encoded with `publishedOptions`) is laid beside it. `patch` changes the record before
 * the editor first opens it. Answers the project folder and the published file's bytes.
 */
export async function openPublishedRecording(app, page, id, { seconds = 3, publishedOptions = [], patch = () => undefined } = {}) {
  const { dir } = await writeRecording(app.libraryDir, id, { seconds, size: '1280x720' });
  const written = await readRecord(dir);
  patch(written);
  await writeFile(join(dir, 'project.json'), JSON.stringify(written, null, 2));
  await page.reload();
  await openInEditor(page, id);
  const edited = await waitFor('the first edit to be saved', async () => {
    const record = await readRecord(dir);
    return record.editState !== null ? record : undefined;
  });
  await page.locator('[data-save-state="saved"]').waitFor();
  const publishedPath = join(dir, 'published.mp4');
  await makeVideo(publishedPath, { size: '1280x720', seconds, extra: publishedOptions });
  const { size } = await stat(publishedPath);
  edited.published = { file: 'published.mp4', mimeType: 'video/mp4', editRevision: edited.editRevision, durationMs: seconds * 1000, sizeBytes: size, createdAt: Date.now() };
  await writeFile(join(dir, 'project.json'), JSON.stringify(edited, null, 2));
  await page.reload();
  await openInEditor(page, id);
  return { dir, publishedBytes: await readFile(publishedPath) };
}
