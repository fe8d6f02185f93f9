import { describe, expect, it } from 'vitest';
import { type KeyContext, type KeyInput, route_key } from './key_routing';

const press = (key: string, patch: Partial<KeyInput> = {}): KeyInput => ({
  key,
  ctrlKey: false,
  metaKey: false,
  shiftKey: false,
  altKey: false,
  repeat: false,
  defaultPrevented: false,
  target: 'other',
  inDialog: false,
  ...patch,
});

const context: KeyContext = {
  exportOpen: false,
  overlayTracks: true,
  overlaySelected: true,
  audioSelected: false,
  hasSelection: true,
  escapable: true,
  tools: ['select', 'cut', 'text', 'crop', 'zoom', 'screen', 'camera', 'audio', 'objects', 'interactions', 'transcript'],
};

describe('the editor keyboard', () => {
  it.each([
    { name: 'Space plays', input: press(' '), action: { type: 'toggle-play' } },
    { name: 'K plays', input: press('K'), action: { type: 'toggle-play' } },
    { name: 'a held Space repeats nothing', input: press(' ', { repeat: true }), action: null },
    { name: 'Space on a slider still plays', input: press(' ', { target: 'slider' }), action: { type: 'toggle-play' } },
    { name: 'an arrow on a slider is the slider’s', input: press('ArrowLeft', { target: 'slider' }), action: null },
    { name: 'Space in a text field types', input: press(' ', { target: 'field' }), action: null },
    { name: 'a tool key in a field types', input: press('t', { target: 'field' }), action: null },
    { name: 'keys inside a dialog are the dialog’s', input: press('Delete', { inDialog: true }), action: null },
    { name: 'a handled key is left alone', input: press('z', { ctrlKey: true, defaultPrevented: true }), action: null },
    { name: '⌘Z undoes', input: press('z', { metaKey: true }), action: { type: 'undo' } },
    { name: '⌘⇧Z redoes', input: press('Z', { metaKey: true, shiftKey: true }), action: { type: 'redo' } },
    { name: 'Ctrl Y redoes', input: press('y', { ctrlKey: true }), action: { type: 'redo' } },
    { name: 'Ctrl S saves', input: press('s', { ctrlKey: true }), action: { type: 'save' } },
    { name: 'Ctrl + zooms in', input: press('+', { ctrlKey: true }), action: { type: 'canvas-zoom', step: 'in' } },
    { name: 'Ctrl _ zooms out', input: press('_', { ctrlKey: true, shiftKey: true }), action: { type: 'canvas-zoom', step: 'out' } },
    { name: 'Ctrl 0 fits', input: press('0', { ctrlKey: true }), action: { type: 'canvas-zoom', step: 'fit' } },
    { name: '→ steps 1 s', input: press('ArrowRight'), action: { type: 'step', ms: 1000 } },
    { name: '⇧← steps 5 s back', input: press('ArrowLeft', { shiftKey: true }), action: { type: 'step', ms: -5000 } },
    { name: '⌥↑ moves the item a track up', input: press('ArrowUp', { altKey: true }), action: { type: 'move-track', direction: 'up' } },
    { name: '⌥⇧→ nudges 1 s', input: press('ArrowRight', { altKey: true, shiftKey: true }), action: { type: 'nudge', ms: 1000 } },
    { name: '⌥← nudges 0.1 s back', input: press('ArrowLeft', { altKey: true }), action: { type: 'nudge', ms: -100 } },
    { name: 'Backspace deletes', input: press('Backspace'), action: { type: 'delete' } },
    { name: '? opens the sheet', input: press('?', { shiftKey: true }), action: { type: 'shortcuts' } },
    { name: 'Esc returns to select', input: press('Escape'), action: { type: 'escape' } },
    { name: 'T opens the text tool', input: press('t'), action: { type: 'tool', tool: 'text' } },
    { name: '⇧T opens nothing', input: press('T', { shiftKey: true }), action: null },
    { name: 'B without the frame style opens nothing', input: press('b'), action: null },
    { name: '⇧Space plays nothing', input: press(' ', { shiftKey: true }), action: null },
    { name: '⇧Backspace deletes nothing', input: press('Backspace', { shiftKey: true }), action: null },
    { name: 'Ctrl T opens nothing', input: press('t', { ctrlKey: true }), action: null },
    { name: 'Alt T opens nothing', input: press('t', { altKey: true }), action: null },
  ] as const)('$name', ({ input, action }) => {
    expect(route_key(input, context)).toEqual(action);
  });

  it('passes every key while the export view is open', () => {
    expect(route_key(press(' '), { ...context, exportOpen: true })).toBeNull();
  });

  it('moves nothing between tracks without overlay tracks or an overlay selection', () => {
    expect(route_key(press('ArrowUp', { altKey: true }), { ...context, overlayTracks: false })).toBeNull();
    expect(route_key(press('ArrowUp', { altKey: true }), { ...context, overlaySelected: false })).toBeNull();
    expect(route_key(press('Delete'), { ...context, hasSelection: false })).toBeNull();
  });
});
