import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { waitFor } from './support/deadline.js';
import { writeRecording } from './support/editor_fixture.js';
import { openInEditor } from './support/editor_page.js';
import { openMainPage } from './support/main_page.js';
import { shoot as shootPage } from './support/screenshots.js';

const ID = '5e1d7a0c-0000-4000-8000-0000000000c6';

describe('social formats from Turn into', () => {
  let opened;
  let page;
  let recording;
  const shoot = (name) => shootPage(page, name);
  const stored = async () => JSON.parse(await readFile(recording.file, 'utf8'));

  before(async () => {
    opened = await openMainPage();
    ({ page } = opened);
    await page.setViewportSize({ width: 1440, height: 900 });
    await page.locator('[data-screen="library"]').waitFor();
    recording = await writeRecording(opened.app.libraryDir, ID, { title: 'Product tips', seconds: 8, words: [['Three', 300, 700], ['tips', 800, 1200]] });
    await openInEditor(page, ID);
  });

  after(async () => {
    await opened?.close();
  });

  it('makes a Square post version from Main with a hook title and opens it', async () => {
    const mainBefore = await waitFor('the first edit', async () => (await stored()).editState ?? undefined);
    await page.getByRole('button', { name: 'Turn into' }).click();
    await page.getByRole('menuitem', { name: /^Make a Square post/ }).getByText('Feeds, 1:1 · a new version with animated captions').waitFor();
    await shoot('editor-turn-into-formats');
    await page.getByRole('menuitem', { name: /^Make a Square post/ }).click();
    const dialog = page.getByRole('dialog', { name: 'Make a Square post' });
    await dialog.getByRole('textbox', { name: 'Hook title' }).fill('Three quick tips');
    await shoot('editor-format-dialog');
    await dialog.getByRole('button', { name: 'Create Square post version' }).click();
    await page.getByText('Square post version made').waitFor();
    await page.locator(`[data-screen="editor"][data-version-id^="v-"] [data-editor-state="ready"]`).waitFor();
    const project = await stored();
    const square = project.versions.find((version) => version.name === 'Square post');
    assert.ok(square, 'the Square post version is stored');
    assert.equal(square.editState.outputAspect, '1:1');
    const texts = square.editState.tracks.filter((track) => track.type === 'overlay').flatMap((track) => track.items).filter((item) => item.kind === 'text');
    assert.ok(texts.some((text) => text.text === 'Three quick tips'), JSON.stringify(texts.map((text) => text.text)));
    assert.equal(square.captionStyle.preset, 'boxed');
    assert.deepEqual(project.editState, mainBefore, 'Main stays as it was');
    // The recording had a transcript and no caption track: its track is made from the timed words.
    const track = JSON.parse(await readFile(join(recording.dir, 'captions.json'), 'utf8'));
    assert.deepEqual(track.cues.flatMap((cue) => cue.words.map((word) => [word.text, word.startMs, word.endMs])), [['Three', 300, 700], ['tips', 800, 1200]]);
  });

  it('sets a transition at every cut and gives a text a look and a motion', async () => {
    await page.getByRole('button', { name: 'Cut', exact: true }).first().click();
    await page.getByRole('radiogroup', { name: 'Transition at every cut' }).getByRole('radio', { name: 'Fade' }).click();
    await page.getByText('Drawn around every cut point in the preview and every export.').waitFor();
    await page.getByRole('button', { name: 'Text', exact: true }).first().click();
    await page.getByRole('button', { name: /^Add text at/ }).click();
    await page.getByRole('radiogroup', { name: 'Text look' }).getByRole('radio', { name: /Big number/ }).click();
    await page.getByRole('radiogroup', { name: 'Motion' }).getByRole('radio', { name: 'Pop and fade' }).click();
    await page.getByRole('radiogroup', { name: 'Text look' }).scrollIntoViewIfNeeded();
    await shoot('editor-text-looks');
    const version = await waitFor('the look and the transition to be saved', async () => {
      const found = (await stored()).versions.find((entry) => entry.name === 'Square post');
      const texts = found.editState.tracks.filter((track) => track.type === 'overlay').flatMap((track) => track.items).filter((item) => item.kind === 'text');
      return found.editState.transitions?.type === 'fade' && texts.some((text) => text.fontSize === 150 && text.animation?.in?.type === 'pop') ? found : undefined;
    });
    assert.equal(version.editState.transitions.durationMs, 400);
  });

  it('adds a sticker and an emoji from the Stickers tile at the playhead and recolours the sticker', async () => {
    await page.getByRole('button', { name: 'Stickers', exact: true }).click();
    const picker = page.getByRole('dialog', { name: 'Stickers and emoji' });
    await picker.getByText('Click one to add it at the playhead on an overlay track.', { exact: false }).waitFor();
    await shoot('editor-stickers-picker');
    await picker.getByRole('button', { name: 'Star badge' }).click();
    await picker.waitFor({ state: 'hidden' });
    const panel = page.locator('[data-side-panel="objects"]');
    await panel.getByText('Star badge sticker').waitFor();
    await panel.getByRole('button', { name: '#2563eb' }).first().click();
    await panel.getByRole('radiogroup', { name: 'Motion' }).getByRole('radio', { name: 'Slide up' }).click();
    await shoot('editor-sticker-panel');
    await page.getByRole('button', { name: 'Stickers', exact: true }).click();
    await picker.getByRole('tab', { name: 'Emoji' }).click();
    await picker.getByRole('button', { name: '🚀' }).click();
    const items = await waitFor('the sticker and the emoji to be saved', async () => {
      const found = (await stored()).versions.find((entry) => entry.name === 'Square post');
      const all = found.editState.tracks.filter((track) => track.type === 'overlay').flatMap((track) => track.items);
      const sticker = all.find((item) => item.kind === 'sticker' && item.fill === '#2563eb');
      const emoji = all.find((item) => item.kind === 'text' && item.text === '🚀');
      return sticker !== undefined && emoji !== undefined ? { sticker, emoji } : undefined;
    });
    assert.equal(items.sticker.sticker, 'badge-star');
    assert.equal(items.sticker.endMs - items.sticker.startMs, 2500);
    assert.equal(items.sticker.animation.in.type, 'slide');
    assert.deepEqual(items.emoji.animation, { in: { type: 'pop', durationMs: 300 }, out: { type: 'fade', durationMs: 300 } });
  });
});
