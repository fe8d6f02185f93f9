import { describe, expect, it } from 'vitest';
import { interval_frame_times, scene_change_times } from './frame_times';
import { guide_from_recording } from './guide_from_recording';
import { CHOOSE_IMAGE_TYPE, check_guide_image_file, IMAGE_TOO_LARGE } from './guide_image_file';
import type { GuideImageServices } from './guide_image_services';
import type { StepBlock } from './guide_types';
import { recording_events } from './recording_events';
import type { RecordingInput } from './recording_input';
import { merge_short_chunks, transcript_chunks, transcript_note_at } from './transcript_chunks';

const recording = (overrides: Partial<RecordingInput>): RecordingInput => ({
  durationMs: 30_000,
  clicks: [],
  keys: [],
  words: [],
  cuts: [],
  trim: { startMs: 0, endMs: 0 },
  ...overrides,
});
const steps = (blocks: readonly unknown[]) => blocks.filter((b): b is StepBlock => (b as StepBlock).kind === 'step');

describe('guides from recordings', () => {
  it('asks for a frame just before each click, with its place in the frame, at most 200 steps', () => {
    const result = guide_from_recording(recording({ clicks: [{ startMs: 5000, x: 0.25, y: 0.5 }], videoId: 'vid_1' }));
    expect(result.kind).toBe('clicks');
    expect(result.blocks[0]).toMatchObject({ kind: 'video', caption: 'Watch the video', video: { videoId: 'vid_1', startMs: 0 } });
    const [step] = steps(result.blocks);
    expect(step?.pendingFrame).toEqual({ timeMs: 4880, raw: true, click: { x: 0.25, y: 0.5 } });
    expect(step?.image).toBeUndefined();
    expect(step?.videoId).toBe('vid_1');
    const many = Array.from({ length: 260 }, (_, i) => ({ startMs: i * 5000, x: (i % 10) / 10, y: 0.5 }));
    expect(steps(guide_from_recording(recording({ durationMs: 2_000_000, clicks: many })).blocks)).toHaveLength(200);
  });

  it.each([
    ['Ctrl and a letter', 'Ctrl+K', 'key'],
    ['Super and a letter', 'Super+K', 'key'],
    ['a combination an earlier build logged in glyphs', '⌘K', 'key'],
    ['a label that starts with shift', 'Shift Tab', 'key'],
    ['a function key', 'F12', 'key'],
    ['a plain word', 'hello', 'type'],
  ])('reads %s as a %s event', (_what, label, type) => {
    expect(recording_events(recording({ keys: [{ startMs: 100, label }] })).map((e) => e.type)).toEqual([type]);
  });

  it('turns a click less than 30 s before typing into one typing step', () => {
    const result = guide_from_recording(recording({ clicks: [{ startMs: 1000, x: 0.5, y: 0.5 }], keys: [{ startMs: 20_000, label: 'hello' }] }));
    expect(steps(result.blocks).map((s) => s.action?.type)).toEqual(['type']);
  });

  it('uses the transcript when every click lies in a cut, and interval frames without anything', () => {
    const words = [
      { start: 11_000, end: 11_400, text: 'Open' },
      { start: 11_400, end: 11_800, text: 'the' },
      { start: 11_800, end: 12_500, text: 'settings.' },
    ];
    const cut = recording({ clicks: [{ startMs: 5000, x: 0.5, y: 0.5 }], cuts: [{ startMs: 4000, endMs: 6000 }], words });
    const transcript = guide_from_recording(cut);
    expect(transcript.kind).toBe('transcript');
    expect(steps(transcript.blocks).map((s) => [s.text, s.pendingFrame?.timeMs])).toEqual([['Open the settings.', 11_750]]);
    const bare = guide_from_recording(recording({}));
    expect(bare.kind).toBe('interval');
    expect(steps(bare.blocks).map((s) => s.pendingFrame?.timeMs)).toEqual([2143, 6429, 10714, 15000, 19286, 23571, 27857]);
    expect(interval_frame_times(recording({ durationMs: 60_000 }))).toHaveLength(8);
    expect(guide_from_recording(recording({ durationMs: 0 })).kind).toBe('empty');
    expect(guide_from_recording(recording({ videoId: 'v' }), 'empty').blocks.map((b) => b.kind)).toEqual(['video']);
  });

  it('chunks the transcript at pauses and sentence ends and merges short chunks', () => {
    const chunks = transcript_chunks([
      { start: 500, end: 1000, text: 'Hello.' },
      { start: 2500, end: 2800, text: 'Now' },
      { start: 2800, end: 3000, text: 'open' },
      { start: 3000, end: 3200, text: 'the' },
      { start: 3200, end: 3600, text: 'menu' },
      { start: 3600, end: 3700, text: ',' },
    ]);
    expect(chunks.map((c) => c.text)).toEqual(['Hello.', 'Now open the menu,']);
    expect(merge_short_chunks(chunks).map((c) => c.text)).toEqual(['Hello. Now open the menu,']);
    expect(transcript_note_at(chunks, 1200)).toBe('Hello.');
    expect(transcript_note_at([{ start: 0, end: 10, text: `${'word '.repeat(30)}mail ada@example.com`, words: 32 }], 5, 40)).toBe(
      'word word word word word word word…',
    );
    expect(transcript_note_at([{ start: 0, end: 10, text: 'mail ada@example.com now', words: 3 }], 12)).toBe('mail ••• now');
  });

  it('finds a scene where the picture changes enough, at least 2 s after the last', () => {
    const dark = [0, 0, 0, 0];
    const light = [40, 40, 40, 40];
    expect(
      scene_change_times([
        { timeMs: 0, luma: dark },
        { timeMs: 1000, luma: light },
        { timeMs: 2500, luma: light },
        { timeMs: 5000, luma: [41, 41, 41, 41] },
      ]),
    ).toEqual([0, 2500]);
  });

  it('refuses image files by type and size before anything is uploaded', async () => {
    const uploads: string[] = [];
    const services: GuideImageServices = {
      upload: async (blob) => {
        uploads.push(blob.type);
        return { assetId: 'x' };
      },
      render: async () => {
        throw new Error('no renderer in this test');
      },
    };
    const png = new Blob([new Uint8Array(30 * 1024 * 1024)], { type: 'image/png' });
    await expect(check_guide_image_file(png, services)).rejects.toThrow(IMAGE_TOO_LARGE);
    await expect(check_guide_image_file(new Blob(['GIF89a'], { type: 'image/gif' }), services)).rejects.toThrow(CHOOSE_IMAGE_TYPE);
    expect(uploads).toEqual([]);
  });
});
