import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { after, before, describe, it } from 'node:test';
import { waitFor } from './support/deadline.js';
import { writeRecording } from './support/editor_fixture.js';
import { openInEditor } from './support/editor_page.js';
import { openMainPage } from './support/main_page.js';
import { shoot as shootPage } from './support/screenshots.js';

const ID = '5e1d7a0c-0000-4000-8000-0000000000c1';
// Said over 8 s, with a two-second pause after "settings" and two fillers.
const WORDS = [
  ['So', 300, 600],
  ['um', 800, 1100],
  ['we', 1300, 1600],
  ['open', 1800, 2100],
  ['the', 2300, 2600],
  ['settings', 2800, 3300],
  ['and', 5400, 5700],
  ['uh', 5900, 6200],
  ['then', 6400, 6700],
  ['save', 6900, 7200],
  ['it.', 7400, 7700],
];

describe('the Transcript tool cuts the recording by its words', () => {
  let opened;
  let page;
  let recording;
  const shoot = (name) => shootPage(page, name);
  const storedCuts = async () => JSON.parse(await readFile(recording.file, 'utf8')).editState?.cuts ?? [];
  const word = (text) => page.locator('[data-word-list] [data-word]', { hasText: new RegExp(`^${text}$`) });

  before(async () => {
    opened = await openMainPage();
    ({ page } = opened);
    await page.setViewportSize({ width: 1440, height: 900 });
    await page.locator('[data-screen="library"]').waitFor();
    recording = await writeRecording(opened.app.libraryDir, ID, { title: 'Settings tour', seconds: 8, words: WORDS, segmentBreaks: [5000] });
    await openInEditor(page, ID);
    await page.getByRole('button', { name: 'Transcript', exact: true }).click();
    await page.locator('[data-word-list]').waitFor();
  });

  after(async () => {
    await opened?.close();
  });

  it('deletes a range of words as one cut in project.json, and restores it', async () => {
    await word('open').click();
    await word('settings').click({ modifiers: ['Shift'] });
    await page.getByText('3 words selected').waitFor();
    await page.getByRole('button', { name: 'Delete words' }).click();
    const [cut, ...others] = await waitFor('the cut to be saved', async () => {
      const cuts = await storedCuts();
      return cuts.length > 0 ? cuts : undefined;
    });
    assert.equal(others.length, 0);
    // The cut takes the three words and none of their neighbours.
    assert.ok(cut.startMs <= 1800 && cut.startMs >= 1600, `cut starts at ${cut.startMs}`);
    assert.ok(cut.endMs >= 3300 && cut.endMs <= 5400, `cut ends at ${cut.endMs}`);
    assert.equal(await word('the').getAttribute('data-word-state'), 'cut');
    assert.equal(await word('we').getAttribute('data-word-state'), 'kept');
    await shoot('editor-transcript');

    await page.getByRole('button', { name: 'Restore' }).click();
    await waitFor('the cut to be removed', async () => ((await storedCuts()).length === 0 ? true : undefined));
    assert.equal(await word('the').getAttribute('data-word-state'), 'kept');
  });

  it('finds the fillers and the long pause, and removes them as cuts', async () => {
    await page.getByRole('button', { name: 'Find' }).click();
    const found = page.getByRole('list', { name: 'Found fillers and pauses' });
    await found.getByText('“um”').waitFor();
    assert.deepEqual(await found.locator('[data-candidate]').evaluateAll((rows) => rows.map((row) => row.dataset.candidate)), ['filler', 'pause', 'filler']);
    await shoot('editor-transcript-fillers');
    await page.getByRole('button', { name: /^Remove 3 · / }).click();
    await page.getByText('Removed 3 items').waitFor();
    const cuts = await waitFor('the three cuts to be saved', async () => {
      const stored = await storedCuts();
      return stored.length === 3 ? stored : undefined;
    });
    // "um" goes whole, the pause is shortened, "uh" goes whole; the words around them stay.
    assert.ok(cuts[0].startMs >= 600 && cuts[0].endMs <= 1300, JSON.stringify(cuts[0]));
    assert.ok(cuts[1].startMs >= 3300 && cuts[1].endMs <= 5400, JSON.stringify(cuts[1]));
    assert.ok(cuts[2].startMs >= 5700 && cuts[2].endMs <= 6400, JSON.stringify(cuts[2]));
    assert.equal(await word('um').getAttribute('data-word-state'), 'cut');
    assert.equal(await word('So').getAttribute('data-word-state'), 'kept');
  });

  it('undoes a deletion made with the Delete key in one step', async () => {
    await word('save').click();
    await page.keyboard.press('Delete');
    await waitFor('the fourth cut', async () => ((await storedCuts()).length === 4 ? true : undefined));
    await page.keyboard.press('Control+z');
    await waitFor('the deletion undone', async () => ((await storedCuts()).length === 3 ? true : undefined));
    assert.equal(await word('save').getAttribute('data-word-state'), 'kept');
  });
});
