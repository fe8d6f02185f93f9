import { describe, expect, it } from 'vitest';
import { add_default_camera, default_edit_state, initial_recording_edit } from './initial_edit';

const project = { mode: 'screen', files: { screen: 'screen.mp4' }, pausedRanges: [[1000, 1050], [2000, 2600], [9990, 20000]] };
const cursor = {
  clicks: [
    { tMs: 1000, x: 0.99, y: 0.01, button: 'left' },
    { tMs: 1200, x: 0.5, y: 0.5, button: 'right' },
    { tMs: 3000, x: 1.5, y: 0.5, button: 'left' },
    { tMs: 9950, x: 0.5, y: 0.5, button: 'left' },
  ],
};

describe('initial_recording_edit', () => {
  it('turns pauses into cuts, left clicks into highlights and zooms onto them', () => {
    const { editState, zoomEffects } = initial_recording_edit(project, 10000, cursor, null);
    expect(editState.cuts).toEqual([{ id: 'pause-1', startMs: 2000, endMs: 2600 }]);
    expect(editState.interactions.clicks).toEqual([{ id: 'click-1', startMs: 1000, endMs: 1700, x: 0.99, y: 0.01, color: '#2563eb', size: 48 }]);
    expect(zoomEffects).toEqual([{ id: 'smart-focus-click-1', startMs: 750, endMs: 2250, x: 0.95, y: 0.05, scale: 1.45 }]);
  });

  it('keeps the zooms when click highlights are off', () => {
    const { editState, zoomEffects } = initial_recording_edit({ ...project, clickHighlights: false }, 10000, cursor, null);
    expect(editState.interactions.clicks).toEqual([]);
    expect(zoomEffects).toHaveLength(1);
  });

  // Logs of this build name keys in words; logs kept by earlier builds drew them as glyphs.
  it.each([
    ['this build', 'Backspace', 'Super+S'],
    ['an earlier build', '⌫', '⌘S'],
  ])('gathers typed text of a log from %s into one growing label and places keys by the log style', (_build, erase, save) => {
    const keys = {
      capture: 'all',
      style: { position: 'top', theme: 'light' },
      secureInput: [[2500, 2600]],
      events: [
        { tMs: 1000, kind: 'text', label: 'h' },
        { tMs: 1100, kind: 'text', label: 'i' },
        { tMs: 1200, kind: 'key', label: 'Space' },
        { tMs: 1300, kind: 'text', label: 'x' },
        { tMs: 1400, kind: 'key', label: erase },
        { tMs: 1500, kind: 'key', label: save },
        { tMs: 2700, kind: 'text', label: 'p' },
        { tMs: 5000, kind: 'text', label: '' },
      ],
    };
    const { editState } = initial_recording_edit(project, 10000, null, keys);
    expect(editState.interactions.keys.map((key) => [key.label, key.startMs, key.endMs])).toEqual([
      ['h', 1000, 1100],
      ['hi', 1100, 1200],
      ['hi', 1200, 1300],
      ['hi x', 1300, 1400],
      ['hi', 1400, 1500],
      [save, 1500, 2700],
      ['p', 2700, 3900],
    ]);
    expect(editState.interactions.keys[0]).toMatchObject({ x: 0.5, y: 0.12 });
    expect(editState.interactions.keyStyle).toEqual({ theme: 'light', size: 'medium' });
  });

  it.each([
    ['a secure field opening at the last keystroke', [[1100, 1150]], ['a', 'b']],
    ['a secure field opening at the next keystroke', [[1200, 1300]], ['a', 'b']],
    ['a secure field opening before the run', [[900, 950]], ['a', 'ab']],
    ['an entry that is not a pair', [[1150]], ['a', 'ab']],
  ])('starts a new typed run at %s', (_what, secureInput, labels) => {
    const keys = { capture: 'all', secureInput, events: [{ tMs: 1100, kind: 'text', label: 'a' }, { tMs: 1200, kind: 'text', label: 'b' }] };
    expect(initial_recording_edit(project, 10000, null, keys).editState.interactions.keys.map((key) => key.label)).toEqual(labels);
  });

  it('places the camera of a camera recording and adds the default one only where it is missing', () => {
    const camera = initial_recording_edit({ mode: 'screen_camera', files: { screen: 's.mp4', camera: 'camera.webm' } }, 5000, null, null, {
      cx: 0.8,
      d: 2,
      shape: 'rounded',
    }).editState.camera;
    expect(camera).toEqual({ x: 0.8, y: 0.81, size: 0.8, shape: 'circle', strokeWidth: 3, strokeColor: '#ffffff', mirror: false, visible: true });
    const plain = default_edit_state('screen', null, 5000);
    expect(add_default_camera(plain, 'screen_camera', true)?.camera?.x).toBe(0.17);
    expect(add_default_camera(plain, 'screen_camera', false)).toBeNull();
    expect(add_default_camera(plain, 'screen', true)).toBeNull();
  });
});
