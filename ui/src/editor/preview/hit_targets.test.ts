import { describe, expect, it } from 'vitest';
import type { OverlayLayer } from '../../edit_model/tracks/overlay_layers';
import { hit_targets, type HitTarget, middle_taken, type TargetMeasures } from './hit_targets';

const text = (id: string, patch = {}) => ({ id, startMs: 0, endMs: 1000, text: id, x: 0.5, y: 0.2, fontSize: 42, color: '#fff', background: '#000', ...patch });
const object = (id: string, zIndex: number, patch = {}) => ({
  id, kind: 'rectangle' as const, startMs: 0, endMs: 1000, x: 0.5, y: 0.5, width: 0.2, height: 0.1, rotation: 0, opacity: 1, zIndex, fill: '#000', stroke: '#000', strokeWidth: 1, ...patch,
});
const layer = (patch: Partial<OverlayLayer>): OverlayLayer => ({ trackId: 't', texts: [], objects: [], clicks: [], keys: [], ...patch });
const measures: TargetMeasures = {
  width: 2000,
  height: 1000,
  text: () => ({ x: 900, y: 150, width: 200, height: 100 }),
  key: () => ({ x: 0, y: 0, width: 400, height: 50 }),
  clickPoint: (click) => ({ x: click.x, y: click.y }),
};
const shown = { clicks: true, keys: true };

describe('hit_targets', () => {
  it('lists what shows in drawing order, layer after layer, without titles', () => {
    const layers = [
      layer({ texts: [text('plain'), text('title', { template: { theme: 'classic', layout: 'card' } })], objects: [object('front', 2), object('back', 1)] }),
      layer({ keys: [{ id: 'k', startMs: 0, endMs: 1000, label: '⌘ K', x: 0.5, y: 0.85 }] }),
    ];
    expect(hit_targets(layers, 500, shown, measures).map((target) => `${target.kind}:${target.id}`)).toEqual(['text:plain', 'object:back', 'object:front', 'key:k']);
  });

  it('gives rectangles in fractions of the frame', () => {
    const [plain, box, key] = hit_targets([layer({ texts: [text('plain')], objects: [object('box', 0, { rotation: 30, kind: 'ellipse' })], keys: [{ id: 'k', startMs: 0, endMs: 1000, label: 'A', x: 0.5, y: 0.5 }] })], 0, shown, measures);
    expect(plain!.rect).toEqual({ x: 0.45, y: 0.15, width: 0.1, height: 0.1 });
    expect(box).toMatchObject({ rect: { x: 0.4, y: 0.45, width: 0.2, height: 0.1 }, rotation: 30, round: true });
    expect(key!.rect).toEqual({ x: 0, y: 0, width: 0.2, height: 0.05 });
  });

  it('leaves out items not showing: outside their time, or clicks and keys switched off', () => {
    const layers = [layer({ texts: [text('later', { startMs: 600 })], clicks: [{ id: 'c', startMs: 0, endMs: 800, x: 0.5, y: 0.5, color: '#f00', size: 54 }], keys: [{ id: 'k', startMs: 0, endMs: 1000, label: 'A', x: 0.5, y: 0.5 }] })];
    expect(hit_targets(layers, 500, { clicks: false, keys: false }, measures)).toEqual([]);
    const [click] = hit_targets(layers, 500, { clicks: true, keys: false }, measures);
    // A pulse of 54 px at 1080p is 100 px across on a 1000 px high frame.
    expect(click!.rect.width * 2000).toBeCloseTo(100, 9);
    expect(click!.rect.x + click!.rect.width / 2).toBeCloseTo(0.5, 9);
  });

  const at = (x: number, y: number, width: number, height: number): HitTarget => ({ kind: 'object', id: 'o', rect: { x, y, width, height }, rotation: 0, round: false });
  it.each([
    ['nothing showing', [], false],
    ['a box over the middle', [at(0.4, 0.45, 0.2, 0.1)], true],
    ['a box whose edge is the middle', [at(0.5, 0.1, 0.3, 0.4)], true],
    ['a text near the top', [at(0.45, 0.15, 0.1, 0.1)], false],
    ['a badge beside the middle', [at(0.55, 0.45, 0.1, 0.1)], false],
    ['a small badge just off the middle, under the button', [at(0.52, 0.52, 0.02, 0.02)], true],
  ])('takes the middle of the picture with %s: %s', (_name, targets, taken) => {
    // A 64 px button on a 800 × 533 picture.
    expect(middle_taken(targets, { width: 0.08, height: 0.12 })).toBe(taken);
  });
});
