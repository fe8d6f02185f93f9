import { describe, expect, it } from 'vitest';
import type { FrameStyle } from '../state/edit_state_types';
import { NAME_PRESET_FIRST, PRESET_SAVED_WITHOUT_IMAGE, read_frame_presets, save_frame_preset, type FramePreset } from './frame_presets';

const style = (color: string): FrameStyle => ({ background: { kind: 'color', color }, padding: 0.1, radius: 12, shadow: 0.5 });
const preset = (id: string, label: string): FramePreset => ({ id, label, style: style('#ffffff'), createdAt: 1 });

describe('saving frame presets', () => {
  it('replaces a preset of the same name in another case, at the front', () => {
    const saved = save_frame_preset([preset('a', 'Brand'), preset('b', 'Dark')], '  BRAND ', style('#2563eb'), 5, 'c');
    expect(saved.ok && saved.presets.map((p) => [p.id, p.label])).toEqual([
      ['c', 'BRAND'],
      ['b', 'Dark'],
    ]);
  });

  it('pushes out the oldest with the 25th', () => {
    const full = Array.from({ length: 24 }, (_, index) => preset(`p${index}`, `Preset ${index}`));
    const saved = save_frame_preset(full, 'New', style('#000000'), 5, 'new');
    expect(saved.ok && [saved.presets.length, saved.presets[0]?.id, saved.presets.at(-1)?.id]).toEqual([24, 'new', 'p22']);
  });

  it('keeps an image background as its colour, and refuses a blank name', () => {
    const image: FrameStyle = { ...style('#000000'), background: { kind: 'image', assetId: 'asset-1', color: '#334155' } };
    const saved = save_frame_preset([], 'Photo', image, 5, 'x');
    expect(saved.ok && [saved.presets[0]?.style.background, saved.message]).toEqual([{ kind: 'color', color: '#334155' }, PRESET_SAVED_WITHOUT_IMAGE]);
    expect(save_frame_preset([], '   ', style('#000000'), 5, 'y')).toEqual({ ok: false, message: NAME_PRESET_FIRST });
  });
});

describe('reading stored frame presets', () => {
  it('skips entries without id, label or style, image styles and repeated ids', () => {
    const good = { id: 'a', label: 'Brand', style: style('#2563eb'), createdAt: 3 };
    const text = JSON.stringify([
      good,
      { id: 'a', label: 'Again', style: style('#000000') },
      { label: 'No id', style: style('#000000') },
      { id: 'b', label: '  ', style: style('#000000') },
      { id: 'c', label: 'No style' },
      { id: 'd', label: 'Image', style: { ...style('#000000'), background: { kind: 'image', assetId: 'x', color: '#000000' } } },
      'garbage',
    ]);
    expect(read_frame_presets(text)).toEqual([good]);
  });

  it.each([null, '', 'not json', '{"id":"a"}'])('reads %j as no presets', (text) => {
    expect(read_frame_presets(text)).toEqual([]);
  });
});
