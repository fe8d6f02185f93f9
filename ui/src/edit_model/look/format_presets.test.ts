import { describe, expect, it } from 'vitest';
import { normalize_edit_state } from '../state/edit_state_normalize';
import { format_caption_style, format_transform } from './format_presets';
import { list_overlay_tracks } from '../tracks/overlay_tracks';

let counter = 0;
const make_id = (prefix: string) => `${prefix}-${String((counter += 1)).padStart(8, '0')}`;

function state(members: Record<string, unknown>, duration = 20000) {
  return normalize_edit_state({ version: 2, ...members }, duration, false);
}

const text = (id: string, x: number, y: number, extra: Record<string, unknown> = {}) => ({
  id,
  startMs: 0,
  endMs: 2000,
  text: `Text ${id}`,
  x,
  y,
  fontSize: 42,
  color: '#ffffff',
  background: '#111827cc',
  ...extra,
});

describe('format transform', () => {
  it('fills a 9:16 frame, restyles texts inside its safe area and leaves title cards alone', () => {
    const card = text('card', 0.99, 0.99, { template: { theme: 'classic', layout: 'card' } });
    const styled = text('styled', 0.5, 0.5, { style: { font: 'serif', weight: 500 } });
    const input = { ...state({ textOverlays: [text('edge', 0.95, 0.02), card, styled] }), outputFit: 'fit' as const };
    const { editState, name } = format_transform(input, 'reel', null, null, null, make_id);
    expect(name).toBe('Reel');
    expect(editState.outputAspect).toBe('9:16');
    expect(editState.outputFit).toBeUndefined();
    expect(editState.look?.titleLook).toBe('title');
    const byId = new Map(editState.textOverlays.map((item) => [item.id, item]));
    expect(byId.get('edge')).toMatchObject({ x: 0.74, y: 0.18, fontSize: 72, style: { preset: 'title' } });
    expect(byId.get('card')).toEqual(input.textOverlays.find((item) => item.id === 'card'));
    expect(byId.get('styled')).toMatchObject({ fontSize: 42, style: { font: 'serif' } });
  });

  it.each([
    ['a trim of 3 s', { startMs: 1000, endMs: 9000 }, { startMs: 1000, endMs: 4000 }],
    ['a trim of 0.5 s', { startMs: 1000, endMs: 1500 }, { startMs: 1000, endMs: 1500 }],
    ['a trim under 0.5 s', { startMs: 1000, endMs: 1400 }, null],
  ])('adds a hook title over the first 3 s of %s only when it lasts 0.5 s', (_case, trim, expected) => {
    const { editState } = format_transform(state({ trim }), 'short', null, '  Hook\u0020title  ', null, make_id);
    const hook = editState.textOverlays.find((item) => item.text === 'Hook title');
    if (expected === null) return expect(hook).toBeUndefined();
    expect(hook).toMatchObject({ ...expected, x: 0.5, y: 0.24, fontSize: 72, animation: { in: { type: 'pop', durationMs: 350 }, out: { type: 'fade', durationMs: 400 } } });
    expect(hook?.id).toMatch(/^title-/);
  });

  it('puts the hook title on the topmost free track, or on a new overlay track on top when none is free', () => {
    const free = format_transform(state({ textOverlays: [text('busy', 0.5, 0.5)] }), 'tiktok', null, 'Hook', null, make_id).editState;
    const hookOf = (editState: typeof free) => editState.textOverlays.find((item) => item.text === 'Hook')!.id;
    expect(list_overlay_tracks(free).find((track) => track.items.some((item) => item.id === hookOf(free)))?.id).toBe('keys');

    const busy = state({
      textOverlays: [text('busy', 0.5, 0.5)],
      objects: [{ id: 'box', kind: 'rectangle', startMs: 0, endMs: 4000, x: 0.5, y: 0.5, width: 0.2, height: 0.2 }],
      interactions: { clicks: [{ id: 'c', startMs: 500, endMs: 900, x: 0.1, y: 0.1 }], keys: [{ id: 'k', startMs: 100, endMs: 800, label: 'Ctrl+K', x: 0.5, y: 0.9 }] },
    });
    const full = format_transform(busy, 'tiktok', null, 'Hook', null, make_id).editState;
    const tracks = list_overlay_tracks(full);
    const top = tracks[tracks.length - 1]!;
    expect(top.items.map((item) => item.id)).toEqual([hookOf(full)]);
    expect(top.id).toMatch(/^overlay-\d{8}$/);
    expect(top.name).toBe('Overlay 1');
    expect(normalize_edit_state(full, 20000, false)).toEqual(full);
  });

  it('turns the video style into burnt-in animated captions of the chosen preset', () => {
    expect(format_caption_style('karaoke', null)).toEqual({
      preset: 'karaoke',
      position: 'bottom',
      textColor: '#ffffff',
      highlightColor: '#22d3ee',
      backgroundColor: 'transparent',
      fontScale: 1,
      burnIn: true,
      animated: true,
      lines: 2,
      wordsPerLine: 3,
      font: 'sans',
      weight: 800,
      outlineColor: '#0f172a',
      outlineWidth: 3,
      shadow: true,
    });
    const plain = { position: 'top', textColor: '#00ff00', highlightColor: '#ff0000', fontScale: 1.5, safeArea: false };
    expect(format_caption_style('pop', plain)).toMatchObject({ position: 'top', textColor: '#00ff00', highlightColor: '#facc15', fontScale: 1, safeArea: false });
    const animated = { ...plain, animated: true, backgroundColor: '#112233', outlineColor: '#ffffff', outlineWidth: 5 };
    expect(format_caption_style('pop', animated)).toMatchObject({ highlightColor: '#ff0000', backgroundColor: '#112233', fontScale: 1.5, outlineColor: '#ffffff', outlineWidth: 5 });
    // An animated style keeps what it has; what it lacks takes the format's value.
    expect(format_caption_style('pop', { animated: true }).shadow).toBe(true);
  });

  it('takes the format default for an unknown caption preset', () => {
    expect(format_transform(state({}), 'square', 'wobble', null, null, make_id).captionStyle.preset).toBe('boxed');
    expect(format_transform(state({}), 'square', 'karaoke', null, null, make_id).captionStyle.preset).toBe('karaoke');
  });
});
