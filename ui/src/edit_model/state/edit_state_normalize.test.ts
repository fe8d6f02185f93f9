import { describe, expect, it } from 'vitest';
import { normalize_edit_state } from './edit_state_normalize';
import { default_edit_state } from './initial_edit';
import { apply_text_preset } from '../look/text_presets';

const times = (startMs: number, endMs: number) => ({ startMs, endMs });
const texts = (count: number) =>
  Array.from({ length: count }, (_, i) => ({ id: `t${String(i).padStart(3, '0')}`, text: 'Hello', startMs: 5000 - i * 10, endMs: 6000 }));

describe('normalize_edit_state', () => {
  it('gives the default state for nothing stored', () => {
    for (const stored of [null, undefined, 'text', 7, []]) {
      expect(normalize_edit_state(stored, 10000, false)).toEqual(default_edit_state('screen', null, 10000));
    }
  });

  it.each([
    ['merges overlapping cuts into the first and skips a repeated range', [{ id: 'a', ...times(1000, 3000) }, { id: 'b', ...times(2500, 5000) }, { id: 'c', ...times(2500, 5000) }], [{ id: 'a', ...times(1000, 5000) }]],
    ['joins a cut that touches the previous one', [{ id: 'a', ...times(0, 1000) }, { id: 'b', ...times(1000, 1500) }], [{ id: 'a', ...times(0, 1500) }]],
    ['drops a cut shorter than 100 ms', [{ id: 'a', ...times(1000, 1080) }], []],
    ['skips a later cut with an id already seen', [{ id: 'a', ...times(0, 200) }, { id: 'a', ...times(4000, 5000) }], [{ id: 'a', ...times(0, 200) }]],
    ['clamps cuts to the recording', [{ id: 'a', ...times(-50, 20000) }], [{ id: 'a', ...times(0, 10000) }]],
    ['skips cuts without finite times rather than cutting everything', [{ id: 'a', startMs: null, endMs: 3000 }, { id: 'b', startMs: 1000 }], []],
    ['sorts cuts by start', [{ id: 'b', ...times(5000, 6000) }, { id: 'a', ...times(1000, 2000) }], [{ id: 'a', ...times(1000, 2000) }, { id: 'b', ...times(5000, 6000) }]],
  ])('cuts: %s', (_name, cuts, expected) => {
    expect(normalize_edit_state({ cuts }, 10000, false).cuts).toEqual(expected);
  });

  it('stops at 100 cuts', () => {
    const cuts = Array.from({ length: 150 }, (_, i) => ({ id: `c${i}`, ...times(i * 200, i * 200 + 150) }));
    expect(normalize_edit_state({ cuts }, 100000, false).cuts).toHaveLength(100);
  });

  it.each([
    [{ startMs: 9950 }, { startMs: 9900, endMs: 10000 }],
    [{ startMs: 2000, endMs: 1000 }, { startMs: 2000, endMs: 10000 }],
    [{ startMs: 2000, endMs: 2050 }, { startMs: 2000, endMs: 2100 }],
    [{ startMs: NaN, endMs: Infinity }, { startMs: 0, endMs: 10000 }],
    [{ startMs: -5, endMs: 99999 }, { startMs: 0, endMs: 10000 }],
  ])('trim %j becomes %j', (trim, expected) => {
    expect(normalize_edit_state({ trim }, 10000, false).trim).toEqual(expected);
  });

  it('gives empty lists and an empty trim without a duration', () => {
    const state = normalize_edit_state({ cuts: [{ id: 'a', ...times(0, 500) }], textOverlays: texts(2), interactions: { clicks: [{ id: 'c', ...times(0, 500) }] } }, -3, false);
    expect(state.trim).toEqual({ startMs: 0, endMs: 0 });
    expect([state.cuts, state.textOverlays, state.interactions.clicks]).toEqual([[], [], []]);
  });

  it('drops text shorter than 100 ms and keeps the first 100 texts after sorting', () => {
    expect(normalize_edit_state({ textOverlays: [{ id: 'a', text: 'x', startMs: 0, endMs: 99 }] }, 10000, false).textOverlays).toEqual([]);
    const kept = normalize_edit_state({ textOverlays: texts(101) }, 10000, false).textOverlays;
    expect(kept).toHaveLength(100);
    expect(kept[0]?.id).toBe('t100');
    expect(kept.map((item) => item.id)).not.toContain('t000');
  });

  it('cuts texts by code points, never inside a surrogate pair, and mends lone surrogates', () => {
    const state = normalize_edit_state(
      {
        textOverlays: [
          { id: 'a', text: `${'x'.repeat(499)}😀😀`, ...times(0, 1000) },
          { id: 'b', text: `a\uD83Db\uDE00 `, ...times(0, 1000) },
          { id: 'c', text: `${'y'.repeat(499)} z`, ...times(0, 1000) },
        ],
      },
      10000,
      false,
    );
    expect(state.textOverlays.map((item) => item.text)).toEqual([`${'x'.repeat(499)}😀`, 'a\uFFFDb\uFFFD', 'y'.repeat(499)]);
  });

  it('leaves the camera members out of a screen-only project', () => {
    const stored = {
      camera: { x: 0.3 },
      layoutSegments: [{ id: 'l', view: 'camera', ...times(0, 5000) }],
      cameraSilence: { enabled: true },
    };
    const screenOnly = normalize_edit_state(stored, 10000, false);
    expect([screenOnly.camera, screenOnly.layoutSegments, screenOnly.cameraSilence]).toEqual([undefined, undefined, undefined]);
    const withCamera = normalize_edit_state(stored, 10000, true);
    expect(withCamera.camera?.x).toBe(0.3);
    expect(withCamera.layoutSegments).toEqual([{ id: 'l', view: 'camera', ...times(0, 5000) }]);
    expect(withCamera.cameraSilence).toEqual({ enabled: true, ranges: [] });
  });

  it('joins touching layout segments of one view and moves overlapping ones after the previous', () => {
    const layoutSegments = [
      { id: 'a', view: 'camera', ...times(0, 2000) },
      { id: 'b', view: 'camera', ...times(1500, 3000) },
      { id: 'c', view: 'split', ...times(2950, 3020) },
      { id: 'd', view: 'split', ...times(2900, 5000) },
    ];
    expect(normalize_edit_state({ layoutSegments }, 10000, true).layoutSegments).toEqual([
      { id: 'a', view: 'camera', ...times(0, 3000) },
      { id: 'd', view: 'split', ...times(3000, 5000) },
    ]);
  });

  it('admits media objects only with what they need, and at most 20 videos', () => {
    const objects = [
      { id: 'g1', kind: 'gif', ...times(0, 1000) },
      { id: 'g2', kind: 'gif', mediaId: 'bad id', ...times(0, 1000) },
      { id: 'g3', kind: 'gif', mediaId: 'ok_1', ...times(0, 1000) },
      { id: 'i1', kind: 'image', assetId: 'logo', ...times(0, 1000) },
      { id: 's1', kind: 'sticker', sticker: 'unknown', ...times(0, 1000) },
      { id: 'b1', kind: 'blur', ...times(0, 1000) },
      ...Array.from({ length: 21 }, (_, i) => ({ id: `v${i}`, kind: 'video', mediaId: `m${i}`, ...times(0, 1000) })),
    ];
    const ids = normalize_edit_state({ objects }, 10000, false).objects.map((object) => object.id);
    expect(ids).toEqual(expect.arrayContaining(['g3', 'i1', 'v19']));
    expect(ids).not.toEqual(expect.arrayContaining(['g1']));
    for (const dropped of ['g1', 'g2', 's1', 'b1', 'v20']) expect(ids).not.toContain(dropped);
    expect(ids).toHaveLength(22);
  });

  it('reads media members of a video overlay within their limits', () => {
    const [video] = normalize_edit_state(
      {
        objects: [
          {
            id: 'v',
            kind: 'video',
            mediaId: 'm1',
            ...times(0, 4000),
            mediaDurationMs: 3000.4,
            trimStartMs: 5000,
            trimEndMs: 1000,
            speed: 1.23456,
            crop: { top: 0.9, left: 0.123456 },
            animation: { in: { type: 'typewriter', durationMs: 300 } },
            muted: true,
          },
        ],
      },
      10000,
      false,
    ).objects;
    expect(video).toMatchObject({
      mediaDurationMs: 3000,
      trimStartMs: 2999,
      speed: 1.235,
      crop: { top: 0.45, right: 0, bottom: 0, left: 0.1235 },
      animation: { in: { type: 'fade', durationMs: 300 } },
      muted: true,
    });
    expect(video?.trimEndMs).toBeUndefined();
  });

  it('keeps settings only in their valid forms', () => {
    const state = normalize_edit_state(
      {
        cuts: [{ id: 'cut-1', ...times(1000, 2000) }],
        outputAspect: '3:2',
        outputFit: 'fit',
        frameStyle: { background: { kind: 'gradient', colors: ['#1E40AF', 'nope', '#06b6d4'], angle: -45 } },
        titleThemes: { title: 'pop', thumbnail: 'paper' },
        transitions: { type: 'whip', durationMs: 5000, cuts: [{ cutId: 'cut-1', type: 'none', durationMs: 9 }, { cutId: 'missing', type: 'fade' }] },
        look: { stickerSet: ['new', '🔥', '🔥', 'words', ' 👍 '] },
        audioMix: { normalize: false, ducking: { enabled: true, speech: [times(500, 900), times(800, 2000), times(9000, 20000)] } },
      },
      10000,
      false,
    );
    expect(state.outputAspect).toBeUndefined();
    expect(state.outputFit).toBe('fit');
    expect(state.frameStyle).toEqual({ background: { kind: 'gradient', colors: ['#1e40af', '#06b6d4'], angle: 315 }, padding: 0.08, radius: 18, shadow: 0.6 });
    expect(state.titleThemes).toEqual({ title: 'pop', thumbnail: 'pop', linked: true });
    expect(state.transitions).toEqual({ type: 'whip', durationMs: 1500, cuts: [{ cutId: 'cut-1', type: 'none' }] });
    expect(state.look).toEqual({ stickerSet: ['new', '🔥', '👍'] });
    expect(state.audioMix).toEqual({
      ducking: { enabled: true, strength: 0.7, attackMs: 150, releaseMs: 450, speech: [times(500, 2000), times(9000, 10000)] },
      normalize: false,
    });
    expect(normalize_edit_state({ frameStyle: { background: { kind: 'gradient', colors: ['#fff'] } } }, 10000, false).frameStyle).toBeUndefined();
  });

  it('limits the master fades to the edited length', () => {
    const state = normalize_edit_state({ trim: times(0, 3000), cuts: [{ id: 'c', ...times(1000, 2000) }], audio: { fadeInMs: 9000, fadeOutMs: 500 } }, 10000, false);
    expect(state.audio).toEqual({ muted: false, gain: 1, fadeInMs: 2000, fadeOutMs: 500 });
  });

  it('keeps a text preset as the normaliser reads it', () => {
    for (const preset of ['title', 'subtitle', 'caption', 'label'] as const) {
      const item = apply_text_preset({ id: 't', text: 'Hello', startMs: 0, endMs: 1000, fontSize: 32, color: '#fff', background: '#000' }, preset);
      expect(normalize_edit_state({ textOverlays: [item] }, 5000, false).textOverlays[0], preset).toMatchObject(item);
    }
  });
});
