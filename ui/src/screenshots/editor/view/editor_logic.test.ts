import { describe, expect, it } from 'vitest';
import { SafeStorage } from '../../../common/safe_storage';
import { MemoryStorage } from '../../../common/testing/memory_storage';
import { new_history } from '../model/edit_history';
import { new_screenshot_document } from '../model/screenshot_document';
import { record_change } from './change_merging';
import { applied_crop, choose_crop_aspect, start_crop, type_crop_side } from './crop_session';
import { primary_action, success_status } from './editor_actions';
import { key_command, type KeyContext } from './editor_keys';
import { clean_file_name, read_format_preference, title_from_path, write_format_preference } from './editor_names';
import { initial_style, nearest_size, style_unit } from './editor_style';
import { crop_resized } from './gestures';
import { fit_zoom, render_scale, zoom_in, zoom_out, wheel_zoom } from './view_geometry';

describe('style', () => {
  it.each([
    [100, 100, 1],
    [1800, 1200, 1.25],
    [2880, 1800, 2],
    [4000, 3000, 3.25],
  ])('a %i × %i picture has the size unit %d', (width, height, expected) => {
    expect(style_unit(width, height)).toBe(expected);
  });

  it('starts new markups from the picture size', () => {
    expect(initial_style(2880, 1800)).toEqual({
      color: '#ff2d55', stroke: 10, fill: false, textSize: 56, pill: false, highlightColor: '#ffe14d', highlightStroke: 44,
      spotlightShape: 'rect', pixelateStrength: 20, blurStrength: 40, stepSize: 72,
    });
  });

  it.each([
    ['stroke', 1, 5, 1],
    ['stroke', 2, 13, 1],
    ['stroke', 1, 4, 0],
    ['text', 1, 100, 3],
    ['step', 1, 32, 0],
  ] as const)('shows the %s size nearest to the value (k %d, value %d) as %d', (scale, k, value, expected) => {
    expect(nearest_size(scale, k, value)).toBe(expected);
  });
});

describe('merging keyed changes', () => {
  const documents = [1, 2, 3, 4].map((width) => new_screenshot_document(width, 1));
  it('makes three colour changes within a second one undo step, and a late one another', () => {
    let state = { history: new_history(documents[0]!), last: null as ReturnType<typeof record_change>['last'] };
    state = record_change(state.history, state.last, documents[1]!, 'color:a', 1000);
    state = record_change(state.history, state.last, documents[2]!, 'color:a', 1400);
    state = record_change(state.history, state.last, documents[3]!, 'color:a', 2800);
    expect(state.history.past).toEqual([documents[0]]);
    expect(state.history.present).toBe(documents[3]);
    state = record_change(state.history, state.last, documents[1]!, 'color:a', 4400);
    expect(state.history.past).toEqual([documents[0], documents[3]]);
    state = record_change(state.history, state.last, documents[2]!, 'color:b', 4500);
    expect(state.history.past).toHaveLength(3);
    state = record_change(state.history, state.last, documents[3]!, null, 4600);
    expect(state.history.past).toHaveLength(4);
    expect(state.last).toBeNull();
  });
});

describe('keys', () => {
  const context: KeyContext = { cropping: false, has_selection: false, can_close: true, can_copy: true, text_selected: false, unit: 2 };
  const press = (key: string, modifiers: Partial<{ command: boolean; shift: boolean; alt: boolean }> = {}) => ({ key, command: false, shift: false, alt: false, ...modifiers });

  it.each([
    [press('z', { command: true }), context, { kind: 'undo' }],
    [press('Z', { command: true, shift: true }), context, { kind: 'redo' }],
    [press('y', { command: true }), context, { kind: 'redo' }],
    [press('c', { command: true }), context, { kind: 'copy' }],
    [press('c', { command: true }), { ...context, text_selected: true }, null],
    [press('s', { command: true, shift: true }), context, { kind: 'save-as' }],
    [press('Enter', { command: true }), context, { kind: 'primary' }],
    [press('=', { command: true }), context, { kind: 'zoom-in' }],
    [press('x', { command: true }), context, null],
    [press('r', { alt: true }), context, null],
    [press('Escape'), { ...context, cropping: true, has_selection: true }, { kind: 'cancel-crop' }],
    [press('Escape'), { ...context, has_selection: true }, { kind: 'clear-selection' }],
    [press('Escape'), context, { kind: 'close' }],
    [press('Escape'), { ...context, can_close: false }, null],
    [press('Enter'), { ...context, cropping: true }, { kind: 'apply-crop' }],
    [press('Backspace'), { ...context, has_selection: true }, { kind: 'delete' }],
    [press('ArrowLeft', { shift: true }), { ...context, has_selection: true }, { kind: 'nudge', dx: -20, dy: 0 }],
    [press('ArrowDown'), { ...context, has_selection: true }, { kind: 'nudge', dx: 0, dy: 2 }],
    [press('c'), context, { kind: 'crop' }],
    [press('G'), context, { kind: 'background' }],
    [press('n'), context, { kind: 'tool', tool: 'step' }],
    [press('q'), context, null],
  ])('%o in %o is %o', (key, in_context, expected) => {
    expect(key_command(key, in_context)).toEqual(expected);
  });
});

