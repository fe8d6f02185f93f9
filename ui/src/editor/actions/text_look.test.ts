import { describe, expect, it } from 'vitest';
import type { TextOverlay } from '../../edit_model/state/edit_state_types';
import { apply_text_preset } from '../../edit_model/look/text_presets';
import { phase_ms, phase_of, plain_text, restyled, with_phase } from './text_look';

const text: TextOverlay = { id: 't', startMs: 0, endMs: 3000, text: 'Hi', x: 0.5, y: 0.2, fontSize: 42, color: '#ffffff', background: '#111827cc' };

describe('text style', () => {
  it('leaves the preset when changed by hand, keeping the rest of its look', () => {
    const title = apply_text_preset(text, 'title');
    expect(restyled(title, { font: 'serif' }).style).toEqual({ font: 'serif', weight: 800, outlineColor: '#0f172a', outlineWidth: 3, shadow: true });
    expect(restyled(title, { outline: false }).style).toEqual({ font: 'sans', weight: 800, shadow: true });
  });

  it('starts a hand-made style from sans 600, the outline in its default colour and width', () => {
    expect(restyled(text, { outline: true }).style).toEqual({ font: 'sans', weight: 600, outlineColor: '#0f172a', outlineWidth: 3 });
    expect(restyled(text, { shadow: true }).style).toEqual({ font: 'sans', weight: 600, shadow: true });
  });

  it('"Plain" drops the style and brings back the look of new text', () => {
    const plain = plain_text({ ...apply_text_preset(text, 'label') });
    expect([plain.style, plain.fontSize, plain.color, plain.background]).toEqual([undefined, 42, '#ffffff', '#111827cc']);
  });
});

describe('text animation', () => {
  it('has no animation without an entrance and an exit', () => {
    const both = with_phase(with_phase(undefined, 'in', phase_of('fade', undefined)), 'out', phase_of('pop', undefined));
    expect(both).toEqual({ in: { type: 'fade', durationMs: 500 }, out: { type: 'pop', durationMs: 500 } });
    expect(with_phase(with_phase(both, 'in', null), 'out', null)).toBeUndefined();
  });

  it('keeps duration and direction when the type changes, sliding up by default', () => {
    expect(phase_of('slide', { type: 'fade', durationMs: 1200 })).toEqual({ type: 'slide', direction: 'up', durationMs: 1200 });
    expect(phase_of('fade', { type: 'slide', direction: 'left', durationMs: 800 })).toEqual({ type: 'fade', durationMs: 800 });
  });

  it.each([
    [0, 100],
    [0.25, 250],
    [9, 5000],
  ])('stores %s s as %s ms', (seconds, ms) => expect(phase_ms(seconds)).toBe(ms));
});
