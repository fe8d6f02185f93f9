import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { after, before, describe, it } from 'node:test';
import { startCloudStandIns, functionCalls } from './support/cloud_stand_ins.js';
import { waitFor } from './support/deadline.js';
import { writeRecording } from './support/editor_fixture.js';
import { openInEditor } from './support/editor_page.js';
import { FRAME_QUERIES } from './support/frame_queries.js';
import { startObjectStore } from './support/object_store.js';
import { png } from './support/png_file.js';
import { shoot as shootPage } from './support/screenshots.js';
import { openSignedInMainPage, pointAtStandIns } from './support/signed_in_main_page.js';
import { attachSyncBackend } from './support/sync_backend.js';

const ID = '5e1d7a0c-0000-4000-8000-0000000000c7';
const ORANGE = [0xff, 0x88, 0x00];
const GREEN = [0x00, 0xff, 0x00];
const run = promisify(execFile);
const near = (rgb, wanted, tolerance) => rgb.every((channel, index) => Math.abs(channel - wanted[index]) <= tolerance);

/** The RGB of the overlay canvas at fractions of its size, from a screenshot of it alone (the video beneath hidden). */
async function overlayPixels(page, points) {
  const canvas = page.locator('[data-compositor-canvas="overlays"]');
  const hiding = await page.addStyleTag({ content: '[data-layer] { visibility: hidden !important; }' });
  const shot = await canvas.screenshot().then((bytes) => bytes.toString('base64')).finally(() => hiding.evaluate((tag) => tag.remove()));
  return page.evaluate(
    async ({ shot, points }) => {
      const image = new Image();
      image.src = `data:image/png;base64,${shot}`;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.naturalWidth;
      canvas.height = image.naturalHeight;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      return points.map(([x, y]) => Array.from(context.getImageData(Math.round(x * (canvas.width - 1)), Math.round(y * (canvas.height - 1)), 1, 1).data).slice(0, 3));
    },
    { shot, points },
  );
}

