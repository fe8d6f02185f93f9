import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { after, before, describe, it } from 'node:test';
import { waitFor } from './support/deadline.js';
import { writeRecording } from './support/editor_fixture.js';
import { openInEditor } from './support/editor_page.js';
import { openMainPage } from './support/main_page.js';
import { shoot as shootPage } from './support/screenshots.js';

const WITH_SCRIPT = '5e1d7a0c-0000-4000-8000-0000000000c2';
const WITHOUT_SCRIPT = '5e1d7a0c-0000-4000-8000-0000000000c3';
const WORDS = [
  ['Hello', 300, 600],
  ['there', 700, 1000],
  ['now', 3000, 3200],
  ['open', 3300, 3600],
  ['the', 3700, 3800],
  ['settings', 3900, 4400],
  ['and', 6000, 6200],
  ['save', 6300, 6600],
  ['it', 6700, 6900],
];
const SCRIPT = { text: '# Welcome\n# Open the settings\n# Save it', splitMode: 'auto', checkedKeys: [], cueTimes: [] };

describe('titles from the recording script in the Text tool', () => {
  let opened;
  let page;
  const shoot = (name) => shootPage(page, name);
  const storedTexts = async (file) => {
    const { editState } = JSON.parse(await readFile(file, 'utf8'));
    return (editState?.tracks ?? []).filter((track) => track.type === 'overlay').flatMap((track) => track.items).filter((item) => item.kind === 'text');
  };

  before(async () => {
    opened = await openMainPage();
    ({ page } = opened);
    await page.setViewportSize({ width: 1440, height: 900 });
    await page.locator('[data-screen="library"]').waitFor();
  });

  after(async () => {
    await opened?.close();
  });

  it('adds the ticked headings as titles where they are spoken', async () => {
    const recording = await writeRecording(opened.app.libraryDir, WITH_SCRIPT, { title: 'Scripted tour', seconds: 8, words: WORDS, script: SCRIPT });
    await openInEditor(page, WITH_SCRIPT);
    await page.getByRole('button', { name: 'Text', exact: true }).first().click();
    const items = page.getByRole('list', { name: 'Script items' });
    await items.waitFor();
    await page.getByText('3 items · 0 ticked').waitFor();
    await page.getByRole('button', { name: 'Tick all' }).click();
    await page.getByText('Each title starts where its words are spoken (word timings). Unmatched items are spaced between them.').waitFor();
    await shoot('editor-script-titles');
    await page.getByRole('button', { name: 'Add 3 titles' }).click();
    await page.getByText('Added 3 titles (2 where spoken).').waitFor();
    const texts = await waitFor('the titles to be saved', async () => {
      const stored = await storedTexts(recording.file);
      return stored.length === 3 ? stored : undefined;
    });
    const byText = Object.fromEntries(texts.map((text) => [text.text, text]));
    assert.equal(byText['Open the settings'].startMs, 3300);
    assert.equal(byText['Save it'].startMs, 6300);
    assert.equal(byText.Welcome.startMs, 0);
    assert.ok(texts.every((text) => text.id.startsWith('script-') && text.fontSize === 46 && text.y === 0.14));
    // The script keeps the ticks; the items now used are marked and are not added again.
    await page.getByText('Already a title').first().waitFor();
    assert.deepEqual(JSON.parse(await readFile(recording.file, 'utf8')).script.checkedKeys.length, 3);
    await page.getByRole('button', { name: 'Tick items to add as titles' }).waitFor();
  });

  it('takes a pasted script for a recording without one', async () => {
    const recording = await writeRecording(opened.app.libraryDir, WITHOUT_SCRIPT, { title: 'Unscripted', seconds: 8 });
    await openInEditor(page, WITHOUT_SCRIPT);
    await page.getByRole('button', { name: 'Text', exact: true }).first().click();
    await page.getByText('No script was saved with this recording.').waitFor();
    await page.getByRole('button', { name: 'Paste a script' }).click();
    await page.getByRole('textbox', { name: 'Script' }).fill('First we open it.\nThen we close it.');
    await page.getByRole('button', { name: 'Save script' }).click();
    await page.getByText('2 items · 0 ticked').waitFor();
    await page.getByText('No transcript or prompter timing yet, so titles are spread evenly.').waitFor();
    const saved = await waitFor('the script to be saved', async () => JSON.parse(await readFile(recording.file, 'utf8')).script);
    assert.equal(saved.text, 'First we open it.\nThen we close it.');
    await shoot('editor-script-pasted');
  });
});