describe('zoom', () => {
  it('fits within the visible area with a margin, never above 100 %', () => {
    expect(fit_zoom({ width: 1064, height: 564 }, { width: 2000, height: 1000 })).toBe(0.5);
    expect(fit_zoom({ width: 4000, height: 4000 }, { width: 100, height: 100 })).toBe(1);
    expect(fit_zoom({ width: 10, height: 10 }, { width: 100000, height: 100 })).toBe(0.02);
  });

  it.each([
    [0.5, 0.67, 0.33],
    [0.52, 0.67, 0.5],
    [0.1, 0.25, 0.1],
    [8, 8, 6],
    [0.0005, 0.1, 0.0005],
  ])('from %d zooms in to %d and out to %d', (current, into, out) => {
    expect(zoom_in(current)).toBe(into);
    expect(zoom_out(current)).toBe(out);
  });

  it('renders in quarter steps from 0.25 to 1 and at most about 36 million pixels', () => {
    expect(render_scale(0.3, 1, { width: 1000, height: 1000 })).toBe(0.5);
    expect(render_scale(0.05, 1, { width: 1000, height: 1000 })).toBe(0.25);
    expect(render_scale(1, 2, { width: 1000, height: 1000 })).toBe(1);
    expect(render_scale(1, 1, { width: 12000, height: 12000 })).toBe(0.5);
  });
});

describe('names and statuses', () => {
  it.each([
    ['Team board: Q3/Q4 ', 'Team board- Q3-Q4'],
    ['a  \t b', 'a b'],
    ['???', '-'],
    ['   ', 'Screenshot'],
    ['x'.repeat(130), 'x'.repeat(120)],
  ])('cleans the file name %j to %j', (title, expected) => {
    expect(clean_file_name(title)).toBe(expected);
  });

  it('titles the window by the path without .png', () => {
    expect(title_from_path('/home/u/Vantorix/Screenshots/Board 1.PNG')).toBe('Board 1');
    expect(title_from_path('/')).toBe('Screenshot');
  });

  it('keeps the format preference, PNG unless JPEG was chosen', () => {
    const memory = new MemoryStorage();
    const storage = new SafeStorage(() => memory);
    expect(read_format_preference(storage)).toBe('png');
    write_format_preference(storage, 'jpeg');
    expect(read_format_preference(storage)).toBe('jpeg');
    memory.failing = true;
    expect(read_format_preference(storage)).toBe('png');
  });

  it.each([
    ['save', '/home/u/Desktop/a.png', { tone: 'success', text: 'Saved · /home/u/Desktop/a.png' }],
    ['save-as', null, null],
    ['save', { ok: true }, { tone: 'success', text: 'Saved' }],
    ['upload', 'https://vantorix.example/s/1', { tone: 'success', text: 'Uploaded · link copied', link: 'https://vantorix.example/s/1' }],
    ['upload', null, null],
    ['recognize-text', '', { tone: 'success', text: 'No text found' }],
    ['copy', undefined, { tone: 'success', text: 'Copied to the clipboard' }],
    ['done', undefined, null],
  ] as const)('%s answering %o shows %o', (action, result, expected) => {
    expect(success_status(action, result)).toEqual(expected);
  });

  it('takes done, then upload, then save as the primary button', () => {
    const run = async () => null;
    expect(primary_action({ done: run, upload: run }, 'Finish')).toEqual({ id: 'done', label: 'Finish' });
    expect(primary_action({ upload: run, save: run }, 'Done')).toEqual({ id: 'upload', label: 'Upload' });
    expect(primary_action({ save: run }, 'Done')).toEqual({ id: 'save', label: 'Save' });
    expect(primary_action({ copy: run }, 'Done')).toBeNull();
  });
});

describe('crop mode with a ratio', () => {
  const picture = new_screenshot_document(1440, 900);
  const square = choose_crop_aspect(start_crop(picture), '1:1', picture);

  it('fits the chosen ratio about the crop, and keeps it while a handle is dragged', () => {
    expect(square.rect).toEqual({ x: 270, y: 0, width: 900, height: 900 });
    // A corner takes the larger proposal from the opposite corner; an edge keeps the other axis' middle.
    expect(crop_resized(square.rect, 'se', { x: 1070, y: 870 }, 1, picture)).toEqual({ x: 270, y: 0, width: 870, height: 870 });
    expect(crop_resized({ x: 270, y: 0, width: 870, height: 870 }, 'e', { x: 1090, y: 435 }, 1, picture)).toEqual({ x: 270, y: 25, width: 820, height: 820 });
  });

  it('derives the other side of a typed one from the ratio, about the centre and inside the picture', () => {
    const small = { ...square, rect: { x: 270, y: 25, width: 820, height: 820 } };
    expect(type_crop_side(small, 'width', 900, picture).rect).toEqual({ x: 230, y: 0, width: 900, height: 900 });
    expect(type_crop_side(small, 'height', 5000, picture).rect).toEqual({ x: 230, y: 0, width: 900, height: 900 });
  });

  it.each([
    ['a fractional place', { x: 229.5, y: 0.4, width: 900, height: 900 }, { x: 230, y: 0, width: 900, height: 900 }],
    ['fractional sides, rounded rather than widened', { x: 10.2, y: 10.2, width: 499.6, height: 499.6 }, { x: 10, y: 10, width: 500, height: 500 }],
    ['rounding past the right edge', { x: 540.5, y: 0, width: 899.6, height: 900 }, { x: 540, y: 0, width: 900, height: 900 }],
    ['less than a pixel', { x: 3, y: 3, width: 0.2, height: 0.2 }, { x: 3, y: 3, width: 1, height: 1 }],
  ])('applies %s as the whole pixels the crop bar shows', (_name, rect, expected) => {
    expect(applied_crop({ ...square, rect }, picture)).toEqual(expected);
  });
});

describe('wheel zoom', () => {
  it.each([
    [0.5, -100, 0.5 * Math.E],
    [0.5, 100, 0.5 / Math.E],
    [7, -100, 8],
    [0.06, 300, 0.05],
  ])('from %d with a delta of %d gives %d', (zoom, delta, expected) => {
    expect(wheel_zoom(zoom, delta)).toBeCloseTo(expected, 6);
  });
});
