import { describe, expect, it } from 'vitest';
import { normalize_edit_state } from '../state/edit_state_normalize';
import { apply_look, capture_look, look_summary, read_look } from './look_template';
import { TEXT_LOOKS } from './text_looks';

function state(members: Record<string, unknown>) {
  return normalize_edit_state({ version: 2, ...members }, 20000, false);
}

const callout = TEXT_LOOKS.callout;
const text = (id: string, extra: Record<string, unknown> = {}) => ({
  id,
  startMs: 0,
  endMs: 2000,
  text: `Text ${id}`,
  x: 0.5,
  y: 0.5,
  fontSize: callout.fontSize,
  color: callout.color,
  background: callout.background,
  style: callout.style,
  ...extra,
});

describe('look templates', () => {
  it('captures one text look from texts that share a style, skipping titles and emoji', () => {
    const source = state({
      textOverlays: [text('a'), text('b', { startMs: 3000, endMs: 5000 }), text('card', { template: { theme: 'pop', layout: 'card' } }), text('fire', { text: '🔥' })],
      objects: [{ id: 's', kind: 'sticker', sticker: 'new', startMs: 0, endMs: 1000, x: 0.5, y: 0.5, width: 0.1, height: 0.1 }],
      cuts: [{ id: 'c1', startMs: 4000, endMs: 5000 }],
      transitions: { type: 'whip', durationMs: 600 },
      outputAspect: '9:16',
      look: { titleLook: 'quote', stickerSet: ['arrow'] },
    });
    const look = capture_look(source, { preset: 'pop', burnIn: true, animated: true });
    expect(look.textLooks).toEqual([{ lookId: 'callout', fontSize: 40, color: '#0f172a', background: '#fde047', style: callout.style }]);
    expect(look).toMatchObject({ version: 1, outputAspect: '9:16', titleLook: 'quote', transition: { type: 'whip', durationMs: 600 }, stickers: ['arrow', 'new', '🔥'] });
    expect(look_summary(look)).toBe('9:16 · pop captions · 1 text look · whip transitions · 3 stickers');
    expect(read_look(JSON.parse(JSON.stringify(look)))).toEqual(look);
  });

  it('reads stored looks defensively', () => {
    expect(read_look('look')).toBeNull();
    const stored = read_look({
      textLooks: [...Array.from({ length: 15 }, (_, index) => ({ fontSize: 20 + index })), 'not a look'],
      outputAspect: '3:2',
      transition: { type: 'spin' },
      stickers: ['new', 'abc', '👉'],
      captionStyle: { preset: 'lower_third', burnIn: true },
    })!;
    expect(stored.textLooks).toHaveLength(10);
    expect(stored.textLooks[0]).toEqual({ fontSize: 20, color: '#ffffff', background: 'transparent' });
    expect(read_look({ textLooks: [{ fontSize: 'x', lookId: 'nope' }, { fontSize: 999 }] })!.textLooks).toEqual([
      { fontSize: 42, color: '#ffffff', background: 'transparent' },
      { fontSize: 200, color: '#ffffff', background: 'transparent' },
    ]);
    expect(stored.outputAspect).toBeUndefined();
    expect(stored.transition).toBeUndefined();
    expect(stored.stickers).toEqual(['new', '👉']);
    expect(look_summary(stored)).toBe('plain captions · 10 text looks · 2 stickers');
    expect(look_summary(read_look({})!)).toBe('Default look');
  });

  it('applies a look to plain texts, transitions at every cut and the look of the edit', () => {
    const target = state({
      textOverlays: [
        { id: 'plain', startMs: 0, endMs: 1000, text: 'Plain', x: 0.97, y: 0.5, fontSize: 30, color: '#ffffff', background: '#000000' },
        text('own', { style: { font: 'mono', weight: 400 } }),
      ],
      cuts: [{ id: 'c1', startMs: 4000, endMs: 5000 }],
      transitions: { type: 'fade', durationMs: 300, cuts: [{ cutId: 'c1', type: 'none' }] },
      outputFit: 'fit',
      look: { stickerSet: ['arrow'] },
    });
    const look = read_look({
      outputAspect: '1:1',
      textLooks: [{ lookId: 'quote', fontSize: 46, color: '#f8fafc', background: '#0f172acc', style: TEXT_LOOKS.quote.style, animation: { in: { type: 'fade', durationMs: 400 } } }],
      transition: { type: 'zoom', durationMs: 800 },
      titleLook: 'big-number',
      stickers: ['badge-star'],
      captionStyle: { preset: 'bounce', animated: true, burnIn: true },
    })!;
    const { editState, captionStyle } = apply_look(target, look);
    expect(editState.outputAspect).toBe('1:1');
    expect(editState.outputFit).toBeUndefined();
    expect(editState.transitions).toEqual({ type: 'zoom', durationMs: 800, cuts: [{ cutId: 'c1', type: 'none' }] });
    const [plain, own] = ['plain', 'own'].map((id) => editState.textOverlays.find((item) => item.id === id)!);
    expect(plain).toMatchObject({ fontSize: 46, color: '#f8fafc', x: 0.82, style: { font: 'serif' }, animation: { in: { type: 'fade' } } });
    expect(own).toEqual(target.textOverlays.find((item) => item.id === 'own'));
    expect(editState.look).toEqual({ titleLook: 'big-number', stickerSet: ['badge-star'] });
    expect(captionStyle?.preset).toBe('bounce');
    expect(normalize_edit_state(editState, 20000, false)).toEqual(editState);
  });
});