describe('the editor signed in to the media library', () => {
  let cloud;
  let storage;
  let sync;
  let opened;
  let page;
  let recording;
  let scratch;
  const templates = new Map();
  const audioAsked = [];
  const shoot = (name) => shootPage(page, name);
  const stored = async () => JSON.parse(await readFile(recording.file, 'utf8'));

  before(async () => {
    cloud = await startCloudStandIns({ sessionMode: true });
    storage = await startObjectStore();
    storage.files.set('/team.png', { type: 'image/png', bytes: png(160, 90, () => ORANGE), ms: 0 });
    scratch = await mkdtemp(join(tmpdir(), 'vantorix-picker-'));
    const clipFile = join(scratch, 'clip.mp4');
    await run('ffmpeg', ['-v', 'error', '-f', 'lavfi', '-i', 'color=c=0x00ff00:size=320x180:rate=30', '-t', '3', '-c:v', 'libx264', '-pix_fmt', 'yuv420p', '-movflags', '+faststart', clipFile]);
    storage.files.set('/clip.mp4', { type: 'video/mp4', bytes: await readFile(clipFile), ms: 0 });
    const narrationFile = join(scratch, 'narration.m4a');
    await run('ffmpeg', ['-v', 'error', '-f', 'lavfi', '-i', 'sine=frequency=440:duration=2', '-c:a', 'aac', narrationFile]);
    storage.files.set('/narration.m4a', { type: 'audio/mp4', bytes: await readFile(narrationFile), ms: 0 });
    const picture = { _id: 'pic_team', kind: 'picture', name: 'Team photo', url: `${storage.url}/team.png`, width: 160, height: 90, sizeBytes: 4096, usedIn: 0, canEdit: true, mine: true };
    const clip = { _id: 'clip_green', kind: 'video', name: 'Green clip', url: `${storage.url}/clip.mp4`, width: 320, height: 180, durationMs: 3000, sizeBytes: 8192, usedIn: 0, canEdit: true, mine: true };
    const narration = { _id: 'aud_narration', kind: 'audio', name: 'Narration take', url: `${storage.url}/narration.m4a`, durationMs: 2000, sizeBytes: 2048, usedIn: 0, canEdit: true, mine: true };
    const media = [picture, clip, narration];
    const addresses = ({ args }) => Object.fromEntries(media.filter((item) => args.mediaIds.includes(item._id)).map((item) => [item._id, { original: item.url }]));
    sync = attachSyncBackend(cloud.backend.server, {
      accepts: (token) => cloud.state.issued.includes(token),
      queries: {
        ...FRAME_QUERIES,
        'media:list': ({ args }) => media.filter((item) => args.kinds === undefined || args.kinds.includes(item.kind)),
        'media:gifSearch': () => ({ enabled: false }),
        'mediaOverlays:sources': addresses,
        'audioTracks:mediaUrls': (query) => (audioAsked.push(query.args.mediaIds), addresses(query)),
      },
    });
    cloud.functions['socialPresets:saveTemplate'] = (args) => {
      const templateId = `tpl${templates.size + 1}`;
      templates.set(templateId, { templateId, name: args.name, mine: true, look: args.look });
      return { templateId };
    };
    cloud.functions['socialPresets:listTemplates'] = () => [...templates.values(), { templateId: 'tpl-team', name: 'Team look', mine: false, ownerName: 'Grace', summary: 'Square · boxed captions', look: { outputAspect: '1:1' } }];
    cloud.functions['socialPresets:getTemplate'] = (args) => templates.get(args.templateId) ?? null;
    opened = await openSignedInMainPage(cloud, { width: 1440, height: 900 });
    ({ page } = opened);
    await pointAtStandIns(opened, cloud);
    recording = await writeRecording(opened.app.libraryDir, ID, { title: 'Team intro', seconds: 3 });
    await openInEditor(page, ID);
  });

  after(async () => {
    sync?.close();
    await opened?.close();
    await cloud?.close();
    await storage?.close();
    if (scratch !== undefined) await rm(scratch, { recursive: true, force: true });
  });

  it('adds a narration from Media on the Voiceover track and asks the library where it is', async () => {
    await page.getByRole('button', { name: 'Audio tracks', exact: true }).click();
    const picker = page.getByRole('dialog', { name: 'Choose audio' });
    await picker.locator('[data-media-item="aud_narration"]').click();
    await picker.waitFor({ state: 'hidden' });
    const track = await waitFor('the narration to be saved', async () => {
      const { editState } = await stored();
      return (editState?.tracks ?? []).find((entry) => entry.type === 'audio' && entry.items.some((item) => item.mediaId === 'aud_narration'));
    });
    assert.equal(track.name, 'Voiceover');
    const [clip] = track.items;
    assert.equal(clip.role, 'voiceover');
    assert.ok(clip.endMs - clip.startMs > 0 && clip.endMs - clip.startMs <= 2000, `${clip.startMs}–${clip.endMs}`);
    // The audio panel opens on the new clip, its "From Media" now at hand.
    assert.equal(await page.locator('[data-from-media]').isDisabled(), false);
    await waitFor('the library to be asked for its address', async () => (audioAsked.some((ids) => ids.includes('aud_narration')) ? true : undefined));
    await shoot('editor-audio-from-media');
  });

  it('places a picture picked from Media at the playhead and draws it in the preview', async () => {
    await page.getByRole('button', { name: 'Pictures', exact: true }).click();
    const picker = page.getByRole('dialog', { name: 'Add a picture' });
    await picker.locator('[data-media-item="pic_team"]').waitFor();
    await shoot('editor-media-picker');
    await picker.locator('[data-media-item="pic_team"]').click();
    await picker.waitFor({ state: 'hidden' });
    const inspector = page.locator('[data-media-inspector="image"]');
    await inspector.getByText('Picture from Media').waitFor();
    await inspector.getByText('Team photo').waitFor();
    const object = await waitFor('the picture to be saved', async () => {
      const { editState } = await stored();
      return (editState?.tracks ?? []).flatMap((track) => (track.type === 'overlay' ? track.items : [])).find((item) => item.mediaId === 'pic_team');
    });
    assert.equal(object.kind, 'image');
    assert.equal(object.name, 'Team photo');
    assert.deepEqual([object.x, object.y], [0.5, 0.5]);
    await shoot('editor-media-picture-placed');
    // The middle of the frame shows the picture; a corner shows nothing of it.
    const [middle, corner] = await waitFor('the picture to be drawn', async () => {
      const pixels = await overlayPixels(page, [[0.5, 0.5], [0.03, 0.03]]);
      return near(pixels[0], ORANGE, 12) ? pixels : undefined;
    });
    assert.ok(near(middle, ORANGE, 12), `middle ${middle}`);
    assert.ok(!near(corner, ORANGE, 40), `corner ${corner}`);
  });

  it('draws a picture-in-picture clip from Media in the bottom-right corner', async () => {
    await page.getByRole('button', { name: 'Video overlays', exact: true }).click();
    const picker = page.getByRole('dialog', { name: 'Add a video overlay' });
    await picker.locator('[data-media-item="clip_green"]').click();
    await page.locator('[data-media-inspector="video"]').getByText('Video overlay from Media').waitFor();
    const clip = await waitFor('the clip to be saved', async () => {
      const { editState } = await stored();
      return (editState?.tracks ?? []).flatMap((track) => (track.type === 'overlay' ? track.items : [])).find((item) => item.mediaId === 'clip_green');
    });
    assert.ok(clip.x > 0.5 && clip.y > 0.5, `a clip without a point goes to the bottom right: ${clip.x}, ${clip.y}`);
    const [corner, middle] = await waitFor('the clip to be drawn', async () => {
      const pixels = await overlayPixels(page, [[clip.x, clip.y], [0.5, 0.5]]);
      return near(pixels[0], GREEN, 40) ? pixels : undefined;
    });
    assert.ok(near(corner, GREEN, 40), `corner ${corner}`);
    assert.ok(near(middle, ORANGE, 12), `the picture stays in the middle: ${middle}`);
    await shoot('editor-media-clip-placed');
    await page.keyboard.press('Delete');
    await waitFor('the clip to be removed', async () => {
      const { editState } = await stored();
      return (editState?.tracks ?? []).flatMap((track) => (track.type === 'overlay' ? track.items : [])).every((item) => item.mediaId !== 'clip_green') ? true : undefined;
    });
  });

  it('exports the picture with the files the library answered', async () => {
    await page.getByRole('button', { name: 'Export', exact: true }).click();
    await page.getByRole('menuitem', { name: /Formats…/ }).click();
    await page.locator('[data-export-start]').click();
    await page.locator('[data-export-progress]').waitFor();
    await page.waitForFunction(() => document.querySelectorAll('[data-export-item][data-state="queued"], [data-export-item][data-state="running"]').length === 0, null, { timeout: 300_000 });
    assert.equal(await page.locator('[data-export-item]').first().getAttribute('data-state'), 'done');
    const file = join(recording.dir, 'exports', 'Team-intro-edited.mp4');
    const frame = (await run('ffmpeg', ['-v', 'error', '-ss', '1', '-i', file, '-frames:v', '1', '-vf', 'scale=64:36', '-f', 'rawvideo', '-pix_fmt', 'rgb24', '-'], { encoding: 'buffer' })).stdout;
    const middle = Array.from(frame.subarray((18 * 64 + 32) * 3, (18 * 64 + 32) * 3 + 3));
    assert.ok(near(middle, ORANGE, 40), `the exported middle is ${middle}`);
    await page.getByRole('button', { name: 'Done' }).click();
    await page.getByRole('button', { name: 'Back to editor' }).click();
    await page.locator('[data-editor-state="ready"]').waitFor();
  });

  it('saves the look as a template and applies it as a new version from Main', async () => {
    await page.getByRole('button', { name: 'Turn into' }).click();
    await page.getByRole('menuitem', { name: /^Save look as template/ }).click();
    const save = page.getByRole('dialog', { name: 'Save look as template' });
    await save.locator('[data-look-line]').getByText(/no burned-in captions/).waitFor();
    await save.getByRole('textbox', { name: 'Template name' }).fill('  Team intro look  ');
    await shoot('editor-save-look');
    await save.getByRole('button', { name: 'Save template' }).click();
    await page.getByText('Template "Team intro look" saved').waitFor();
    const [saved] = functionCalls(cloud, 'socialPresets:saveTemplate').map((call) => call.args);
    assert.equal(saved.name, 'Team intro look');
    assert.equal(saved.look.version, 1);

    await page.getByRole('button', { name: 'Turn into' }).click();
    await page.getByRole('menuitem', { name: /^Apply a template/ }).click();
    const apply = page.getByRole('dialog', { name: 'Apply a template' });
    await apply.getByText('Square · boxed captions · Grace').waitFor();
    await shoot('editor-apply-template');
    await apply.locator('[data-template="tpl1"]').getByRole('button', { name: 'Apply' }).click();
    await page.getByText('Team intro look version made').waitFor();
    await page.locator('[data-screen="editor"][data-version-id^="v-"] [data-editor-state="ready"]').waitFor();
    const project = await stored();
    const version = project.versions.find((entry) => entry.name === 'Team intro look');
    assert.ok(version, JSON.stringify(project.versions.map((entry) => entry.name)));
    assert.equal(version.source?.fromVersionId ?? 'main', 'main');
  });
});
