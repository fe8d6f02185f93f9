import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { after, before, describe, it } from 'node:test';
import { waitFor } from './support/deadline.js';
import { writeRecording } from './support/editor_fixture.js';
import { openInEditor } from './support/editor_page.js';
import { openMainPage } from './support/main_page.js';
import { shoot as shootPage } from './support/screenshots.js';

const ID = '5e1d7a0c-0000-4000-8000-0000000000c4';
// A clip of the media library already in the edit, as the picker leaves it.
const CLIP = {
  id: 'video-3f2a9c1d',
  kind: 'video',
  startMs: 1000,
  endMs: 5000,
  x: 0.78,
  y: 0.76,
  width: 0.32,
  height: 0.32,
  rotation: 0,
  opacity: 1,
  zIndex: 0,
  fill: 'transparent',
  stroke: 'transparent',
  strokeWidth: 0,
  mediaId: 'clip_demo-1',
  name: 'Product demo',
  mediaDurationMs: 9000,
  cornerRadius: 0.08,
};

describe('the inspector of a media overlay', () => {
  let opened;
  let page;
  let recording;
  const shoot = (name) => shootPage(page, name);
  const storedClip = async () => {
    const { editState } = JSON.parse(await readFile(recording.file, 'utf8'));
    return (editState?.tracks ?? []).filter((track) => track.type === 'overlay').flatMap((track) => track.items).find((item) => item.id === CLIP.id);
  };

  before(async () => {
    opened = await openMainPage();
    ({ page } = opened);
    await page.setViewportSize({ width: 1440, height: 900 });
    await page.locator('[data-screen="library"]').waitFor();
    recording = await writeRecording(opened.app.libraryDir, ID, { title: 'Overlay tour', seconds: 8, editState: { version: 2, objects: [CLIP] } });
    await openInEditor(page, ID);
  });

  after(async () => {
    await opened?.close();
  });

  it('edits the position, look and playback of a clip and stores them', async () => {
    await page.locator(`[data-item="object:${CLIP.id}"]`).click();
    await page.getByRole('button', { name: 'Objects', exact: true }).first().click();
    const inspector = page.locator('[data-media-inspector="video"]');
    await inspector.getByText('Video overlay from Media').waitFor();
    await inspector.getByText('Product demo').waitFor();
    await inspector.getByRole('radio', { name: 'Top left' }).click();
    await inspector.getByRole('switch', { name: 'Shadow' }).click();
    await inspector.getByRole('switch', { name: 'Loop' }).click();
    await inspector.getByRole('radio', { name: '2×' }).click();
    await inspector.getByRole('switch', { name: 'Mute' }).click();
    const trimIn = inspector.getByRole('textbox', { name: 'Trim in (s)' });
    await trimIn.fill('1.5');
    await trimIn.press('Enter');
    const stored = await waitFor('the changes to be saved', async () => {
      const clip = await storedClip();
      return clip?.speed === 2 && clip?.trimStartMs === 1500 && clip?.muted === true ? clip : undefined;
    });
    assert.ok(stored.x < 0.5 && stored.y < 0.5, `at ${stored.x}, ${stored.y}`);
    assert.deepEqual(stored.shadow, { blur: 24, offsetY: 8, color: '#00000080' });
    assert.equal(stored.loop, true);
    assert.equal(stored.mediaId, CLIP.mediaId);
    await inspector.getByText('Shadow softness').scrollIntoViewIfNeeded();
    await shoot('editor-media-inspector');
  });

  it('deletes the clip with its own words', async () => {
    await page.getByRole('button', { name: 'Delete video overlay' }).click();
    await waitFor('the clip to be gone', async () => ((await storedClip()) === undefined ? true : undefined));
  });
});
