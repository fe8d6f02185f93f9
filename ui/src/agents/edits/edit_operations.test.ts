import { describe, expect, it } from 'vitest';
import { DURATION_MS, refusal, run, working_edit, WORDS } from './testing/edit_fixture';

const cut = (id: string, startMs: number, endMs: number) => ({ id, startMs, endMs });

describe('cuts and the trim', () => {
  it('restores part of a cut, keeping the first id and giving the second part a new one', () => {
    const edit = working_edit({ cuts: [cut('c1', 1000, 3000)] });
    const { edit: split, results } = run([{ type: 'remove_cut', startMs: 1500, endMs: 1600 }], edit);
    expect(split.editState.cuts).toEqual([cut('c1', 1000, 1500), cut('cut-00000001', 1600, 3000)]);
    expect(results[0]?.summary).toBe('Restored 1.50s–1.60s');
    expect(run([{ type: 'remove_cut', startMs: 1000, endMs: 2950 }], edit).edit.editState.cuts).toEqual([]);
    expect(refusal([{ type: 'remove_cut', id: 'nope' }], edit)).toBe('No cut with id "nope"');
  });

  it.each([
    ['an end 1 ms past the recording', { startMs: 1000, endMs: DURATION_MS + 1 }, `endMs ${DURATION_MS + 1} is past the end of the recording (${DURATION_MS} ms)`],
    ['a range of 99 ms', { startMs: 1000, endMs: 1099 }, 'endMs must be at least 100 ms after startMs'],
    ['no end', { startMs: 1000 }, 'startMs and endMs are required'],
    ['a fractional id', { id: 'a b', startMs: 0, endMs: 500 }, 'id may contain only letters, numbers, and . _ : ~ -'],
  ])('refuses a cut with %s', (_case, fields, message) => {
    expect(refusal([{ type: 'cut_range', ...fields }])).toBe(message);
  });

  it('keeps the trim end it is not given', () => {
    const { edit, results } = run([{ type: 'set_trim', startMs: 2000 }], working_edit({ trim: { startMs: 0, endMs: 15000 } }));
    expect(edit.editState.trim).toEqual({ startMs: 2000, endMs: 15000 });
    expect(results[0]?.summary).toBe('Trim set to 2.00s–15.00s');
  });
});

describe('editing by transcript', () => {
  it('deletes words as one padded cut and joins it to words already cut', () => {
    const first = run([{ type: 'delete_transcript_words', fromIndex: 2, toIndex: 3 }]);
    expect(first.edit.editState.cuts).toEqual([cut('cut-00000001', (WORDS[2]?.start ?? 0) - 40, (WORDS[3]?.end ?? 0) + 40)]);
    expect(first.results[0]?.summary).toBe('Deleted words 2–3: "you know"');
    const next = run([{ type: 'delete_transcript_words', fromIndex: 4 }], first.edit);
    expect(next.edit.editState.cuts).toHaveLength(1);
    const restored = run([{ type: 'restore_transcript_words', fromIndex: 2, toIndex: 4 }], next.edit);
    expect(restored.edit.editState.cuts).toEqual([]);
  });

  it.each([
    ['no transcript', { words: null }, 'This video has no transcript yet. Transcribe it in the editor first.'],
    ['estimated word times', { wordTiming: 'estimated' as const }, 'This transcript only has estimated word times, so cuts would land mid-word. Re-transcribe it in the editor (Re-transcribe for word timings), then try again.'],
  ])('refuses word edits with %s', (_case, context, message) => {
    expect(refusal([{ type: 'remove_filler_words' }], working_edit(), context)).toBe(message);
  });

  it.each([
    [{ fromIndex: 1.5 }, 'fromIndex must be a whole number'],
    [{ fromIndex: 12 }, 'fromIndex must be at most 11'],
    [{ fromIndex: 4, toIndex: 3 }, 'toIndex must not be before fromIndex'],
  ])('refuses word indexes %j', (fields, message) => {
    expect(refusal([{ type: 'delete_transcript_words', ...fields }])).toBe(message);
  });

  it('lists where a phrase appears, or cuts the one asked for, or all', () => {
    expect(refusal([{ type: 'delete_transcript_phrase', phrase: 'You know,' }])).toBe(
      '"You know," appears 3 times: #1 at word 2 (2.20s), #2 at word 6 (4.60s), #3 at word 10 (7.00s). Pass occurrence (1-based) or all: true.',
    );
    expect(refusal([{ type: 'delete_transcript_phrase', phrase: 'you know', occurrence: 4 }])).toBe('"you know" appears 3 time(s); occurrence 4 does not exist');
    expect(refusal([{ type: 'delete_transcript_phrase', phrase: 'goodbye' }])).toBe('"goodbye" does not appear in the transcript. Use get_transcript to check the exact words.');
    expect(run([{ type: 'delete_transcript_phrase', phrase: 'you know', occurrence: 2 }]).results[0]?.summary).toBe('Deleted "you know" at word 6');
    const all = run([{ type: 'delete_transcript_phrase', phrase: 'you know', all: true }]);
    expect(all.results[0]?.summary).toBe('Deleted "you know" 3 times');
    expect(all.edit.editState.cuts).toHaveLength(3);
  });

  it('removes fillers still heard, and says so when there are none', () => {
    const once = run([{ type: 'remove_filler_words' }]);
    expect(once.results[0]?.summary).toBe('Removed 1 filler word(s): um');
    expect(run([{ type: 'remove_filler_words' }], once.edit).results[0]?.summary).toBe('No filler words found');
  });

  it('shortens pauses leaving at most minPauseMs − 100 of silence', () => {
    const words = [{ text: 'one', start: 0, end: 500 }, { text: 'two', start: 3500, end: 4000 }];
    const { edit, results } = run([{ type: 'shorten_pauses', minPauseMs: 500, keptMs: 450 }], working_edit({ trim: { startMs: 0, endMs: 4000 } }), { words });
    expect(edit.editState.cuts).toEqual([cut('pause-00000001', 700, 3300)]);
    expect(results[0]?.summary).toBe('Shortened 1 pause(s), removing 2.60s');
  });
});

