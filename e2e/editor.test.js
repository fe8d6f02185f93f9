import assert from 'node:assert/strict';
import { readFile, stat } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { openMainPage } from './support/main_page.js';
import { waitFor } from './support/deadline.js';
import { writeRecording } from './support/editor_fixture.js';
import { dragAlongRow, invokeAsWindow, openInEditor } from './support/editor_page.js';
import { shoot as shootPage } from './support/screenshots.js';

const IDS = {
  walkthrough: '5e1d7a0c-0000-4000-8000-0000000000a1',
  withCamera: '5e1d7a0c-0000-4000-8000-0000000000a2',
  brokenCamera: '5e1d7a0c-0000-4000-8000-0000000000a3',
};

const EDIT_MODEL = '/assets/edit_model.js';
const stored = async (file) => JSON.parse(await readFile(file, 'utf8'));

describe('the video editor', () => {
  let opened;
  let app;
  let page;
  let walkthrough;
  const shoot = (name) => shootPage(page, name);
  const editor = () => page.locator('[data-editor-state="ready"]');
  const revision = async () => Number(await editor().getAttribute('data-edit-revision'));
  const storedTrim = async () => {
    const { editState } = await stored(walkthrough.file);
    return editState.tracks.find((track) => track.id === 'video')?.trim ?? editState.trim;
  };
  // A press on the ruler at a time of the 6 s recording moves the playhead there.
  const seekOnRuler = async (ms) => {
    const ruler = await page.locator('[data-ruler]').boundingBox();
    await page.mouse.click(ruler.x + ruler.width * (ms / 6000), ruler.y + ruler.height / 2);
  };

  before(async () => {
    opened = await openMainPage();
    ({ app, page } = opened);
    await page.setViewportSize({ width: 1440, height: 900 });
    await page.locator('[data-screen="library"]').waitFor();
    walkthrough = await writeRecording(app.libraryDir, IDS.walkthrough);
  });

  after(async () => {
    await opened?.close();
  });

  it('opens a fresh recording with its first edit saved', async () => {
    await openInEditor(page, IDS.walkthrough);
    const project = await waitFor('the first edit to be saved', async () => {
      const record = await stored(walkthrough.file);
      return record.editState !== null ? record : undefined;
    });
    assert.equal(project.editState.version, 3);
    assert.equal(await revision(), project.editRevision);
    await page.locator('[data-layer="screen"]').evaluate((video) => new Promise((done) => (video.readyState >= 2 ? done() : video.addEventListener('loadeddata', done, { once: true }))));
    await shoot('editor-select');
    // The header hands the recording's ID to an AI agent.
    await page.getByRole('button', { name: 'Copy video ID for AI agents' }).click();
    await page.getByText(`Vantorix local video videoId=${IDS.walkthrough}`).first().waitFor();
  });

  it('offers Turn into and saves a copy of the recording from Download video', async () => {
    await page.getByRole('button', { name: 'Turn into' }).click();
    const menu = page.getByRole('menu', { name: 'Turn into' });
    // A recording only on this machine has no cloud copy for the web application to work from.
    for (const name of ['Bug report', 'Article draft']) {
      assert.equal(await menu.getByRole('menuitem', { name: new RegExp(`^${name}`) }).getAttribute('aria-disabled'), 'true');
    }
    await menu.getByText('Share this recording to Vantorix first').first().waitFor();
    await shoot('editor-turn-into');
    await page.keyboard.press('Escape');

    await page.getByRole('button', { name: 'Export' }).click();
    await page.getByRole('menuitem', { name: /^Download video/ }).getByText('MP4, original quality').waitFor();
    await page.getByRole('menuitem', { name: /^Download video/ }).click();
    const panel = await app.hostLine('the save panel', (line) => line.op === 'dialog' && line.kind === 'save');
    assert.equal(panel.proposedName, 'Product walkthrough.mp4');
    const copy = join(app.home, 'Walkthrough copy.mp4');
    await app.control('dialog-answer', { paths: [copy] });
    await page.getByText('Video saved').waitFor();
    assert.equal((await stat(copy)).size, (await stat(join(walkthrough.dir, 'screen.mp4'))).size);
  });

  it('puts the video at the time under the pointer while dragging on the ruler', async () => {
    const ruler = await page.locator('[data-ruler]').boundingBox();
    const y = ruler.y + ruler.height / 2;
    await page.mouse.move(ruler.x + ruler.width * 0.2, y);
    await page.mouse.down();
    await page.mouse.move(ruler.x + ruler.width * 0.5, y, { steps: 5 });
    await page.mouse.move(ruler.x + ruler.width * 0.75, y, { steps: 5 });
    await page.mouse.up();
    const time = await page.locator('[data-layer="screen"]').evaluate(
      (video) => new Promise((done) => (video.seeking ? video.addEventListener('seeked', () => done(video.currentTime), { once: true }) : done(video.currentTime))),
    );
    assert.ok(Math.abs(time - 4.5) < 0.05, `the video is at ${time} s`);
  });

  it('plays with Space and skips a cut dragged out on the Cuts row within one frame', async () => {
    await dragAlongRow(page, page.getByRole('group', { name: 'Drag to add a cut, or click to seek' }), 1.5 / 6, 2.5 / 6);
    await page.locator('[data-item^="cut:"]').waitFor();
    const record = await waitFor('the cut to be saved', async () => {
      const project = await stored(walkthrough.file);
      return project.editState.cuts?.[0];
    });
    // Start a second before the cut and play across it, noting every presented frame.
    const ruler = await page.locator('[data-ruler]').boundingBox();
    await page.mouse.click(ruler.x + ruler.width * ((record.startMs - 1000) / 6000), ruler.y + ruler.height / 2);
    await page.locator('[data-layer="screen"]').evaluate((video) => {
      window.__frames = [];
      const note = (_now, frame) => {
        window.__frames.push(frame.mediaTime * 1000);
        video.requestVideoFrameCallback(note);
      };
      video.requestVideoFrameCallback(note);
    });
    await page.locator('body').click({ position: { x: 700, y: 560 } });
    await page.keyboard.press('Space');
    await page.waitForFunction((end) => (window.__frames ?? []).some((t) => t > end + 300), record.endMs, { timeout: 20_000 });
    await page.keyboard.press('Space');
    const frames = await page.evaluate(() => window.__frames);
    const inside = frames.filter((t) => t > record.startMs + 1 && t < record.endMs - 1);
    assert.ok(inside.length <= 1, `${inside.length} frames inside the cut: ${inside.join(', ')}`);
    assert.ok(frames.some((t) => t < record.startMs), 'frames before the cut');
  });

  it('stores the trim dragged with the end handle', async () => {
    const before = await revision();
    const handle = await page.locator('[data-trim-handle="end"]').boundingBox();
    const lane = await page.locator('[data-trim-lane]').boundingBox();
    const y = handle.y + handle.height / 2;
    await page.mouse.move(handle.x + handle.width / 2, y);
    await page.mouse.down();
    await page.mouse.move(handle.x + handle.width / 2 - lane.width * 0.25, y, { steps: 6 });
    await page.mouse.up();
    const project = await waitFor('the trim to be saved', async () => {
      const record = await stored(walkthrough.file);
      return record.editRevision > before ? record : undefined;
    });
    const trim = project.editState.tracks.find((track) => track.id === 'video')?.trim ?? project.editState.trim;
    assert.ok(trim.endMs > 4200 && trim.endMs < 4800, `the trim ends at ${trim.endMs}`);
    await page.locator('[data-save-state="saved"]').waitFor();
    assert.equal(await revision(), project.editRevision);
  });

  it('grabs the trim end handle and an item end handle at the end of the recording by their right edge, clear of the scroll bar', async () => {
    // Past the trim end, a text from Insert starts on the last kept frame and runs on to the recording's end.
    await seekOnRuler(5900);
    await page.locator('[data-insert-tile="text"]').click();
    const storedTextEnd = async () => {
      const { editState } = await stored(walkthrough.file);
      const texts = editState.tracks.filter((track) => track.type === 'overlay').flatMap((track) => track.items).filter((item) => item.kind === 'text');
      return Math.max(...texts.map((item) => item.endMs));
    };
    await waitFor('the text to be saved running to the end', async () => ((await storedTextEnd()) === 6000 ? true : undefined));
    await page.locator('[data-tool="cut"]').click();
    await page.getByRole('button', { name: 'Reset trim' }).click();
    await waitFor('the trim to be reset', async () => ((await storedTrim()).endMs === 6000 ? true : undefined));
    const scroller = page.locator('[data-timeline] .overflow-y-auto');
    const lane = await page.locator('[data-trim-lane]').boundingBox();
    const handles = [
      { name: 'trim end', handle: page.locator('[data-trim-handle="end"]'), value: async () => (await storedTrim()).endMs },
      { name: 'text end', handle: page.locator('[data-item^="text:"] [data-handle="end"]').last(), value: storedTextEnd },
    ];
    for (const { name, handle, value } of handles) {
      await handle.scrollIntoViewIfNeeded();
      const box = await handle.boundingBox();
      const edge = await scroller.evaluate((element) => element.getBoundingClientRect().right);
      // The desktop's web views lay their scroll bar over the content and take presses in about
      // the last 20 px of the scroll box (this Chromium hides its scroll bars).
      assert.ok(box.x + box.width <= edge - 20, `the ${name} handle ends ${edge - box.x - box.width} px from the scroll box's edge`);
      const before = await value();
      const x = box.x + box.width - 1;
      const y = box.y + box.height / 2;
      await page.mouse.move(x, y);
      await page.mouse.down();
      await page.mouse.move(x - lane.width * 0.1, y, { steps: 6 });
      await page.mouse.up();
      const after = await waitFor(`the ${name} dragged from its right edge to be saved`, async () => {
        const now = await value();
        return now < before ? now : undefined;
      });
      assert.ok(before - after > 400 && before - after < 800, `the ${name} moved from ${before} to ${after}`);
    }
    await page.locator('[data-save-state="saved"]').waitFor();
    await shoot('editor-handles-right-edge');
    // The trim goes back to where the tests after this one expect it, near 4.5 s.
    for (let step = 0; step < 3; step += 1) await page.keyboard.press('Control+z');
    await waitFor('the trim dragged before to be back', async () => ((await storedTrim()).endMs < 4800 ? true : undefined));
    await page.locator('[data-save-state="saved"]').waitFor();
  });

  it('adds items from Insert onto overlay lanes and lists the shortcuts', async () => {
    await page.locator('[data-insert-tile="text"]').click();
    await page.locator('[data-insert-tile="objects"]').click();
    await page.locator('[data-insert-tile="keys"]').click();
    await page.getByRole('button', { name: 'Overlay track', exact: true }).click();
    await page.locator('[data-overlay-lane="text"] [data-item^="text:"]').waitFor();
    await page.locator('[data-overlay-lane="objects"] [data-item^="object:"]').waitFor();
    await page.locator('[data-timeline] .overflow-y-auto').evaluate((element) => element.scrollTo(0, element.scrollHeight));
    await shoot('editor-overlay-lanes');
    await page.locator('[data-tool="select"]').click();
    await page.keyboard.press('Shift+Slash');
    await page.getByRole('dialog', { name: 'Keyboard shortcuts' }).waitFor();
    await shoot('editor-shortcuts');
    await page.keyboard.press('Escape');
  });

  it('adds a title card in its theme from the templates panel, saved and there again after a reload', async () => {
    const before = await revision();
    await page.locator('[data-tool="text"]').click();
    // The previews show the title over the picture at the playhead: the colour bars beside Split's panel.
    await page.getByRole('button', { name: 'Preview with the playhead frame' }).click();
    const beside = await waitFor('the Split preview to show the frame', () =>
      page.getByRole('button', { name: 'Split theme' }).locator('img').evaluate((image) => {
        if (!image.complete || image.naturalWidth === 0) return undefined;
        const canvas = document.createElement('canvas');
        canvas.width = image.naturalWidth;
        canvas.height = image.naturalHeight;
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        // Several colours across the right part: the bars, not a themed backdrop.
        const colours = [];
        for (let x = 0.62; x < 1; x += 0.06) {
          const pixel = Array.from(context.getImageData(Math.round(canvas.width * x), Math.round(canvas.height * 0.5), 1, 1).data.slice(0, 3));
          if (colours.some((known) => known.every((value, channel) => Math.abs(value - pixel[channel]) < 80))) continue;
          colours.push(pixel);
        }
        return colours.length >= 3 ? colours : undefined;
      }),
    );
    assert.ok(beside.length >= 3);
    await page.getByRole('button', { name: 'Midnight theme' }).click();
    await page.locator('[data-add-title]').click();
    const title = await waitFor('the title to be saved', async () => {
      const project = await stored(walkthrough.file);
      const texts = project.editState.tracks.filter((track) => track.type === 'overlay').flatMap((track) => track.items ?? []);
      const card = texts.find((item) => item.kind === 'text' && item.template?.theme === 'midnight');
      return card !== undefined && project.editRevision > before ? { card, project } : undefined;
    });
    assert.equal(title.card.template.layout, 'card');
    assert.equal(title.card.text, 'Product walkthrough');
    await page.locator('[data-save-state="saved"]').waitFor();
    assert.equal(await revision(), title.project.editRevision);
    await page.waitForFunction(() => Number(document.querySelector('[data-compositor-canvas="titles"]')?.dataset.draws ?? 0) > 0);
    await shoot('editor-title');

    await page.reload();
    await page.locator('[data-screen="library"]').waitFor();
    await openInEditor(page, IDS.walkthrough);
    await page.locator(`[data-item="text:${title.card.id}"]`).waitFor();
    assert.equal(await revision(), title.project.editRevision);
  });

  it('frames the recording with a preset and keeps a preset of its own in the browser', async () => {
    await page.locator('[data-tool="style"]').click();
    const panel = page.locator('[data-panel="Background & frame"]');
    await panel.getByRole('switch', { name: 'Frame style' }).click();
    await panel.getByText('On for this video').waitFor();
    await page.locator('[data-frame-background]').waitFor();
    await panel.getByRole('button', { name: 'Apply Bold' }).click();
    const framed = await waitFor('the frame style to be saved', async () => {
      const style = (await stored(walkthrough.file)).editState.frameStyle;
      return style?.background?.colors?.[0] === '#f97316' ? style : undefined;
    });
    assert.deepEqual([framed.padding, framed.radius], [0.12, 28]);
    await panel.getByLabel('Preset name').fill('Brand');
    await panel.getByRole('button', { name: 'Save as preset' }).click();
    await page.getByText('Preset saved', { exact: true }).waitFor();
    await panel.getByLabel('Preset name').fill('BRAND');
    await panel.getByRole('button', { name: 'Save as preset' }).click();
    const presets = await page.evaluate(() => JSON.parse(localStorage.getItem('vantorix-frame-style-presets')));
    assert.deepEqual(presets.map((preset) => preset.label), ['BRAND']);
    await panel.getByRole('button', { name: 'Apply BRAND' }).waitFor();
    await shoot('editor-frame-style');
  });

  // Another writer (an agent, another window) saves the stored edit with its trim changed.
  async function secondWriterSaves(endMs) {
    const project = await stored(walkthrough.file);
    const editState = { ...project.editState, trim: { startMs: 0, endMs } };
    const entry = await invokeAsWindow(page, 'save_project_edits', { id: IDS.walkthrough, editState, zoomEffects: project.zoomEffects, baseRevision: project.editRevision, overwrite: null });
    return entry.editRevision;
  }

  it('styles and animates a text, and shows the safe area of a vertical shape', async () => {
    await page.locator('[data-tool="text"]').click();
    await page.getByRole('button', { name: /^Add text at/ }).click();
    const panel = page.locator('[data-panel="Text"]');
    await panel.getByRole('radio', { name: 'Serif' }).click();
    await panel.getByRole('switch', { name: 'Outline' }).click();
    await panel.getByRole('radiogroup', { name: 'Entrance', exact: true }).getByRole('radio', { name: 'Slide' }).click();
    await panel.getByRole('radiogroup', { name: 'Entrance direction' }).getByRole('radio', { name: 'Left' }).click();
    const text = await waitFor('the styled text to be saved', async () => {
      const project = await stored(walkthrough.file);
      const working = await page.evaluate(async ({ model, state }) => (await import(model)).normalize_edit_state(state, 6000, false).textOverlays, { model: EDIT_MODEL, state: project.editState });
      return working.find((item) => item.style?.font === 'serif' && item.animation?.in?.direction === 'left');
    });
    assert.deepEqual([text.style.outlineWidth, text.animation.in.type, text.animation.in.durationMs, text.animation.out], [3, 'slide', 500, undefined]);
    await shoot('editor-text-style');

    await page.locator('[data-tool="select"]').click();
    await page.getByRole('radio', { name: '9:16' }).click();
    await page.getByRole('switch', { name: 'Safe area' }).click();
    await page.getByText('Safe area · Reels, Shorts and TikTok').waitFor();
    await shoot('editor-safe-area');
    assert.equal(await page.evaluate(() => localStorage.getItem('vantorix-editor-safe-area')), '1');
    await page.getByRole('radio', { name: 'Original' }).click();
    await page.locator('[data-safe-area]').waitFor({ state: 'detached' });
    await page.locator('[data-save-state="saved"]').waitFor();
  });

  it('makes the thumbnail from the playhead frame in the chosen theme', async () => {
    const grid = page.locator('[data-thumbnail-grid]');
    await grid.waitFor();
    await page.getByRole('button', { name: 'Use playhead frame' }).click();
    await grid.locator('[data-thumbnail-theme="midnight"]').click();
    const apply = page.locator('[data-apply-thumbnail]');
    await apply.filter({ hasText: 'Use Midnight thumbnail' }).waitFor();
    await apply.click();
    await page.getByText('Thumbnail updated').waitFor();
    const project = await stored(walkthrough.file);
    assert.equal(project.files.thumbnail, 'thumbnail.jpg');
    const jpeg = await readFile(join(walkthrough.dir, 'thumbnail.jpg'));
    assert.deepEqual([jpeg[0], jpeg[1]], [0xff, 0xd8]);
    await grid.scrollIntoViewIfNeeded();
    await shoot('editor-thumbnail-themes');
  });

  it('stops playing at the trim end with Replay, and offers Play in the middle of the paused picture where nothing sits', async () => {
    const trimEnd = (await storedTrim()).endMs;
    await seekOnRuler(trimEnd - 600);
    await page.locator('[data-play-button]').click();
    await page.locator('[data-play-button][aria-label="Replay"]').waitFor({ timeout: 10_000 });
    const stoppedAt = await page.locator('[data-layer="screen"]').evaluate((video) => video.currentTime * 1000);
    assert.ok(Math.abs(stoppedAt - trimEnd) < 60, `stopped at ${stoppedAt} ms, the trim ends at ${trimEnd} ms`);
    // The box added earlier sits in the middle there: a press on it must select it, so no button.
    assert.equal(await page.locator('[data-center-play]').count(), 0);

    // Replay starts again from the beginning of the edit; paused there, the middle is free.
    await page.locator('[data-play-button]').click();
    await page.waitForFunction(() => {
      const video = document.querySelector('[data-layer="screen"]');
      return !video.paused && video.currentTime > 0.1 && video.currentTime < 2;
    });
    await page.locator('[data-play-button]').click();
    const middle = page.locator('[data-center-play-button]');
    assert.equal(await middle.getAttribute('aria-label'), 'Play');
    await shoot('editor-paused');
    await middle.click();
    await page.locator('[data-center-play]').waitFor({ state: 'detached' });
    assert.equal(await page.locator('[data-layer="screen"]').evaluate((video) => video.paused), false);
    await page.locator('[data-play-button]').click();
    await middle.waitFor();
  });

  it('plays fullscreen with the controls over the picture, hidden while the pointer rests', async () => {
    const player = page.locator('[data-preview]');
    const bar = page.locator('[data-player-bar]');
    // From the start of the edit, it plays long past the moment the controls hide.
    await seekOnRuler((await storedTrim()).startMs);
    await page.getByRole('button', { name: 'Fullscreen' }).click();
    await page.locator('[data-preview][data-fullscreen="true"]').waitFor();
    assert.equal(await page.evaluate(() => document.fullscreenElement?.hasAttribute('data-preview')), true);
    // Menus open inside the fullscreen player, the only part of the page on screen.
    await page.getByRole('button', { name: 'Playback speed' }).click();
    assert.equal(await player.getByRole('menu', { name: 'Playback speed' }).count(), 1);
    await page.keyboard.press('Escape');
    await shoot('editor-fullscreen');

    await page.locator('[data-play-button]').click();
    await page.waitForFunction(() => document.querySelector('[data-player-bar]').classList.contains('opacity-0'), null, { timeout: 5000 });
    await page.mouse.move(300, 300);
    await page.mouse.move(320, 310);
    assert.equal(await bar.evaluate((element) => element.classList.contains('opacity-0')), false);
    await page.locator('[data-play-button]').click();
    // The press pauses; had the edit ended first, it was Replay and plays once more to rest at the
    // end. Either way the next test finds the player at rest, not playing on.
    await page.waitForFunction(() => document.querySelector('[data-layer="screen"]').paused);
    await page.getByRole('button', { name: 'Fullscreen' }).click();
    await page.waitForFunction(() => document.fullscreenElement === null);
    await page.locator('[data-preview]:not([data-fullscreen])').waitFor();
  });

  it('adds audio tracks and a sound effect, moves the clip along its lane, and mutes the track', async () => {
    const audioTracks = async () => {
      const { editState } = await stored(walkthrough.file);
      const working = await page.evaluate(async ({ model, state }) => (await import(model)).normalize_edit_state(state, 6000, false), { model: EDIT_MODEL, state: editState });
      return (working.timeline?.tracks ?? []).filter((track) => track.type === 'audio');
    };
    await page.getByRole('button', { name: 'Audio track', exact: true }).first().click();
    await page.getByRole('group', { name: 'Audio audio track' }).getByText('Drop a sound effect here, or add audio from Insert').waitFor();

    await seekOnRuler(1000);
    // Insert's Sound effects tile opens the browser in the audio panel.
    await page.locator('[data-insert-tile="sound-effects"]').click();
    await page.locator('[data-side-panel="audio"] [data-sound-effects]').waitFor();
    await page.getByLabel('Search sound effects').fill('bell');
    await page.getByRole('button', { name: 'Add Cash register ding at the playhead' }).click();
    const clip = page.locator('[data-item^="audio:"]');
    await clip.waitFor();
    const placed = await waitFor('the sound effect to be saved', async () => {
      const sfx = (await audioTracks()).find((track) => track.name === 'SFX');
      return sfx?.items?.[0];
    });
    assert.deepEqual([placed.mediaId, placed.startMs, placed.endMs], ['sfx:cash-ding', 1000, 3200]);
    // The clip shows its sound: tall bars over the ding, low ones as it dies away.
    const bars = await waitFor('the waveform to be drawn', () =>
      clip.locator('[data-waveform]').evaluate((canvas) => {
        const { data, width, height } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
        const columns = [];
        for (let x = 0; x < width; x += 1) {
          let column = 0;
          for (let y = 0; y < height; y += 1) if (data[(y * width + x) * 4 + 3] > 0) column += 1;
          if (column > 0) columns.push(column / height);
        }
        return columns.length > 0 ? { painted: columns.length / width, tallest: Math.max(...columns), lowest: Math.min(...columns) } : undefined;
      }),
    );
    assert.ok(bars.painted > 0.2 && bars.tallest > 0.15 && bars.lowest < bars.tallest / 2, `waveform: ${JSON.stringify(bars)}`);
    // Music and voiceovers come from the library's Media, which needs an account.
    assert.equal(await page.getByRole('button', { name: 'From Media' }).isDisabled(), true);
    await page.locator('[data-side-panel="audio"]').getByText("Sign in to Vantorix (Settings → Vantorix account) to add music and voiceovers from your library's Media. Sound effects work without an account.").waitFor();

    // A second to the right, measured on the lane.
    await clip.scrollIntoViewIfNeeded();
    const lane = await page.getByRole('group', { name: 'SFX audio track' }).boundingBox();
    const box = await clip.boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    await page.mouse.move(box.x + box.width / 2 + lane.width / 6, box.y + box.height / 2, { steps: 8 });
    await page.mouse.up();
    const moved = await waitFor('the moved clip to be saved', async () => {
      const item = (await audioTracks()).find((track) => track.name === 'SFX')?.items?.[0];
      return item !== undefined && item.startMs !== 1000 ? item : undefined;
    });
    assert.ok(Math.abs(moved.startMs - 2000) <= 60, `the clip starts at ${moved.startMs}`);
    assert.equal(moved.endMs - moved.startMs, 2200);

    await page.locator('[data-audio-header]').filter({ hasText: 'SFX' }).getByRole('button', { name: 'Mute' }).click();
    await page.locator('[data-audio-lane][data-muted="true"]').waitFor();
    await waitFor('the muted track to be saved', async () => ((await audioTracks()).find((track) => track.name === 'SFX')?.muted === true ? true : undefined));
    await page.locator('[data-save-state="saved"]').waitFor();
    await page.locator('[data-audio-lane]').first().scrollIntoViewIfNeeded();
    await shoot('editor-audio-tracks');
  });

  it('meets another writer\'s save with the banner, and keeps my changes when asked', async () => {
    const theirs = await secondWriterSaves(5000);
    await page.locator('[data-insert-tile="keys"]').click();
    const banner = page.locator('[data-agent-banner]');
    await banner.getByText('An AI agent edited this project while you had unsaved changes.').waitFor();
    await banner.getByText("The agent's version stays in its edit history and can be restored.").waitFor();
    await shoot('editor-conflict');
    await banner.getByRole('button', { name: 'Keep my changes' }).click();
    await banner.waitFor({ state: 'detached' });
    const project = await waitFor('my changes to be saved over theirs', async () => {
      const record = await stored(walkthrough.file);
      return record.editRevision > theirs ? record : undefined;
    });
    // Mine had the end trimmed by dragging, near 4.5 s; theirs ended at 5 s.
    assert.ok(project.editState.trim.endMs > 4200 && project.editState.trim.endMs < 4800, `the trim ends at ${project.editState.trim.endMs}`);
    await page.locator('[data-save-state="saved"]').waitFor();
    assert.equal(await revision(), project.editRevision);
  });

  it("loads the other writer's state when asked, dropping mine", async () => {
    const theirs = await secondWriterSaves(3000);
    const keysBefore = await page.locator('[data-item^="key:"]').count();
    await page.locator('[data-insert-tile="keys"]').click();
    const banner = page.locator('[data-agent-banner]');
    await banner.getByRole('button', { name: 'Load latest (discard mine)' }).click();
    await banner.waitFor({ state: 'detached' });
    await waitFor('the editor to show their revision', async () => ((await revision()) === theirs ? true : undefined));
    assert.equal(await page.locator('[data-item^="key:"]').count(), keysBefore);
    assert.equal((await stored(walkthrough.file)).editRevision, theirs);
    // Theirs ends at 3 s, with the 1 s cut the edit already had.
    await page.locator('[data-timeline-readout]', { hasText: '/ 0:02.0 final' }).waitFor();
  });

  it("reloads an agent's edit announced on the events socket, with its notice", async () => {
    const project = await stored(walkthrough.file);
    const reply = await invokeAsWindow(page, 'agent_save_edits', {
      id: IDS.walkthrough,
      expectedRevision: project.editRevision,
      editState: { ...project.editState, trim: { startMs: 0, endMs: 4000 } },
      zoomEffects: project.zoomEffects,
      summary: 'MCP: Trimmed the ending',
    });
    assert.equal(reply.changed, true);
    const theirs = reply.project.editRevision;
    await page.getByText('Updated by an AI agent').waitFor();
    await page.getByText('Trimmed the ending').waitFor();
    await waitFor('the editor to load the agent\'s revision', async () => ((await revision()) === theirs ? true : undefined));
  });

  it('makes a clip of a stretch and opens it', async () => {
    await page.locator('[data-tool="cut"]').click();
    await page.getByRole('button', { name: 'Create clip…' }).click();
    const dialog = page.getByRole('dialog', { name: 'Create clip' });
    await dialog.getByLabel('Name').fill('Intro');
    await dialog.getByLabel('Starts at (seconds)').fill('0');
    await dialog.getByLabel('Ends at (seconds)').fill('0.4');
    await dialog.getByText('At least 0.5 seconds, inside the recording (0–6.0 s).').waitFor();
    await dialog.getByLabel('Ends at (seconds)').fill('1.2');
    await dialog.getByText('0:00 to 0:01 of the recording.').waitFor();
    await dialog.getByRole('button', { name: 'Create clip' }).click();
    await page.getByText('Intro made').waitFor();
    const clip = await waitFor('the clip to be stored', async () => (await stored(walkthrough.file)).versions?.find((version) => version.name === 'Intro'));
    assert.equal(clip.kind, 'clip');
    assert.deepEqual([clip.editState.trim.startMs, clip.editState.trim.endMs], [0, 1200]);
    await page.locator(`[data-screen="editor"][data-version-id="${clip.id}"] [data-editor-state="ready"]`).waitFor();
  });

  it('keeps the camera layer in step with the screen, and plays the combined recording when the camera fails', async () => {
    await writeRecording(app.libraryDir, IDS.withCamera, { title: 'With camera', camera: 'good' });
    await writeRecording(app.libraryDir, IDS.brokenCamera, { title: 'Broken camera', camera: 'broken' });
    await openInEditor(page, IDS.withCamera);
    await page.locator('[data-layer-state]', { hasText: 'Screen and camera layers ready' }).waitFor();
    await page.locator('body').click({ position: { x: 700, y: 300 } });
    await page.keyboard.press('Space');
    await page.waitForFunction(() => document.querySelector('[data-layer="screen"]').currentTime > 1.5);
    // The median drift over a second of playing. The rate correction aims within 35 ms; on a machine
    // under heavy load the two elements' clocks wander by a few frames, still far inside the 0.5 s
    // at which a layer is sought again, while a layer left alone drifts without bound.
    const drift = await page.evaluate(
      () =>
        new Promise((done) => {
          const screen = document.querySelector('[data-layer="screen"]');
          const camera = document.querySelector('[data-layer="camera"]');
          const samples = [];
          const until = performance.now() + 1000;
          const sample = () => {
            if (!screen.paused) samples.push(Math.abs(screen.currentTime - camera.currentTime));
            if (performance.now() < until && !screen.paused) requestAnimationFrame(sample);
            else done(samples.sort((a, b) => a - b)[Math.floor(samples.length / 2)] ?? Infinity);
          };
          requestAnimationFrame(sample);
        }),
    );
    await page.keyboard.press('Space');
    assert.ok(drift < 0.15, `the camera drifts ${drift} s from the screen`);
    await shoot('editor-camera');

    // The camera's view from the playhead on: Split screen from 2 s to the end, then the overlay back from 4 s.
    await page.locator('[data-tool="camera"]').click();
    const ruler = await page.locator('[data-ruler]').boundingBox();
    await page.mouse.click(ruler.x + ruler.width * (2 / 6), ruler.y + ruler.height / 2);
    await page.getByText('Layout from 0:02.0').waitFor();
    await page.getByRole('radio', { name: 'Split screen' }).click();
    await page.locator('[data-item^="layout:"]', { hasText: 'Split screen' }).waitFor();
    await page.mouse.click(ruler.x + ruler.width * (4 / 6), ruler.y + ruler.height / 2);
    await page.getByText('Layout from 0:04.0').waitFor();
    await page.getByRole('radio', { name: 'Camera overlay' }).click();
    const segments = await waitFor('the layout to be saved', async () => {
      const { editState } = await stored(join(app.libraryDir, `${IDS.withCamera}.vantorix`, 'project.json'));
      const working = await page.evaluate(async ({ model, state }) => (await import(model)).normalize_edit_state(state, 6000, true).layoutSegments ?? [], { model: EDIT_MODEL, state: editState });
      return working.length === 1 && working[0].endMs === 4000 ? working : undefined;
    });
    assert.deepEqual([segments[0].startMs, segments[0].view], [2000, 'split']);
    await page.mouse.click(ruler.x + ruler.width * (3 / 6), ruler.y + ruler.height / 2);
    await page.locator('[data-item^="layout:"]').click();
    await page.locator('[data-layout-segment]').waitFor();
    await shoot('editor-camera-layouts');

    // The recording's tone never pauses, so silence hides the camera nowhere.
    await page.getByRole('switch', { name: 'Hide camera during silence' }).click();
    await page.locator('[data-silence-status]', { hasText: 'No pauses longer than 1.5s found.' }).waitFor({ timeout: 60_000 });
    assert.equal(await page.getByRole('radio', { name: 'Transcript' }).isDisabled(), true);
    await page.getByText('Add captions to detect silence from the transcript').waitFor();
    const silence = await waitFor('camera silence to be saved', async () => {
      const { editState } = await stored(join(app.libraryDir, `${IDS.withCamera}.vantorix`, 'project.json'));
      return editState.cameraSilence?.enabled === true ? editState.cameraSilence : undefined;
    });
    assert.deepEqual(silence.ranges, []);
    await page.locator('[data-silence-status]').scrollIntoViewIfNeeded();
    await shoot('editor-camera-silence');

    await openInEditor(page, IDS.brokenCamera);
    await page.getByText('Separate layers unavailable · showing combined recording').waitFor();
    await page.locator('[data-layer-state]', { hasText: 'Using the combined recording' }).waitFor();
    await page.keyboard.press('Space');
    await page.waitForFunction(() => document.querySelector('[data-layer="screen"]').currentTime > 0.5);
    await page.keyboard.press('Space');
  });

  it('cuts the camera out in the preview once a layout asks for it, and says so in the camera panel', async () => {
    await openInEditor(page, IDS.withCamera);
    await page.locator('[data-layer-state]', { hasText: 'Screen and camera layers ready' }).waitFor();
    await page.locator('[data-tool="camera"]').click();
    const ruler = await page.locator('[data-ruler]').boundingBox();
    await page.mouse.click(ruler.x + ruler.width * (1 / 6), ruler.y + ruler.height / 2);
    await page.getByText('Layout from 0:01.0').waitFor();
    await page.getByRole('radio', { name: 'Camera cutout' }).click();
    const note = page.getByText('The background is removed on this device; video never leaves the browser.', { exact: false });
    await note.waitFor();
    // "Loading background removal… " goes once the renderer is ready.
    await waitFor('the cut-out renderer ready', async () => (!(await note.textContent()).startsWith('Loading') ? true : undefined), 30_000);
    // Past the 450 ms change into the cut-out, its canvas takes the camera's place, painted by the
    // renderer; the plain camera hides.
    await page.mouse.click(ruler.x + ruler.width * (1.5 / 6), ruler.y + ruler.height / 2);
    await page.getByText('Layout from 0:01.5').waitFor();
    assert.equal(await page.getByRole('radio', { name: 'Camera cutout' }).getAttribute('aria-checked'), 'true');
    const shown = await waitFor('the cut-out painted in the preview', async () => {
      const state = await page.evaluate(() => {
        const canvas = document.querySelector('[data-layer="cutout"]');
        const camera = document.querySelector('[data-layer="camera"]');
        return canvas === null ? null : { canvas: Number(canvas.style.opacity), camera: Number(camera.style.opacity), width: canvas.width, shownWidth: canvas.clientWidth };
      });
      return state !== null && state.canvas > 0.99 && state.width > 1 ? state : undefined;
    });
    assert.ok(shown.camera < 0.01, `the plain camera still shows at ${shown.camera}`);
    assert.ok(shown.shownWidth > 100, `a cut-out ${shown.shownWidth} px wide`);
    await shoot('editor-camera-cutout');
  });
});