describe('zooms, text and objects', () => {
  it('adds a zoom with its defaults and keeps what an update does not pass', () => {
    const added = run([{ type: 'upsert_zoom', id: 'z', startMs: 1000, endMs: 2000 }]);
    expect(added.edit.zoomEffects).toEqual([{ id: 'z', startMs: 1000, endMs: 2000, x: 0.5, y: 0.5, scale: 2 }]);
    expect(added.results[0]?.summary).toBe('Added 2× zoom at (0.5, 0.5) 1.00s–2.00s');
    const moved = run([{ type: 'upsert_zoom', id: 'z', x: 0.25, scale: 1.5, startMs: 3000, endMs: 5000 }], added.edit);
    expect(moved.edit.zoomEffects).toEqual([{ id: 'z', startMs: 3000, endMs: 5000, x: 0.25, y: 0.5, scale: 1.5 }]);
    expect(refusal([{ type: 'upsert_zoom', startMs: 0, endMs: 1000, scale: 5 }])).toBe('scale must be at most 3');
  });

  it('makes plain text and titles, and refuses a new title without words', () => {
    const plain = run([{ type: 'upsert_text', startMs: 0, endMs: 2000, text: 'Hello' }]).edit.editState.textOverlays[0];
    expect(plain).toMatchObject({ x: 0.5, y: 0.18, fontSize: 42, color: '#ffffff', background: '#111827cc' });
    const title = run([{ type: 'upsert_text', startMs: 1000, text: 'Launch', theme: 'midnight', layout: 'lower-third' }]);
    expect(title.edit.editState.textOverlays[0]).toMatchObject({ startMs: 1000, endMs: 5000, template: { theme: 'midnight', layout: 'lower-third' } });
    expect(title.results[0]?.summary).toBe('Added lower third (midnight) "Launch" 1.00s–5.00s');
    expect(refusal([{ type: 'upsert_text', startMs: 0, theme: 'classic' }])).toBe('text is required for a new text overlay');
    expect(refusal([{ type: 'upsert_text', startMs: 0, endMs: 900, text: 'x', theme: 'neon' }])).toMatch(/^theme must be one of: classic, /);
  });

  it.each([
    [{ kind: 'image', startMs: 0, endMs: 1000 }, "Image objects need an assetId from get_video's graphicAssets. Upload graphics in the editor."],
    [{ kind: 'image', assetId: 'logo', startMs: 0, endMs: 1000 }, 'No graphic asset "logo" on this video. get_video lists graphicAssets.'],
    [{ startMs: 0, endMs: 1000 }, 'kind is required for a new object (rectangle, ellipse, arrow, callout, image)'],
    [{ kind: 'sticker', startMs: 0, endMs: 1000 }, 'kind must be one of: rectangle, ellipse, arrow, callout, image'],
  ])('refuses the object %j', (fields, message) => {
    expect(refusal([{ type: 'upsert_object', ...fields }])).toBe(message);
  });

  it('draws a callout on top of the other objects', () => {
    const edit = working_edit({ objects: [{ id: 'box', kind: 'rectangle', startMs: 0, endMs: 1000, zIndex: 7 }] });
    const callout = run([{ type: 'upsert_object', id: 'c', kind: 'callout', startMs: 0, endMs: 1000 }], edit).edit.editState.objects.find((object) => object.id === 'c');
    expect(callout).toMatchObject({ zIndex: 8, fill: '#111827dd', text: 'Add your callout', textColor: '#ffffff', fontSize: 32, width: 0.24 });
  });
});

describe('layout, camera, frame and audio', () => {
  const camera = () => working_edit({ camera: { x: 0.2, y: 0.8, size: 0.3 } }, true);

  it('lets a layout take over its range and clears a range with "both"', () => {
    const edit = working_edit({ camera: {}, layoutSegments: [{ id: 'l1', startMs: 0, endMs: 10000, view: 'camera' }] }, true);
    const split = run([{ type: 'set_layout', startMs: 4000, endMs: 6000, view: 'split' }], edit, { hasCameraLayer: true });
    expect(split.edit.editState.layoutSegments?.map((segment) => [segment.view, segment.startMs, segment.endMs])).toEqual([
      ['camera', 0, 4000],
      ['split', 4000, 6000],
      ['camera', 6000, 10000],
    ]);
    const cleared = run([{ type: 'set_layout', startMs: 0, endMs: 10000, view: 'both' }], split.edit, { hasCameraLayer: true });
    expect(cleared.edit.editState.layoutSegments).toBeUndefined();
    expect(cleared.results[0]?.id).toBeUndefined();
    expect(refusal([{ type: 'set_layout', startMs: 0, endMs: 1000, view: 'split' }])).toBe('Camera layouts need a recording with separate screen and camera layers');
  });

  it('changes only the camera fields given, and refuses without a camera layer', () => {
    const { edit } = run([{ type: 'set_camera', shape: 'square', mirror: true }], camera(), { hasCameraLayer: true });
    expect(edit.editState.camera).toMatchObject({ x: 0.2, size: 0.3, shape: 'square', mirror: true });
    expect(refusal([{ type: 'set_camera', size: 0.5 }])).toBe('This video has no separate camera layer');
  });

  it.each([
    ['4:5', '4:5', 'Output aspect 4:5'],
    ['source', undefined, 'Output frame matches the recording'],
  ])('sets the aspect %s', (aspect, stored, summary) => {
    const { edit, results } = run([{ type: 'set_output_aspect', aspect }], working_edit({ outputAspect: '1:1' }));
    expect(edit.editState.outputAspect).toBe(stored);
    expect(results[0]?.summary).toBe(summary);
    expect(refusal([{ type: 'set_output_aspect', aspect: '3:2' }])).toBe('aspect must be one of: 16:9, 1:1, 9:16, source');
  });

  it.each([
    [{ background: 'red' }, 'background must be an object'],
    [{ background: { kind: 'gradient', colors: ['#000'] } }, 'background.colors must list 2–4 hex colors'],
    [{ background: { kind: 'image', assetId: 'a1' } }, 'No graphic asset "a1" on this video'],
    [{ background: { kind: 'video' } }, 'background.kind must be color, gradient, or image'],
    [{ padding: 0.3 }, 'padding must be at most 0.25'],
  ])('refuses the frame style %j', (fields, message) => {
    expect(refusal([{ type: 'set_frame_style', ...fields }])).toBe(message);
  });

  it('starts a frame style from a preset and removes it with "none"', () => {
    const { edit } = run([{ type: 'set_frame_style', preset: 'bold', radius: 40, background: { kind: 'color', color: '#FF0000' } }]);
    expect(edit.editState.frameStyle).toEqual({ background: { kind: 'color', color: '#ff0000' }, padding: 0.12, radius: 40, shadow: 0.8 });
    expect(run([{ type: 'set_frame_style', preset: 'none' }], edit).edit.editState.frameStyle).toBeUndefined();
  });

  it('changes only the master audio fields given', () => {
    const { edit } = run([{ type: 'set_audio', gain: 0.5 }, { type: 'set_audio', fadeInMs: 800 }]);
    expect(edit.editState.audio).toEqual({ muted: false, gain: 0.5, fadeInMs: 800, fadeOutMs: 0 });
    expect(refusal([{ type: 'set_audio', muted: 'yes' }])).toBe('muted must be true or false');
  });
});
